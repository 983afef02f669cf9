#pragma once

#include "foundation/ProductServices.h"
#include "layers/LayerCallback.h"
#include "layers/LayerHost.h"
#include "layers/LayerManager.h"
#include "layers/LayerManagerCallback.h"
#include "layers/OwnedImage.h"
#include "uikit/SegmentControllerCallback.h"
#include "uikit/SxControlChangedCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The main component: the one object that holds the application's state (the layer stack,
    the working images, the flags of the running session) and that every subsystem reaches
    through getInstance. The generic framework carries the behaviour; a product class answers
    the identity and capability questions.
*/
class GenericAppComponent : public juce::ImageComponent,
                            public LayerManagerCallback,
                            public LayerCallback,
                            public juce::MultiTimer,
                            public juce::Button::Listener,
                            public SegmentControllerCallback,
                            public SxControlChangedCallback,
                            public ProductServices,
                            public LayerHost
{
public:
    GenericAppComponent();
    ~GenericAppComponent() override;

    /** The one main component; nullptr before it is made and after it is gone. */
    static GenericAppComponent* getInstance() noexcept;

    // Identity -------------------------------------------------------------------------
    juce::String getProductName() const override { return "Corvath HDR"; }
    juce::String getShortProductName() const override { return getProductName(); }
    virtual juce::String getCompanyName() const { return "Tovanel"; }
    virtual juce::String getBundleIdentifier() const { return "com.tovanel.generic"; }
    virtual juce::String getHashtag() const { return {}; }
    virtual juce::String getInfoUrl() const { return {}; }
    virtual juce::String getProjectExtension() const { return "jhp"; }
    virtual int getPresetReinstallVersion() const { return -1; }
    virtual int getSupportFolderResetVersion() const { return -1; }
    virtual juce::StringArray getBundledPresetGroups() const { return {}; }

    /** major << 16 | minor << 8 | patch of the running version. */
    int getCurrentVersionNumber() const noexcept { return currentVersionNumber; }
    int getLastVersionNumber() const noexcept { return lastVersionNumber; }

    // Capabilities ---------------------------------------------------------------------
    virtual bool showsCategorySelector() const { return false; }
    virtual bool showsRandomizeInLayersMode() const { return false; }
    virtual bool detectsHostFromParentProcess() const { return false; }
    virtual bool isLayersMode() const { return false; }
    virtual bool hasLayerPanel() const { return false; }
    virtual bool supportsStartupSettings() const { return false; }
    virtual bool supportsProjects() const { return false; }
    virtual bool supportsNewProject() const { return false; }
    virtual bool usesPresetCategories() const { return false; }
    virtual bool showsProjectsInBrowser() const { return false; }
    int getMaxLayers() const override { return 10; }
    virtual bool supportsCrop() const { return true; }
    virtual bool showsRevealPresetFolder() const { return false; }
    virtual bool cropResetsLayers() const { return isLayersMode(); }
    virtual bool usesBackgroundColor() const { return true; }

    /** True, except once after the overlay-suppress flag was set. */
    virtual bool shouldShowActivityOverlay();
    bool showsRenderActivityAfterLoad() const override { return true; }
    virtual bool showsPresetPreviews() const { return false; }
    virtual bool supportsManualRender() const { return false; }
    virtual bool limitsSourceImageSize() const { return false; }
    virtual int getMaxImageSize() const { return 4096; }
    virtual juce::Rectangle<float> getWorkingImageBounds() const { return { 0.0f, 0.0f, 1300.0f, 1300.0f }; }
    virtual int getWorkingImageFitMode() const { return 0; }
    virtual bool addsLoadNoise() const { return false; }
    virtual bool supportsOriginalButton() const { return true; }
    virtual bool usesCenteredToolBar() const { return false; }
    virtual bool hasProductTips() const { return false; }
    virtual bool hasSecondaryTips() const { return false; }
    virtual bool rendersHiResInBackground() const { return true; }

    /** Kind 1 stands for every plug-in host kind, kind 7 for the in-place kinds 5 to 7. */
    virtual bool isHost (int kind) const;
    virtual bool isPluginHost() const { return isHost (1); }
    int getHostKind() const noexcept { return hostKind; }
    void setHostKind (int kind) noexcept { hostKind = kind; }

    // State the other subsystems read ------------------------------------------------------
    LayerManager& getLayerManager() noexcept { return *layerManager; }
    virtual SxImageRgbaBytes* getSourceImageOfPhoto() const noexcept { return sourceImage.get(); }
    virtual bool isRenderBusy() const { return renderBusy; }
    bool isQuitting() const noexcept { return quitting; }
    bool areControlsEnabled() const noexcept { return controlsEnabled; }
    bool isBeepEnabled() const noexcept { return beepEnabled; }
    bool isShowingOriginal() const noexcept { return showingOriginal; }
    bool isInExclusiveMode() const noexcept { return exclusiveMode; }
    void suppressActivityOverlayOnce() noexcept { overlaySuppressedOnce = true; }

    /** Takes over the full-size photo and its preview-size working copy. */
    void setImages (OwnedImage source, OwnedImage working);

    // Controls -----------------------------------------------------------------------------
    /** Enables the main controls; refused without a photo or in exclusive mode. */
    virtual void enableControls();

    /** Disables the main controls except the one that opens a photo. */
    virtual void disableControls();

    // Render requests (the render control fills these in) -----------------------------------
    virtual void startRender (bool /*showActivity*/, const PixelRegion* /*region*/) {}
    void renderRegionNow (const PixelRegion& /*region*/, bool /*callerFlag*/) override {}
    virtual void pushUndoSnapshot() {}
    virtual void selectTool (SxTool* tool) override { currentTool = tool; }
    SxTool* getCurrentTool() const noexcept { return currentTool; }

    // LayerManagerCallback -------------------------------------------------------------------
    void layersNeedRender (bool showActivity, const PixelRegion* region) override;
    void requestRender (bool showActivity, const PixelRegion* region) override;

    /** The long side of the base layer's picture over 1024; 1 without a photo. */
    float getRenderScale() override;
    void selectionChanged() override {}

    // LayerCallback --------------------------------------------------------------------------
    SxImageRgbaBytes* getWorkingImage() override { return workingImage.get(); }
    SxImageRgbaBytes* getSourceImage() override { return sourceImage.get(); }
    void repaintDocument() override { repaint(); }
    void layerChanged() override { pushUndoSnapshot(); }

    // Kit callbacks --------------------------------------------------------------------------
    void controlChanged (juce::Component*) override {}
    void buttonClicked (juce::Button* button) override { controlChanged (button); }
    void segmentChanged (int, SxScrollingSegmentController*) override {}
    void timerCallback (int) override {}

    /** The names of the controls that enabling and disabling switch, in order. */
    static const juce::StringArray& mainControlNames();

protected:
    /** Whether the user asked for renders by hand only ("manualRedraw"). */
    virtual bool isManualRedrawSet() const { return false; }

    int currentVersionNumber = 0;
    int lastVersionNumber = 0;

private:
    void setMainControlsEnabled (bool enabled, bool keepPhotoButton);

    std::unique_ptr<LayerManager> layerManager;
    OwnedImage sourceImage;
    OwnedImage workingImage;
    SxImageRgbaBytes* renderResult = nullptr;
    SxImageRgbaBytes* fullResolutionResult = nullptr;
    SxTool* currentTool = nullptr;
    int hostKind = 0;
    bool useImageLocation = false;
    bool quitting = false;
    bool automaticApply = false;
    bool renderBusy = false;
    bool overlaySuppressedOnce = false;
    bool previewRenderSuppressed = false;
    bool controlsEnabled = false;
    bool beepEnabled = true;
    bool showingOriginal = false;
    bool exclusiveMode = false;
    juce::Component* exclusiveOwner = nullptr;
    int lastNotifyValue = 0;
};
