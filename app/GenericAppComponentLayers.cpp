// What the desktop products' main component adds: the deferred after-show, its timers, the
// top bar's tooltips and project-aware file drops.

#include "app/GenericAppComponentLayers.h"

#include "uikit/SxCallOutBox.h"

void GenericAppComponentLayers::startAfterShow()
{
    startTimer (afterShowTimerId, 100);

    // The search for "Send To..." applications starts now, on its worker, unless it is held.
    if (sendToController == nullptr && ! applicationSearchHeld)
        sendToController = createSendToController();
    if (shareDialog == nullptr)
        createShareDialog();
}

void GenericAppComponentLayers::holdApplicationSearch (bool hold)
{
    applicationSearchHeld = hold;
    if (! hold && sendToController == nullptr)
        sendToController = createSendToController();
}

void GenericAppComponentLayers::timerCallback (int timerId)
{
    stopTimer (timerId);

    switch (timerId)
    {
        case afterShowTimerId: GenericAppComponent::startAfterShow(); return;
        case savePhotoTimerId: savePhoto(); return;
        case photosSidecarTimerId: applyPhotosSidecar(); return;
        default: GenericAppComponent::timerCallback (timerId); return;
    }
}

void GenericAppComponentLayers::controlChanged (juce::Component* control)
{
    // The share call-out was dismissed (Escape, a click outside).
    if (control != nullptr && control == shareCallout.get())
    {
        closeShareCallout();
        return;
    }

    // Standalone, the save button opens the share call-out; in the host kinds it applies.
    if (control != nullptr && control->getName() == "savePhotoButton" && isHost (HostKind::standalone))
    {
        showShareCallout (*control);
        return;
    }

    // Without projects the photo button opens a photo: the generic handling.
    GenericAppComponent::controlChanged (control);
}

void GenericAppComponentLayers::setupTooltips()
{
    setupExtraTooltips();

    auto tip = [this] (const juce::String& name, const juce::String& text)
    {
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (findControl (name)))
            client->setTooltip (text);
    };

    tip ("getPhotoButton", "Load a photo or project");
    // In a host kind the button applies and its tooltip names the host.
    if (! isPluginHost())
        tip ("savePhotoButton", "Save your image or project");
    tip ("cropButton", "Cut out an area of your image hiding the rest");
    tip ("zoomInButton", "Zoom in to examine small details : keyboard (+)");
    if (getPanTool() != nullptr)
        getPanTool()->setTooltip ("Move your image within the app (spacebar)");
    tip ("zoomOutButton", "Zoom Out to view a larger proportion of your image : keyboard (-)");
    tip ("redoButton", "Redo the last edit that was undone");
    tip ("originalButton", "Hold down to view the original image for a quick comparison");
    tip ("infoButton", "Opens up the Product Tips dialog");
    tip ("productsButton", "Takes you to our website");
    tip ("leftArrowButton", "Click to hide/show layers and settings");
}

bool GenericAppComponentLayers::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (isPluginHost())
        return false;
    for (const auto& path : files)
        if (path.endsWithIgnoreCase ("." + getProjectExtension()))
            return true;
    return GenericAppComponent::isInterestedInFileDrag (files);
}

void GenericAppComponentLayers::filesDropped (const juce::StringArray& files, int x, int y)
{
    if (files.isEmpty())
        return;

    const juce::File first (files[0]);
    if (files[0].endsWithIgnoreCase ("." + getProjectExtension()))
    {
        // Without projects a project file goes to photo loading, which refuses it with its message.
        if (supportsProjects() && first.existsAsFile())
            openProject (first);
        else
            loadImageFile (first, false);
        return;
    }

    // Otherwise the first dropped photo, as the generic handling picks it.
    GenericAppComponent::filesDropped (files, x, y);
}
