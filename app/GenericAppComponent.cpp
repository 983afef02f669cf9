/*
 * Holds the main component's shared state: it registers itself with the subsystems, answers which
 * host the session serves, keeps the two pictures, switches the main controls and passes render
 * requests on. Construction publishes the object, then wires the layer stack to it; destruction
 * stops rendering and closes the interface before withdrawing the registrations. Entering a modal
 * component disables the controls, and leaving the last one asks for them back, which needs a
 * working picture and no exclusive mode.
 */
#include "app/GenericAppComponent.h"

#include "app/CropController.h"
#include "layers/StaticImageLayer.h"
#include "uikit/ModalFocusReturn.h"
#include "uikit/SxCallOutBox.h"
#include "platform/DesktopOpener.h"
#include "app/SxAdvertisementClass.h"
#include "app/SxEmailSignupDialog.h"

#include <algorithm>
#include <atomic>

namespace
{
std::atomic<GenericAppComponent*> theInstance { nullptr };
} // namespace

GenericAppComponent::GenericAppComponent (const ProductCapabilities& productCapabilities)
    : juce::ImageComponent (juce::String()),
      capabilities (productCapabilities),
      layerManager (std::make_unique<LayerManager>())
{
    theInstance.store (this);
    ProductServices::install (this);
    LayerHost::install (this);
    SxAppContext::setInstance (this);

    // A virtual call in a constructor cannot reach a product's override, so the layer source
    // chosen below follows the capability value alone.
    layerManager->setCallback (this);
    // Without layered editing the stack shows the effects' working layers, kept by the pool.
    layerManager->setLayerSource (GenericAppComponent::isLayersMode() ? nullptr : &effectLayers);
    setLookAndFeel (mainLookAndFeel.get());
    openWithSystem = [] (const juce::String& target) { platform::openWithDesktop (target); };
}

GenericAppComponent::~GenericAppComponent()
{
    SxCallOutBox::deleteWaitingBoxes();
    shutDownRenderControl();
    closeInterface();

    // The menu-bar base outlives the command manager member: it must stop watching it first.
    setApplicationCommandManagerToWatch (nullptr);
    // The key mappings belong to the commandManager member, which is destroyed before the
    // Component base, so a listener left registered would dangle.
    removeKeyListener (commandManager.getKeyMappings());

    if (SxAppContext::getInstance() == this)
        SxAppContext::setInstance (nullptr);
    LayerHost::install (nullptr);
    ProductServices::install (nullptr);

    // Nothing may reach a main component that is gone.
    GenericAppComponent* self = this;
    // Clears the pointer only while it still names this object; a failed exchange overwrites its
    // first argument, hence the local copy.
    theInstance.compare_exchange_strong (self, nullptr);
}

GenericAppComponent* GenericAppComponent::getInstance() noexcept
{
    return theInstance.load();
}

// Asking has a side effect: the first call that gets past the capability check uses the suppress
// flag up, and the next answers true. Without the capability the flag stays set.
bool GenericAppComponent::shouldShowActivityOverlay()
{
    if (! capabilities.showsActivityOverlay)
        return false;
    if (overlaySuppressedOnce)
    {
        overlaySuppressedOnce = false;
        return false;
    }
    return true;
}

// Groups match in one direction: with photoshop held, asking for anyPluginHost gives true, but
// with anyPluginHost held, asking for photoshop gives false.
bool GenericAppComponent::isHost (HostKind kind) const
{
    auto heldIsOneOf = [this] (std::initializer_list<HostKind> group) {
        return std::find (group.begin(), group.end(), hostKind) != group.end();
    };

    switch (kind)
    {
        case HostKind::anyPluginHost:
            return heldIsOneOf ({ HostKind::anyPluginHost, HostKind::photoshop, HostKind::aperture, HostKind::lightroom,
                                  HostKind::applePhotos, HostKind::paintShop, HostKind::affinityPhoto });
        case HostKind::touchHost:
            return heldIsOneOf ({ HostKind::touchPlatform, HostKind::touchPlatformAlternate, HostKind::touchHost });
        default:
            return hostKind == kind;
    }
}

bool GenericAppComponent::isAnyHostOf (std::initializer_list<HostKind> kinds) const
{
    return std::any_of (kinds.begin(), kinds.end(), [this] (HostKind kind) { return isHost (kind); });
}

void GenericAppComponent::setImages (OwnedImage source, OwnedImage working)
{
    sourceImage = std::move (source);
    workingImage = std::move (working);
}

const juce::StringArray& GenericAppComponent::mainControlNames()
{
    static const juce::StringArray names { "getPhotoButton", "savePhotoButton", "zoomInButton", "undoButton",
                                           "cropButton", "zoomOutButton", "redoButton", "originalButton",
                                           "randomizeButton", "randomizeEffectButton" };
    return names;
}

void GenericAppComponent::setMainControlsEnabled (bool enabled, bool keepPhotoButton)
{
    for (const auto& name : mainControlNames())
    {
        if (keepPhotoButton && name == "getPhotoButton")
            continue;

        // Looks at direct children only and goes on after a match; a name that no child bears is
        // skipped silently.
        for (auto* child : getChildren())
            if (child->getName() == name)
                child->setEnabled (enabled);
    }
}

// A null component still stores the beep flag and disables the controls.
void GenericAppComponent::enterModalComponent (juce::Component* component, bool beepOnRefusedClick)
{
    beepEnabled = beepOnRefusedClick;
    if (component != nullptr)
        component->enterModalState (false, modalFocusReturn::afterModalState (getKeyboardHome()), false);
    disableControls();
}

void GenericAppComponent::exitModalComponent (juce::Component* component)
{
    if (component != nullptr && component->isCurrentlyModal (false))
        component->exitModalState (1);

    // With two nested modal components, ending the inner one stops here and the controls stay
    // disabled until the outer one ends too.
    if (juce::Component::getCurrentlyModalComponent() != nullptr)
    {
        beepEnabled = false;
        return;
    }
    beepEnabled = true;
    enableControls();
}

void GenericAppComponent::enableControls()
{
    if (workingImage == nullptr || exclusiveMode)
        return;

    controlsEnabled = true;
    setMainControlsEnabled (true, false);
    menuItemsChanged();
}

void GenericAppComponent::disableControls()
{
    controlsEnabled = false;
    // The photo button is skipped, not enabled, so it keeps the state it had.
    setMainControlsEnabled (false, true);
    menuItemsChanged();
}

void GenericAppComponent::layersNeedRender (bool showActivity, const PixelRegion* region)
{
    startRender (showActivity, region);
}

// Dropped only when all three conditions hold; layersNeedRender has no such check and starts the
// render regardless.
void GenericAppComponent::requestRender (bool showActivity, const PixelRegion* region)
{
    if (isManualRedrawSet() && supportsManualRender() && usesCenteredToolBar())
        return;

    startRender (showActivity, region);
}

float GenericAppComponent::getRenderScale()
{
    if (sourceImage == nullptr)
        return 1.0f;

    auto* base = dynamic_cast<StaticImageLayer*> (layerManager->getLayer (0));
    auto* picture = base != nullptr ? base->getSourceImage() : nullptr;
    if (picture == nullptr)
        return 1.0f;

    // A 4096 x 3072 picture gives 4.0, a 512 x 300 one 0.5: small pictures scale below 1.
    return (float) std::max (picture->getWidth(), picture->getHeight()) / 1024.0f;
}
