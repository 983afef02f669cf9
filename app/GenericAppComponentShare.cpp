// The share call-out under the save button: save, social rows and the "Send To..." list of the
// installed applications that open photos.

#include "app/GenericAppComponentLayers.h"

#include "platform/UIDeviceHardware.h"
#include "uikit/KitControlsArt.h"
#include "uikit/KitMainWindowArt.h"
#include "uikit/SxCallOutBox.h"

namespace
{
constexpr int shareListWidth = 280;
// The list gets no taller than this in the call-out, however many applications were found.
constexpr int shareListMaxHeight = 450;

/** The social rows' icons, drawn here in the interface's light grey on a clear ground. */
juce::Image drawRowIcon (int kind)
{
    // The shapes below use fixed coordinates for this size, so changing it means redrawing them.
    constexpr int size = 56;
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (230, 230, 230));
    // Centred in the square: 8 + 40 + 8 across and 14 + 28 + 14 down.
    const juce::Rectangle<float> box (8.0f, 14.0f, 40.0f, 28.0f);
    switch (kind)
    {
        case 0: // follow: a heart
        {
            juce::Path heart;
            // Starts at the bottom tip, runs up the left side to the notch at (28, 20) and returns
            // on the right. The control points mirror each other about x = 28: 4 pairs with 52 and
            // 10 with 46.
            heart.startNewSubPath (28.0f, 46.0f);
            heart.cubicTo (4.0f, 30.0f, 10.0f, 8.0f, 28.0f, 20.0f);
            heart.cubicTo (46.0f, 8.0f, 52.0f, 30.0f, 28.0f, 46.0f);
            heart.closeSubPath();
            g.fillPath (heart);
            break;
        }
        case 1: // newsletter: a page with lines
            g.drawRect (juce::Rectangle<float> (14.0f, 6.0f, 28.0f, 44.0f), 3.0f);
            // Draws four lines, at y = 16, 24, 32 and 40.
            for (float y = 16.0f; y < 44.0f; y += 8.0f)
                g.fillRect (20.0f, y, 16.0f, 3.0f);
            break;
        default: // mail: an envelope
            g.drawRect (box, 3.0f);
            // Both flap lines meet at (28, 30), 2 below the middle of the box.
            g.drawLine (box.getX(), box.getY(), box.getCentreX(), box.getCentreY() + 2.0f, 3.0f);
            g.drawLine (box.getRight(), box.getY(), box.getCentreX(), box.getCentreY() + 2.0f, 3.0f);
            break;
    }
    return image;
}
} // namespace

GenericAppComponentLayers::GenericAppComponentLayers (const ProductCapabilities& productCapabilities)
    : GenericAppComponent (productCapabilities)
{
}

GenericAppComponentLayers::~GenericAppComponentLayers()
{
    // The box leaves the window first, because it shows shareDialog, which is freed next.
    discardShareCallout();
    shareDialog.reset();
    sendToController.reset();
}

void GenericAppComponentLayers::createShareDialog()
{
    shareDialog = std::make_unique<SxProShareController> (this);
    shareDialog->setTopLeftPosition (0, 0);
    // A provisional height; showShareCallout sets the one that fits the rows before the list is
    // shown.
    shareDialog->setSize (shareListWidth, 1640);
}

std::unique_ptr<SxProShareSendToAppController> GenericAppComponentLayers::createSendToController()
{
    return std::make_unique<SxProShareSendToAppController> (this);
}

// Fills the list if it is not built yet, sizes it and opens it in a new call-out that points at
// the button.
void GenericAppComponentLayers::showShareCallout (juce::Component& button)
{
    if (shareDialog == nullptr)
        createShareDialog();
    auto& list = *shareDialog;

    if (! list.isBuilt())
    {
        list.build();
        const auto saveIcon = SX_KIT_ART (mainSaveIcon);
        list.addSectionTitle ("Save");
        // The last argument is the command id: in shareMenuAction 0 leads to savePhoto, 2 to the
        // preset dialog and 8 to the follow page.
        list.addApplication ("Save", saveIcon, 0);
        if (supportsProjects())
            list.addApplication ("Save Project", saveIcon, 1);
        list.addApplication ("Save Preset", saveIcon, 2);
        list.addSectionTitle ("Social");
        list.addApplication ("Follow Us", drawRowIcon (0), 8);
        list.addApplication ("Newsletter Signup", drawRowIcon (1), 9);
        list.addApplication ("Email Support", drawRowIcon (2), 10);

        // While the search still runs the list shows without its applications.
        if (sendToController != nullptr && ! sendToController->getApplications().empty())
        {
            list.addSectionTitle ("Send To...");
            // An application's id is its position added to firstCommandId, so the third one found
            // gets firstCommandId + 2.
            const auto& found = sendToController->getApplications();
            for (size_t i = 0; i < found.size(); ++i)
                list.addApplication (found[i].name, sendToController->getIconForApplication (found[i]),
                                     SxProShareSendToAppController::firstCommandId + (int) i);
        }
    }
    // Rows ending at 300 give a height of 300; rows ending at 620 are held to 450.
    list.setSize (shareListWidth, juce::jmin (shareListMaxHeight, list.getNextTop()));

    auto& window = getMainWindow();
    // The button's bounds are relative to its parent, so they are converted from the parent's
    // space into the window's.
    const auto area = window.getLocalArea (button.getParentComponent(), button.getBounds());
    // An earlier box is let go before a new one is put around the same list.
    discardShareCallout();
    shareCallout = std::make_unique<SxCallOutBox> (list, area, &window, true);
    shareCallout->setOwner (this);
    enterModalComponent (shareCallout.get(), false);
    list.grabKeyboardFocus();
}

// Handles both places the list can be in: inside a call-out box, or added directly to this
// component.
void GenericAppComponentLayers::closeShareCallout()
{
    if (shareDialog != nullptr)
        shareDialog->clearRows();

    if (shareCallout != nullptr)
        discardShareCallout();
    else if (shareDialog != nullptr && shareDialog->getParentComponent() == this)
        removeChildComponent (shareDialog.get());
}

void GenericAppComponentLayers::discardShareCallout()
{
    if (shareCallout == nullptr)
        return;

    // The box goes once the current message is handled; until then nobody else may delete it
    // with its parent's children.
    auto* box = shareCallout.get();
    // The move leaves shareCallout null, so a further call returns at once. The plain pointer
    // taken before it is still needed to detach the box from its parent.
    SxCallOutBox::deleteSoon (std::move (shareCallout));
    if (auto* parent = box->getParentComponent())
        parent->removeChildComponent (box);
}

void GenericAppComponentLayers::shareMenuAction (int commandId)
{
    // The call-out closes before the action runs, so a dialog or page opened below does not
    // compete with it.
    closeShareCallout();

    // Ids from firstCommandId up to 199 belong to the found applications and are passed on
    // unchanged; they never reach the switch.
    if (commandId >= SxProShareSendToAppController::firstCommandId && commandId < 200)
    {
        if (sendToController != nullptr)
            sendToController->sendToApplication (commandId);
        return;
    }

    switch (commandId)
    {
        case 0: savePhoto(); break;
        case 2: showSavePresetDialog(); break;
        case 3: shareActionDone(); break;
        case 4: showInfoPage(); break;
        case 5: showProductsPage(); break;
        case 8: openWebPage (followUsPagePath); break;
        case 9: openWebPage (newsletterPagePath); break;
        case 10:
            // With no support address nothing is opened.
            if (const auto address = getSupportAddress(); address.isNotEmpty())
                openUrl (supportMailUrl (address, getProductName(), juce::SystemStats::getOperatingSystemName(),
                                         UIDeviceHardware().platform()));
            break;
        case 11: showNewsletterSignup(); break;
        default: break;
    }
}

// Builds a mail link with a filled-in subject naming the product, system and model.
juce::String GenericAppComponentLayers::supportMailUrl (const juce::String& address, const juce::String& productName,
                                                        const juce::String& systemName, const juce::String& modelName)
{
    const auto subject = "Request For Service : " + productName + "  Platform : " + systemName + " " + modelName;
    // Escaping keeps a space or an ampersand in a name from breaking the link: "Request For
    // Service :" becomes "Request%20For%20Service%20%3A". The body is a single escaped space.
    return "mailto:" + address + "?Subject=" + juce::URL::addEscapeChars (subject, true, false) + "&Body=%20";
}
