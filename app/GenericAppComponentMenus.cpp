// The menus inside the main window and the commands they hold. One table describes every
// command (text, description, key, when it is enabled, what it does); the menus are lists of
// ids over it. To add a command, add one row to the table and its id to a menu list.

#include "app/GenericAppComponent.h"

#include "app/GenericApplication.h"
#include "app/PresetManager.h"
#include "platform/SettingsFile.h"
#include "uikit/ModalFocusReturn.h"
#include "uikit/SxTool.h"

namespace
{
using App = GenericAppComponent;
namespace Std = juce::StandardApplicationCommandIDs;

constexpr int cmd = juce::ModifierKeys::commandModifier; // Ctrl on this desktop
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int alt = juce::ModifierKeys::altModifier;

// These queries fill the table's enabled column. getCommandInfo runs them against the live
// component, so an answer is as fresh as the command manager's last request.
bool always (App&) { return true; }
bool controls (App& app) { return app.areControlsEnabled(); }
// The four zoom rows use this query: zooming stays available while a panel holds the exclusive
// mode, even though the other commands are then governed by the controls alone.
bool controlsOrExclusive (App& app) { return app.areControlsEnabled() || app.isInExclusiveMode(); }
bool alwaysOutsideHosts (App& app) { return ! app.isPluginHost(); }
bool controlsOutsideHosts (App& app) { return app.areControlsEnabled() && ! app.isPluginHost(); }
// The document is tested before its image because there may be no document yet.
bool pictureShown (App& app) { return app.getDocument() != nullptr && app.getDocument()->getSourceImage() != nullptr; }
// With no picture shown the command is enabled whatever the state of the controls, so that a first
// photo can be opened. Once a picture is there it follows the controls, and inside a plug-in host
// it is off in both cases.
bool getPhotoEnabled (App& app) { return ! app.isPluginHost() && (! pictureShown (app) || app.areControlsEnabled()); }
// The same rule as getPhotoEnabled without the host test: false only when a picture is shown and
// the controls are disabled.
bool penGestureEnabled (App& app) { return ! (pictureShown (app) && ! app.areControlsEnabled()); }

// Calls a document method that takes no arguments, or does nothing when there is no document.
// fitToView needs an argument, which is why its row tests the document in its own lambda.
void withDocument (App& app, void (GenericAppDocument::*action)())
{
    if (auto* document = app.getDocument())
        (document->*action)();
}

constexpr const char* applyBack = "This will Apply your last change back";

/** One command: what the command manager is told and what performing it does (null: nothing). */
struct AppCommand
{
    // Must be unique, as findCommand stops at the first match. It must also stand in commandOrder:
    // getAllCommands hands out that list, not this table, and a command that is not registered
    // gets no menu line and no key.
    juce::CommandID id;
    const char* text;
    const char* description;
    int key;       // 0: no default key
    // Flags joined with |, read only when key is not 0.
    int modifiers;
    // Must not be null: getCommandInfo calls it without a test.
    bool (*enabled) (App&);
    // A null action still counts as handled. perform answers true for it, so the command does not
    // travel on to the next target.
    void (*action) (App&);
};

// Lookup is by id, so the order of the rows has no effect. Rows may share a letter as long as the
// modifiers differ: 's' with cmd saves the photo, 's' with cmd and shift saves a preset. The
// lambdas must capture nothing, or they no longer convert to the plain function pointers of
// AppCommand.
const AppCommand commandTable[] = {
    { 0x2011, "Get Photo...", "Saves your current effect into a preset", 'o', cmd, getPhotoEnabled, [] (App& a) { a.getPhoto(); } },
    { 0x5000, "Open Project", "Opens a Project File", 0, 0, alwaysOutsideHosts, [] (App& a) { a.showOpenProjectDialog(); } },
    { 0x2000, "Save Preset", "Saves your current effect into a preset", 's', cmd | shift, controls, [] (App& a) { a.showSavePresetDialog(); } },
    { 0x2001, "Save Photo...", "Saves your current photo", 's', cmd, controls, [] (App& a) { a.savePhoto(); } },
    { 0x5001, "Save Project", "Saves your current effect into a project", 0, 0, controlsOutsideHosts, [] (App& a) { a.showSaveProjectDialog(); } },
    { 0x5002, "New Project", "Start a new workspace", 'n', cmd, alwaysOutsideHosts, [] (App& a) { a.newProject(); } },
    { 0x2010, "Preferences", "Preferences", 0, 0, always, [] (App& a) { a.showPreferences(); } },
    { 0x2012, "Print", "Print", 'p', cmd, controls, [] (App& a) { a.print(); } },
    { 0x2002, "Undo", "This will revert your last change", 'z', cmd, controls, [] (App& a) { a.undo(); } },
    { 0x2003, "Redo", applyBack, 'z', cmd | shift, controls, [] (App& a) { a.redo(); } },
    { 0x2004, "Cut", applyBack, 'x', cmd, controls, nullptr },
    { 0x2005, "Copy", applyBack, 'c', cmd, controls, nullptr },
    { 0x2006, "Paste", applyBack, 'v', cmd, controls, nullptr },
    { 0x2007, "Past and Match Style", applyBack, 'v', cmd | alt | shift, controls, nullptr },
    { 0x2008, "Delete", applyBack, 0, 0, controls, nullptr },
    { 0x2009, "Select All", "Selects All", 'a', cmd, controls, [] (App& a) { a.selectAll(); } },
    { 0x3001, "Zoom In", applyBack, '=', cmd, controlsOrExclusive, [] (App& a) { withDocument (a, &GenericAppDocument::zoomIn); } },
    { 0x3002, "Zoom Out", applyBack, '-', cmd, controlsOrExclusive, [] (App& a) { withDocument (a, &GenericAppDocument::zoomOut); } },
    { 0x3003, "Fit In Window", applyBack, '0', cmd, controlsOrExclusive, [] (App& a) { if (auto* d = a.getDocument()) d->fitToView (false); } },
    { 0x3004, "Actual Size", applyBack, '1', cmd, controlsOrExclusive, [] (App& a) { withDocument (a, &GenericAppDocument::showActualSize); } },
    { 0x3005, "Hide Panels", applyBack, juce::KeyPress::tabKey, 0, always, [] (App& a) { a.togglePanels(); } },
    { 0x4008, "About", "", 0, 0, always, [] (App& a) { a.showAboutBox(); } },
    { 0x4001, "Tovanel Info", "", 0, 0, always, [] (App& a) { a.showInfoPage(); } },
    { 0x4004, "Product Tips", "", 0, 0, controls, [] (App& a) { a.showProductTips(); } },
    { 0x4007, "Product Tips", "", 0, 0, controls, [] (App& a) { a.showSecondaryTips(); } },
    { 0x4002, "Tovanel Products", "", 0, 0, always, [] (App& a) { a.showProductsPage(); } },
    { 0x4005, "Check for Updates", "", 0, 0, always, nullptr },
    { 0x4006, "Reveal Preset Folder", "", 0, 0, always, [] (App& a) { a.revealPresetFolder(); } },
    { 0x4101, "Define Current Settings as Defaults", "", 0, 0, controls, [] (App& a) { a.defineStartupSettings(); } },
    { 0x4102, "Reset Default Settings", "", 0, 0, controls, [] (App& a) { a.resetStartupSettings(); } },
    { 0x11101, "Pen Gesture", "", 0, 0, penGestureEnabled, nullptr },
};

/** The order in which the commands are handed to the command manager. */
const juce::CommandID commandOrder[] = { 0x2011, 0x5000, 0x2000, 0x2001, 0x5001, 0x5002, 0x2010, 0x2012,
                                         0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009,
                                         0x3001, 0x3002, 0x3003, 0x3004, 0x3005, 0x4008, 0x4001, 0x4004,
                                         0x4007, 0x4002, 0x4005, 0x4006, 0x4101, 0x4102, 0x11101 };

// Returns a pointer into the static table, so it stays valid for the whole run. Null means the id
// belongs to another target, as with Std::quit, and both callers test for it.
const AppCommand* findCommand (juce::CommandID id)
{
    for (const auto& command : commandTable)
        if (command.id == id)
            return &command;
    return nullptr;
}

/** One menu line: a command id, or 0 for a separator; shown only when its query answers true. */
struct MenuLine
{
    // May be an id from the table or one of the framework's standard ids. The latter have no row
    // here and depend on registerCommands for their text.
    juce::CommandID id;
    // Must not be null, for separators too: buildMenu asks it before it looks at the id.
    bool (*shown) (App&);
};

// These queries decide whether a line exists at all, while the table's enabled queries only grey a
// line that is there. They are asked again each time a menu is built.
bool shown (App&) { return true; }
bool projects (App& a) { return a.supportsProjects(); }
bool newProject (App& a) { return a.supportsNewProject(); }
bool layersMode (App& a) { return a.isLayersMode(); }
bool presetFolder (App& a) { return a.isLayersMode() || a.showsRevealPresetFolder(); }
bool startupSettings (App& a) { return a.supportsStartupSettings(); }
bool productTips (App& a) { return a.hasProductTips(); }
bool secondaryTips (App& a) { return a.hasSecondaryTips(); }

// The application's own menu is the first: About first and Quit last, where users of this
// desktop look for them.
const MenuLine fileMenu[] = { { 0x4008, shown }, { 0, shown }, { 0x2011, shown }, { 0x2001, shown }, { 0, shown },
                              { 0x5000, projects }, { 0x5001, projects }, { 0x5002, newProject }, { 0, shown },
                              { 0x2000, shown }, { 0, shown }, { 0x2010, shown }, { 0, shown }, { 0x2012, shown },
                              { 0, shown }, { Std::quit, shown } };
// Cut, Copy and Paste use the standard ids and not the table's 0x2004 to 0x2006, whose rows have
// no action. That way the focused text field can perform them.
const MenuLine editMenu[] = { { 0x2002, shown }, { 0x2003, shown }, { 0, shown }, { Std::cut, shown }, { Std::copy, shown },
                              { Std::paste, shown }, { 0x2009, layersMode }, { Std::deselectAll, shown } };
const MenuLine windowMenu[] = { { 0x3001, shown }, { 0x3002, shown }, { 0x3003, shown }, { 0x3004, shown }, { 0, shown }, { 0x3005, shown } };
// A separator carries the query of the group above it, so a hidden group takes its separator
// along.
const MenuLine helpMenu[] = { { 0x4006, presetFolder }, { 0, presetFolder }, { 0x4101, startupSettings },
                              { 0x4102, startupSettings }, { 0, startupSettings }, { 0x4001, shown },
                              { 0x4004, productTips }, { 0x4007, secondaryTips }, { 0x4002, shown } };

// The length n is deduced from the array, so a menu list can grow without a count to keep in step.
template <size_t n>
juce::PopupMenu buildMenu (App& app, juce::ApplicationCommandManager& commands, const MenuLine (&lines)[n])
{
    juce::PopupMenu menu;
    // Remembers a separator until an item follows it. With projects and new projects unsupported,
    // the File menu meets two separators in a row after 0x2001; both only set this flag, and a
    // single line is added before 0x2000.
    bool separatorOwed = false;
    for (const auto& line : lines)
    {
        if (! line.shown (app))
            continue;
        if (line.id == 0)
        {
            // Never first and never doubled: a separator only stands between two items.
            separatorOwed = menu.getNumItems() > 0;
            continue;
        }
        // Adding the separator here, just before an item, also means that a list ending in hidden
        // items leaves no line at the bottom of the menu.
        if (separatorOwed)
            menu.addSeparator();
        separatorOwed = false;
        // The text, key and enabled state come from the command manager, hence from getCommandInfo
        // for this component's own commands. An id that was never registered adds nothing.
        menu.addCommandItem (&commands, line.id);
    }
    return menu;
}

/** The framework's standard edit commands the menus show: described here so that they are
    registered, performed by whichever text field has the focus (disabled elsewhere). */
const struct { juce::CommandID id; const char* text; } standardEditCommands[] = {
    { Std::cut, "Cut" }, { Std::copy, "Copy" }, { Std::paste, "Paste" }, { Std::deselectAll, "Deselect All" } };
} // namespace

// Has to run before the menus are built or a command key is used, since both look commands up in
// the manager. This component's commands go in first, then the standard edit commands, then Quit.
void GenericAppComponent::registerCommands()
{
    commandManager.registerAllCommandsForTarget (this);
    for (const auto& standard : standardEditCommands)
    {
        juce::ApplicationCommandInfo info (standard.id);
        info.setInfo (standard.text, standard.text, "General", 0);
        commandManager.registerCommand (info);
    }
    // The application object registers its own commands when there is one. Without it Quit is
    // described here by hand, so that the last line of the File menu still has its text and key.
    if (auto* app = GenericApplication::getInstance())
        commandManager.registerAllCommandsForTarget (app);
    else
    {
        juce::ApplicationCommandInfo quit (Std::quit);
        quit.setInfo ("Quit", "Quits the application", "General", 0);
        quit.addDefaultKeypress ('q', cmd);
        commandManager.registerCommand (quit);
    }
    // The key mappings listen on this component, so the default keys work for presses that reach
    // it from the focused child or itself.
    addKeyListener (commandManager.getKeyMappings());
    // Lets the menu bar refresh itself when the manager reports a change in the commands.
    setApplicationCommandManagerToWatch (&commandManager);
}

juce::StringArray GenericAppComponent::getMenuBarNames()
{
    // The positions must match the cases in getMenuForIndex: "File" is index 0 and "Help" is index
    // 3.
    return { "File", "Edit", "Window", "Help" };
}

// Each call builds a new menu, so lines that depend on the product or its mode are decided at the
// time of asking.
juce::PopupMenu GenericAppComponent::getMenuForIndex (int menuIndex, const juce::String&)
{
    switch (menuIndex)
    {
        case 0: return buildMenu (*this, commandManager, fileMenu);
        case 1: return buildMenu (*this, commandManager, editMenu);
        case 2: return buildMenu (*this, commandManager, windowMenu);
        case 3: return buildMenu (*this, commandManager, helpMenu);
        default: return {};
    }
}

juce::ApplicationCommandTarget* GenericAppComponent::getNextCommandTarget()
{
    // The search starts at the parent, so this component never returns itself and cannot form a
    // loop. If no parent is a command target, the application comes next, and a null from it ends
    // the chain.
    if (auto* target = findParentComponentOfClass<juce::ApplicationCommandTarget>())
        return target;
    return GenericApplication::getInstance();
}

void GenericAppComponent::getAllCommands (juce::Array<juce::CommandID>& ids)
{
    for (auto id : commandOrder)
        ids.add (id);
}

// The manager calls this at registration and again whenever it needs the current state, which is
// why the text may depend on the host. For an id without a row, info is left as it came.
void GenericAppComponent::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    const auto* command = findCommand (id);
    if (command == nullptr)
        return;

    juce::String text (command->text);
    juce::String description (command->description);
    if (id == aboutCommand)
        text = "About " + getProductName();
    // Only the wording changes here. The id and the action stay the same, and savePhoto itself
    // picks the way the picture goes back.
    if (id == 0x2001 && isPluginHost())
    {
        text = "Apply to Photo...";
        switch (getHostKind())
        {
            case HostKind::aperture: description = "Save your changes and go back to Aperture."; break;
            case HostKind::lightroom: description = "Save your changes and go back to Lightroom."; break;
            case HostKind::applePhotos: description = "Save your changes and go back to Photos."; break;
            default: description = "Save your changes and go back to Host."; break;
        }
    }

    info.setInfo (text, description, "General", 0);
    if (command->key != 0)
        info.addDefaultKeypress (command->key, juce::ModifierKeys (command->modifiers));
    // An inactive command is greyed in the menus and its key does not perform it.
    info.setActive (command->enabled (*this));
}

// Answers false only for an id that has no row in the table.
bool GenericAppComponent::perform (const InvocationInfo& info)
{
    const auto* command = findCommand (info.commandID);
    if (command == nullptr)
        return false;

    // Tab toggles the panels through the key-state handler; its key press must not toggle them back.
    if (info.commandID == hidePanelsCommand && info.invocationMethod == InvocationInfo::fromKeyPress)
        return true;

    if (command->action != nullptr)
        command->action (*this);
    return true;
}

// Closes whatever is open, and opens both panels only when both are closed. With the strip open
// and the side panel closed, the first call closes the strip; once it is away, the next call opens
// the two together.
void GenericAppComponent::togglePanels()
{
    auto* strip = getPresetManager();
    // A closed strip lies below the bottom edge. At a height of 600, a strip at y 600 is closed
    // and one at y 480 is open.
    const bool stripOpen = strip != nullptr && strip->getY() < getHeight();
    // The same test sideways: a closed panel starts at or beyond the right edge.
    const bool panelOpen = effectControlPanel != nullptr && effectControlPanel->getX() < getWidth();

    // Works the strip through its own click handler, with a temporary button that carries just the
    // arrow's name. The button dies when the call returns, so the handler must not keep it. The
    // strip must not be null; both callers have made sure of that.
    auto tellStrip = [strip] (const char* arrowName)
    {
        juce::TextButton arrow (arrowName);
        strip->buttonClicked (&arrow);
    };

    if (stripOpen || panelOpen)
    {
        if (stripOpen)
            tellStrip ("presetArrowDownButton");
        if (panelOpen)
            if (auto* arrow = findControl ("arrowRightButton"))
                triggerControl (arrow);
        // Without this return the opening half below would undo the closing at once.
        return;
    }

    if (strip != nullptr)
        tellStrip ("upArrowButton");
    if (auto* arrow = findControl ("leftArrowButton"))
        triggerControl (arrow);
}

void GenericAppComponent::selectAll()
{
    auto* document = getDocument();
    // Selecting everything needs a picture and a selected tool, and it must not change a tool
    // while a render is busy or reach past a modal window.
    if (document == nullptr || document->getSourceImage() == nullptr || currentTool == nullptr || ! currentTool->isSelected()
        || isRenderBusy() || juce::Component::getCurrentlyModalComponent() != nullptr)
        return;
    // The tool gets the same key press as if the user had typed it. Going through the Component
    // base keeps keyPressed callable even where the tool's class does not make it public.
    static_cast<juce::Component&> (*currentTool).keyPressed (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 'a'));
}

void GenericAppComponent::revealPresetFolder()
{
    if (auto* strip = getPresetManager())
        openWithSystem (strip->getEffectPresetsRoot().getFullPathName());
}

void GenericAppComponent::resetStartupSettings()
{
    // The settings file is written only when there was an entry to remove. The next load in layers
    // mode then has no stored layers to restore and falls back to the defaults.
    if (auto* settings = getUserSettings(); settings != nullptr && settings->containsKey ("startupLayerSettings"))
    {
        settings->removeValue ("startupLayerSettings");
        platform::saveSettings (*settings);
    }
}

bool GenericAppComponent::keyPressed (const juce::KeyPress& key)
{
    auto* document = getDocument();
    if (document == nullptr || document->getSourceImage() == nullptr)
        return false;

    // A modal window blocks the key unless it allows events through to the document.
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        if (! modal->canModalEventBeSentToComponent (document))
            return false;

    // The space bar belongs to the pan tool's hold (keyStateChanged); no layer or tool of
    // this product takes other keys, so they pass on to the command keys.
    return key.getKeyCode() == juce::KeyPress::spaceKey;
}

// The document takes the focus when there is one; otherwise this component does, so the result is
// never null.
juce::Component* GenericAppComponent::getKeyboardHome()
{
    if (auto* document = getDocument())
        return document;
    return this;
}

void GenericAppComponent::menuBarActivated (bool isActive)
{
    // While the bar is active the menu keeps the focus, so it is handed back only on closing.
    if (! isActive)
        modalFocusReturn::returnTo (getKeyboardHome());
}
