/*
 * Checks the main component without a program window around it: its single-instance and service
 * roles, the product's answers to the framework's questions, the render scale, and the enabling of
 * the controls. Some tests use the plain product component; the one about render requests uses a
 * subclass that records the calls and renders nothing. The component registers itself when it is
 * built and withdraws when it is destroyed, so each test makes its own and lets it go before
 * another is needed.
 */
#include "app/MurovelBWAppComponent.h"
#include "layers/StackTestLayers.h"
#include "layers/StaticImageLayer.h"

#include <gtest/gtest.h>

namespace
{
/** The product component with the render and undo hooks recorded. */
struct RecordingComponent : MurovelBWAppComponent
{
    // The base version is not called, so no render starts and the test sees only the request.
    void startRender (bool showActivity, const PixelRegion* region) override
    {
        ++renders;
        lastShowActivity = showActivity;
        // Keeps the address and not a copy, which is enough to check that the same region was
        // passed through.
        lastRegion = region;
    }
    void pushUndoSnapshot() override { ++snapshots; }

    int renders = 0;
    bool lastShowActivity = false;
    const PixelRegion* lastRegion = nullptr;
    int snapshots = 0;
};

OwnedImage image (int width, int height) { return OwnedImage (new SxImageRgbaBytes (width, height)); }
} // namespace

TEST (GenericAppComponent, IsTheInstanceAndTheProductServicesWhileItLives)
{
    // Holds only if nothing built earlier in the process is still alive.
    EXPECT_EQ (GenericAppComponent::getInstance(), nullptr);
    {
        MurovelBWAppComponent component;
        EXPECT_EQ (GenericAppComponent::getInstance(), &component);
        // The casts matter because a base class part can have a different address from the whole
        // object; the comparison must be made between pointers of the same base type.
        EXPECT_EQ (&ProductServices::get(), static_cast<const ProductServices*> (&component));
        EXPECT_EQ (&LayerHost::get(), static_cast<LayerHost*> (&component));
        EXPECT_EQ (component.getLayerManager().getCallback(), &component);
    }
    EXPECT_EQ (GenericAppComponent::getInstance(), nullptr);
    // The services still answer with the product's name after the component has gone, so asking
    // for it does not depend on a live instance.
    EXPECT_EQ (ProductServices::get().getProductName(), "Murovel Zezor & Vurud");
}

TEST (GenericAppComponent, IdentityOfTheGenericFrameworkAndTheProduct)
{
    {
        // Ends with its block, before the product component is built, so the two never compete to
        // be the one instance.
        GenericAppComponent generic;
        EXPECT_EQ (generic.getProductName(), "Corvath HDR");
        EXPECT_EQ (generic.getShortProductName(), "Corvath HDR");
        EXPECT_EQ (generic.getHashtag(), "");
        EXPECT_EQ (generic.getPresetReinstallVersion(), -1);
        EXPECT_TRUE (generic.shouldShowActivityOverlay());
        // Suppression is used up by the next question: the first answer after it is false, the
        // second true again.
        generic.suppressActivityOverlayOnce();
        EXPECT_FALSE (generic.shouldShowActivityOverlay());
        EXPECT_TRUE (generic.shouldShowActivityOverlay());
        EXPECT_FALSE (generic.showsPresetPreviews());
    }

    MurovelBWAppComponent product;
    EXPECT_EQ (product.getProductName(), "Murovel Zezor & Vurud");
    EXPECT_EQ (product.getShortProductName(), "MurovelBW");
    EXPECT_EQ (product.getCompanyName(), "Tovanel");
    EXPECT_EQ (product.getHashtag(), "#MurovelBlackAndWhite");
    EXPECT_EQ (product.getProjectExtension(), "jhp");
    EXPECT_EQ (product.getCurrentVersionNumber(), 132613);
    EXPECT_EQ (product.getPresetReinstallVersion(), 134400);
    EXPECT_EQ (product.getSupportFolderResetVersion(), -1);
    EXPECT_TRUE (product.getInfoUrl().isEmpty()) << "no web host is set by default";
    EXPECT_FALSE (product.shouldShowActivityOverlay());
    EXPECT_TRUE (product.showsPresetPreviews());
    EXPECT_EQ (product.getWorkingImageBounds(), juce::Rectangle<float> (0.0f, 0.0f, 1300.0f, 1300.0f));
}

TEST (GenericAppComponent, CapabilityAnswersOfTheProduct)
{
    MurovelBWAppComponent c;
    // Each answer is stored with its name, which the loop prints on failure; a bare false would
    // not tell which question went wrong.
    const std::pair<const char*, bool> answers[] = {
        { "isLayersMode", c.isLayersMode() },
        { "hasLayerPanel", c.hasLayerPanel() },
        { "supportsStartupSettings", c.supportsStartupSettings() },
        { "supportsProjects", c.supportsProjects() },
        { "supportsNewProject", c.supportsNewProject() },
        { "usesPresetCategories", c.usesPresetCategories() },
        { "showsProjectsInBrowser", c.showsProjectsInBrowser() },
        { "showsRevealPresetFolder", c.showsRevealPresetFolder() },
        { "cropResetsLayers", c.cropResetsLayers() },
        { "supportsManualRender", c.supportsManualRender() },
        { "limitsSourceImageSize", c.limitsSourceImageSize() },
        { "addsLoadNoise", c.addsLoadNoise() },
        { "usesCenteredToolBar", c.usesCenteredToolBar() },
        { "hasProductTips", c.hasProductTips() },
        { "hasSecondaryTips", c.hasSecondaryTips() },
        { "showsCategorySelector", c.showsCategorySelector() },
        { "showsRandomizeInLayersMode", c.showsRandomizeInLayersMode() },
        { "detectsHostFromParentProcess", c.detectsHostFromParentProcess() },
        { "asksToSaveBeforeOpen", c.asksToSaveBeforeOpen() },
        { "isPluginHost", c.isPluginHost() },
    };
    for (const auto& [name, answer] : answers)
        EXPECT_FALSE (answer) << name;

    EXPECT_TRUE (c.supportsCrop());
    EXPECT_TRUE (c.usesBackgroundColor());
    EXPECT_TRUE (c.showsRenderActivityAfterLoad());
    EXPECT_TRUE (c.supportsOriginalButton());
    EXPECT_TRUE (c.rendersHiResInBackground());
    EXPECT_EQ (c.getMaxLayers(), 10);
    EXPECT_EQ (c.getMaxImageSize(), 4096);
    EXPECT_EQ (c.getWorkingImageFitMode(), 0);
}

TEST (GenericAppComponent, HostKindQueries)
{
    MurovelBWAppComponent c;
    using K = HostKind;
    // Some kinds name a group. The plug-in group takes in applePhotos but neither standalone nor
    // touchPlatform, and the touch group takes in touchPlatformAlternate. Asking for a single kind
    // matches that kind alone, so aperture is not lightroom.
    const struct { K kind; K asked; bool expected; } cases[] = {
        { K::standalone, K::anyPluginHost, false },    { K::photoshop, K::anyPluginHost, true },
        { K::applePhotos, K::anyPluginHost, true },    { K::affinityPhoto, K::anyPluginHost, true },
        { K::touchPlatform, K::anyPluginHost, false }, { K::touchPlatformAlternate, K::touchHost, true },
        { K::applePhotos, K::touchHost, false },       { K::applePhotos, K::applePhotos, true },
        { K::standalone, K::standalone, true },        { K::aperture, K::lightroom, false },
    };
    for (const auto& t : cases)
    {
        c.setHostKind (t.kind);
        EXPECT_EQ (c.isHost (t.asked), t.expected) << (int) t.kind << " asked " << (int) t.asked;
    }
}

TEST (GenericAppComponent, RenderScaleFollowsTheBaseLayersPicture)
{
    MurovelBWAppComponent c;
    // With no images and no base layer the scale falls back to 1.
    EXPECT_FLOAT_EQ (c.getRenderScale(), 1.0f);

    // The scale is the base layer's picture width over 1024: 1301 / 1024 is about 1.27 for the
    // working image, and 4000 / 1024 = 3.90625 for the source.
    c.setImages (image (4000, 3000), image (1301, 975));
    auto* base = stacktest::appendNew<StaticImageLayer> (c.getLayerManager());
    base->setSourceImage (c.getWorkingImage());
    EXPECT_FLOAT_EQ (c.getRenderScale(), 1301.0f / 1024.0f);
    base->setSourceImage (c.getSourceImage());
    EXPECT_FLOAT_EQ (c.getRenderScale(), 3.90625f);
    base->setSourceImage (nullptr); // the images go before the stack
}

TEST (GenericAppComponent, StackAndLayerReportsReachTheRenderAndUndo)
{
    RecordingComponent c;
    // The request goes in at the layer manager, so this also proves that the component is its
    // callback; activity is shown although the caller did not ask for it.
    c.getLayerManager().requestRender (nullptr);
    EXPECT_EQ (c.renders, 1);
    EXPECT_TRUE (c.lastShowActivity);

    const PixelRegion region { 1.0f, 2.0f, 3.0f, 4.0f };
    c.requestRender (false, &region);
    EXPECT_EQ (c.renders, 2);
    EXPECT_EQ (c.lastRegion, &region);

    // A layer's report of a change is what takes the undo snapshot; the two render requests above
    // took none.
    c.layerChanged();
    EXPECT_EQ (c.snapshots, 1);
}

TEST (GenericAppComponent, ControlsEnableOnlyWithAPhoto)
{
    MurovelBWAppComponent c;
    // The array owns the buttons and the component only shows them.
    juce::OwnedArray<juce::TextButton> buttons;
    // The buttons stand in for the main window's controls, which the component finds by name.
    for (const auto& name : GenericAppComponent::mainControlNames())
        c.addAndMakeVisible (buttons.add (new juce::TextButton (name)));

    const auto enabledNames = [&]
    {
        juce::StringArray names;
        for (auto* button : buttons)
            if (button->isEnabled())
                names.add (button->getName());
        return names;
    };

    // Switched off first, so the buttons found enabled afterwards were enabled by the second call.
    // Without a photo that is only the one that gets a photo, and the controls as a whole still
    // count as disabled.
    c.disableControls();
    c.enableControls();
    EXPECT_FALSE (c.areControlsEnabled());
    EXPECT_EQ (enabledNames(), juce::StringArray ("getPhotoButton"));

    c.setImages (image (8, 8), image (8, 8));
    c.enableControls();
    EXPECT_TRUE (c.areControlsEnabled());
    EXPECT_EQ (enabledNames().size(), GenericAppComponent::mainControlNames().size());
    // Lets go of the buttons while both the component and the array that owns them are still
    // alive.
    c.removeAllChildren();
}

TEST (GenericAppComponent, ModalPanelsHoldTheControlsAndTheBeepUntilTheLastOneEnds)
{
    MurovelBWAppComponent c;
    EXPECT_EQ (SxAppContext::getInstance(), static_cast<SxAppContext*> (&c));
    EXPECT_TRUE (c.getBeepOnRefusedClick());
    c.setImages (image (8, 8), image (8, 8));
    c.setBounds (0, 0, 300, 200);
    c.addToDesktop (0);
    c.setVisible (true);
    c.enableControls();

    juce::Component dialog, callout;
    dialog.setBounds (10, 10, 50, 50);
    callout.setBounds (70, 10, 50, 50);
    c.addAndMakeVisible (dialog);
    c.addAndMakeVisible (callout);

    c.enterModalComponent (&dialog, true);
    // The false argument asks whether the component is modal at all, not whether it is the
    // foremost one, so the answer stays right with several panels open.
    EXPECT_TRUE (dialog.isCurrentlyModal (false));
    EXPECT_FALSE (c.areControlsEnabled());
    c.enterModalComponent (&callout, false);
    EXPECT_FALSE (c.getBeepOnRefusedClick());

    // Panels are counted and not just switched on and off: ending the inner one must give back
    // neither the controls nor the beep.
    c.exitModalComponent (&callout);
    EXPECT_FALSE (callout.isCurrentlyModal (false));
    EXPECT_FALSE (c.getBeepOnRefusedClick()); // the dialog is still modal
    EXPECT_FALSE (c.areControlsEnabled());

    // The last modal panel ends here, so the beep and the controls both come back.
    c.exitModalComponent (&dialog);
    EXPECT_TRUE (c.getBeepOnRefusedClick());
    EXPECT_TRUE (c.areControlsEnabled());

    c.exitModalComponent (nullptr); // nothing modal: only the second half
    EXPECT_TRUE (c.areControlsEnabled());
    // The panels are local objects, so they are taken out of the component before the end of the
    // test destroys them.
    c.removeAllChildren();
    c.removeFromDesktop();
}
