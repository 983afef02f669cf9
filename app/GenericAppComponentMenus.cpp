// The menus inside the main window and the commands they hold. The application's first menu
// starts with "About" and ends with Quit, where users of this desktop look for them.

#include "app/GenericAppComponent.h"

#include "app/GenericApplication.h"

namespace
{
enum Commands : int
{
    getPhotoCommand = 0x2011,
    savePhotoCommand = 0x2001,
    printCommand = 0x2012,
    undoCommand = 0x2002,
    redoCommand = 0x2003,
    zoomInCommand = 0x3001,
    zoomOutCommand = 0x3002,
    fitInWindowCommand = 0x3003,
    actualSizeCommand = 0x3004,
    infoCommand = 0x4001,
    productsCommand = 0x4002
};
} // namespace

juce::StringArray GenericAppComponent::getMenuBarNames()
{
    return { "File", "Edit", "Window", "Help" };
}

juce::PopupMenu GenericAppComponent::getMenuForIndex (int menuIndex, const juce::String&)
{
    juce::PopupMenu menu;
    auto* commands = &commandManager;

    switch (menuIndex)
    {
        case 0:
            menu.addCommandItem (commands, aboutCommand);
            menu.addSeparator();
            menu.addCommandItem (commands, getPhotoCommand);
            menu.addCommandItem (commands, savePhotoCommand);
            menu.addSeparator();
            menu.addCommandItem (commands, printCommand);
            menu.addSeparator();
            menu.addCommandItem (commands, juce::StandardApplicationCommandIDs::quit);
            break;
        case 1:
            menu.addCommandItem (commands, undoCommand);
            menu.addCommandItem (commands, redoCommand);
            break;
        case 2:
            menu.addCommandItem (commands, zoomInCommand);
            menu.addCommandItem (commands, zoomOutCommand);
            menu.addCommandItem (commands, fitInWindowCommand);
            menu.addCommandItem (commands, actualSizeCommand);
            break;
        case 3:
            menu.addCommandItem (commands, infoCommand);
            menu.addCommandItem (commands, productsCommand);
            break;
        default:
            break;
    }
    return menu;
}

juce::ApplicationCommandTarget* GenericAppComponent::getNextCommandTarget()
{
    if (auto* target = findParentComponentOfClass<juce::ApplicationCommandTarget>())
        return target;
    return GenericApplication::getInstance();
}

void GenericAppComponent::getAllCommands (juce::Array<juce::CommandID>& ids)
{
    for (juce::CommandID id : std::initializer_list<juce::CommandID> { getPhotoCommand, savePhotoCommand, undoCommand, redoCommand, printCommand, zoomInCommand,
                     zoomOutCommand, fitInWindowCommand, actualSizeCommand, aboutCommand, infoCommand, productsCommand })
        ids.add (id);
}

void GenericAppComponent::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    const bool hostKind = isHost (1);
    const bool pictureShown = getWorkingImage() != nullptr;
    const auto cmd = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;

    switch (id)
    {
        case getPhotoCommand:
            info.setInfo ("Get Photo...", "Saves your current effect into a preset", "General", 0);
            info.addDefaultKeypress ('o', cmd);
            info.setActive (! hostKind && (! pictureShown || controlsEnabled));
            break;
        case savePhotoCommand:
            info.setInfo (hostKind ? "Apply to Photo..." : "Save Photo...", "Saves your current photo", "General", 0);
            info.addDefaultKeypress ('s', cmd);
            info.setActive (controlsEnabled);
            break;
        case printCommand:
            info.setInfo ("Print", "Print", "General", 0);
            info.addDefaultKeypress ('p', cmd);
            info.setActive (controlsEnabled);
            break;
        case undoCommand:
            info.setInfo ("Undo", "This will revert your last change", "General", 0);
            info.addDefaultKeypress ('z', cmd);
            info.setActive (controlsEnabled);
            break;
        case redoCommand:
            info.setInfo ("Redo", "This will Apply your last change back", "General", 0);
            info.addDefaultKeypress ('z', cmd | shift);
            info.setActive (controlsEnabled);
            break;
        case zoomInCommand:
        case zoomOutCommand:
        case fitInWindowCommand:
        case actualSizeCommand:
        {
            const char* texts[] = { "Zoom In", "Zoom Out", "Fit In Window", "Actual Size" };
            const char keys[] = { '=', '-', '0', '1' };
            const int index = (int) (id - zoomInCommand);
            info.setInfo (texts[index], "This will Apply your last change back", "General", 0);
            info.addDefaultKeypress (keys[index], cmd);
            info.setActive (controlsEnabled || exclusiveMode);
            break;
        }
        case aboutCommand:
            info.setInfo ("About " + getProductName(), {}, "General", 0);
            break;
        case infoCommand:
            info.setInfo (getCompanyName() + " Info", {}, "General", 0);
            break;
        case productsCommand:
            info.setInfo (getCompanyName() + " Products", {}, "General", 0);
            break;
        default:
            break;
    }
}

bool GenericAppComponent::perform (const InvocationInfo& info)
{
    auto* document = getDocument();
    switch (info.commandID)
    {
        case getPhotoCommand: getPhoto(); return true;
        case savePhotoCommand: savePhoto(); return true;
        case printCommand: print(); return true;
        case undoCommand: undo(); return true;
        case redoCommand: redo(); return true;
        case zoomInCommand: if (document != nullptr) document->zoomIn(); return true;
        case zoomOutCommand: if (document != nullptr) document->zoomOut(); return true;
        case fitInWindowCommand: if (document != nullptr) document->fitToView (false); return true;
        case actualSizeCommand: if (document != nullptr) document->showActualSize(); return true;
        case aboutCommand: showAboutBox(); return true;
        case infoCommand: showInfoPage(); return true;
        case productsCommand: showProductsPage(); return true;
        default: return false;
    }
}
