#pragma once

#include "foundation/ProductServices.h"
#include "layers/EffectLayerPool.h"
#include "layers/LayerCallback.h"
#include "layers/LayerControllerDelegate.h"
#include "layers/LayerHost.h"
#include "layers/LayerManager.h"
#include "layers/LayerManagerCallback.h"
#include "files/HostExchange.h"
#include "files/ImageSavePanelModel.h"
#include "files/PhotoPrinter.h"
#include "files/RenderPresetImagePreviewsThread.h"
#include "app/PresetManager.h"
#include "layers/OwnedImage.h"
#include "foundation/SxImageAlphaByte.h"
#include "platform/ExifDictionary.h"
#include "platform/SettingsFile.h"
#include "uikit/SegmentControllerCallback.h"
#include "uikit/SxAppContext.h"
#include "uikit/SxControlChangedCallback.h"

#include "app/ColorHistoryAddon.h"
#include "app/EffectCategory.h"
#include "app/GenericAppDocument.h"
#include "app/HostKind.h"
#include "app/ProductCapabilities.h"
#include "app/SxPreferenceComponent.h"
#include "app/SxUndo.h"
#include "uikit/EaseComponentAnimator.h"
#include "uikit/SxActivityContainer.h"
#include "uikit/SxMainLookAndFeel.h"
#include "uikit/SxNamingDialog.h"

class CropController;
class LayerController;
class SxCallOutBox;
class SxLabel;
class SxMainTabController;
class SxTabSegmentController;
class SxToolTabController;

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class HttpFetcher;
class SxAdvertisementCallback;
class SxAdvertisementClass;
class SxEmailSignupDialog;
class SubmitEmailThread;

/** The main component: the one object that holds the application's state (the layer stack,
    the working images, the flags of the running session) and that every subsystem reaches
    through getInstance. The generic framework carries the behaviour; a product class answers
    the identity and capability questions.
*/
class PhotoWriteQueue;
class ThreadedActivityWindow;

class GenericAppComponent : public ColorHistoryAddon,
                            public juce::ImageComponent,
                            public LayerManagerCallback,
                            public LayerCallback,
                            public juce::MultiTimer,
                            public juce::Button::Listener,
                            public SegmentControllerCallback,
                            public SxControlChangedCallback,
                            public ProductServices,
                            public LayerHost,
                            public SxAppContext,
                            public juce::FileDragAndDropTarget,
                            public juce::MenuBarModel,
                            public juce::ApplicationCommandTarget,
                            public SxNamingDialogCallback,
                            public PresetManagerCallback,
                            public LayerControllerDelegate
{
public:
    /** The product hands over its capability answers here, once. */
    explicit GenericAppComponent (const ProductCapabilities& productCapabilities = {});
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

    // Capabilities: the product's answers, read from what it filled in ---------------------------
    const ProductCapabilities& getCapabilities() const noexcept { return capabilities; }
    virtual bool showsCategorySelector() const { return capabilities.showsCategorySelector; }
    virtual bool showsRandomizeInLayersMode() const { return capabilities.showsRandomizeInLayersMode; }
    virtual bool detectsHostFromParentProcess() const { return capabilities.detectsHostFromParentProcess; }
    virtual bool isLayersMode() const { return capabilities.layersMode; }
    virtual bool hasLayerPanel() const { return capabilities.hasLayerPanel; }
    bool supportsStartupSettings() const override { return capabilities.supportsStartupSettings; }
    virtual bool supportsProjects() const { return capabilities.supportsProjects; }
    virtual bool supportsNewProject() const { return capabilities.supportsNewProject; }
    virtual bool usesPresetCategories() const { return capabilities.usesPresetCategories; }
    virtual bool showsProjectsInBrowser() const { return capabilities.showsProjectsInBrowser; }
    int getMaxLayers() const override { return capabilities.maxLayers; }
    virtual bool supportsCrop() const { return capabilities.supportsCrop; }
    virtual bool showsRevealPresetFolder() const { return capabilities.showsRevealPresetFolder; }
    virtual bool cropResetsLayers() const { return isLayersMode(); }
    virtual bool usesBackgroundColor() const { return capabilities.usesBackgroundColor; }

    /** The product's answer, except false once after the overlay-suppress flag was set. */
    virtual bool shouldShowActivityOverlay();
    bool showsRenderActivityAfterLoad() const override { return capabilities.showsRenderActivityAfterLoad; }
    virtual bool showsPresetPreviews() const { return capabilities.showsPresetPreviews; }
    virtual bool supportsManualRender() const { return capabilities.supportsManualRender; }
    virtual bool limitsSourceImageSize() const { return capabilities.limitsSourceImageSize; }
    virtual int getMaxImageSize() const { return capabilities.maxImageSize; }
    virtual juce::Rectangle<float> getWorkingImageBounds() const { return capabilities.workingImageBounds; }
    virtual int getWorkingImageFitMode() const { return capabilities.workingImageFitMode; }
    virtual bool addsLoadNoise() const { return capabilities.addsLoadNoise; }
    virtual bool supportsOriginalButton() const { return capabilities.supportsOriginalButton; }
    virtual bool usesCenteredToolBar() const { return capabilities.usesCenteredToolBar; }
    virtual bool hasProductTips() const { return capabilities.hasProductTips; }
    virtual bool hasSecondaryTips() const { return capabilities.hasSecondaryTips; }
    virtual bool rendersHiResInBackground() const { return capabilities.rendersHiResInBackground; }

    /** Whether the session works for that host; anyPluginHost and touchHost ask for their group. */
    virtual bool isHost (HostKind kind) const;
    virtual bool isPluginHost() const { return isHost (HostKind::anyPluginHost); }

    /** Whether the session works for any of those hosts. */
    bool isAnyHostOf (std::initializer_list<HostKind> kinds) const;
    HostKind getHostKind() const noexcept { return hostKind; }
    void setHostKind (HostKind kind) noexcept { hostKind = kind; }

    // State the other subsystems read ------------------------------------------------------
    LayerManager& getLayerManager() noexcept { return *layerManager; }

    /** The working layers of the effects that the stack shows one at a time. */
    EffectLayerPool& getEffectLayers() noexcept { return effectLayers; }
    virtual SxImageRgbaBytes* getSourceImageOfPhoto() const noexcept { return sourceImage.get(); }
    virtual bool isRenderBusy() const { return renderBusy; }

    /** True when the program has nothing in hand: no render (preview or full size) running or
        owed, no preset previews being rendered, no photo or sign-up being sent, no modal
        component, no panel or strip moving and no deferred action waiting on its timer. */
    virtual bool isIdle() const;
    bool isQuitting() const noexcept override { return quitting; }
    bool areControlsEnabled() const noexcept { return controlsEnabled; }
    bool isBeepEnabled() const noexcept { return beepEnabled; }
    bool isShowingOriginal() const noexcept { return showingOriginal; }
    bool isInExclusiveMode() const noexcept { return exclusiveMode; }
    void suppressActivityOverlayOnce() noexcept override { overlaySuppressedOnce = true; }

    /** Takes over the full-size photo and its preview-size working copy. */
    void setImages (OwnedImage source, OwnedImage working);

    // Controls -----------------------------------------------------------------------------
    /** Enables the main controls; refused without a photo or in exclusive mode. */
    virtual void enableControls();

    /** Disables the main controls except the one that opens a photo. */
    virtual void disableControls();

    // Document view ---------------------------------------------------------------------------
    /** Makes the one document view (once), adds it and places it with its start-up layout. */
    void createDocumentView();
    GenericAppDocument* getDocument() const noexcept { return documentView.get(); }
    juce::Component* getDocumentView() override;
    void setDocumentMouseIntercept (GenericAppDocumentMouseInterceptCallback* callback) override;
    juce::Point<float> documentViewToImage (juce::Point<float> viewPoint) override;
    PackedArgb getDocumentPixelAt (juce::Point<int> imagePoint) override;
    juce::Point<int> getPreviewImageSize() override;

    // Preview render control ------------------------------------------------------------------
    /** The base layer's picture's longer side / 1024; 1 without a photo. */
    virtual float getPreviewScale();

    /** startRender (true, whole picture). */
    virtual void renderPreview();

    /** Renders the stack for the preview on the render thread while input is held. A request
        made while a preview renders is remembered and rendered once more afterwards. */
    virtual void startRender (bool showActivity, const PixelRegion* region);

    /** Collects the rendered picture from the layers' caches and shows it. */
    virtual void finishRender();

    /** Renders a region of the stack at once on the message thread (nothing while a preview
        renders on its thread). */
    void renderRegionNow (const PixelRegion& region, bool callerFlag) override;

    /** Writes the console line "Total: <seconds> Render Complete". */
    virtual void renderComplete();

    /** Hands the picture to the document view. */
    virtual void setDocumentImage (SxImageRgbaBytes* image);

    /** Makes sure the activity overlay exists; adds it to the document view when shown. */
    virtual void showActivity (const juce::String& text, bool spinning, bool shown);
    void hideActivity() override;
    SxActivityContainer* getActivityOverlay() const noexcept { return activityOverlay.get(); }

    /** The last composed preview (owned by the top rendering layer); none before a render. */
    SxImageRgbaBytes* getRenderResult() const noexcept { return renderResult; }

    /** Whether a preview render thread runs now. */
    static bool isPreviewRendering() noexcept;

    /** Serves the message loop until no preview render runs or is owed (message thread). */
    void waitForPreviewRender();

    /** Calls back on the message thread once the session's first rendered picture has been
        painted (the console says "First picture painted"), or soon when it has been already. */
    void callWhenFirstPictureShown (std::function<void()> callback);
    bool isFirstPictureShown() const noexcept { return firstPictureShown; }

    /** Starts decoding the grain texture of the effect a loaded photo shows first on a worker,
        so that the first render of a photo given at launch finds it decoded: the decode would
        otherwise take a good part of that render, while the other cores wait for the photo. */
    void prefetchFirstEffectGrain();

    /** Where "Total: ... Render Complete" goes; the console when unset. */
    void setRenderLogSink (std::function<void (const juce::String&)> sink) { renderLogSink = std::move (sink); }
    void writeRenderLog (const juce::String& line);

    // Full-resolution render ------------------------------------------------------------------
    /** Renders the stack over the full-size photo in a modal activity job and hands the picture
        over; none when it could not be made (memory). The preview state is restored. */
    virtual OwnedImage renderHiRes();

    /** The full-size job's hand-over of its picture (worker thread, while the caller waits). */
    void setFullResolutionResult (OwnedImage picture) noexcept { fullResolutionResult = std::move (picture); }
    void setRenderResult (SxImageRgbaBytes* picture) noexcept { renderResult = picture; }

    /** Writes the project file (the activity job's worker calls it); false when it failed. */
    virtual bool saveProject (const juce::File& file);

    // Undo and redo ---------------------------------------------------------------------------
    /** Records a snapshot of the current effect settings (nothing without a photo). */
    void pushUndoSnapshot() override;
    virtual void undo();
    virtual void redo();
    SxUndo& getUndo() noexcept { return undoStore; }

    // Effect categories, prototypes and randomising ---------------------------------------------
    virtual void registerEffectLayers() {}
    virtual void addEffectToCategory (Layer* prototype);
    virtual void addCategory (const juce::String& name, const juce::Image& icon);
    virtual juce::String getCurrentCategoryName() const;
    virtual juce::Image getCurrentCategoryIcon() const;
    virtual int getCurrentCategoryIndex() const noexcept { return currentCategoryIndex; }
    virtual EffectCategory getCurrentCategory() const;
    virtual std::vector<EffectCategory>& getCategories() noexcept { return categories; }
    virtual juce::StringArray getCategoryNames() const;
    virtual juce::Array<juce::Image> getCategoryIcons() const;
    virtual void selectCategoryByName (const juce::String& name, int effectIndex, bool renderNow);
    virtual void setCategory (int categoryIndex, int effectIndex, bool renderNow);
    virtual void restartPresetPreviews();
    virtual void effectSelected (int effectIndex);
    virtual int getRandomEffectIndex();
    virtual void randomizeCurrentEffect();
    virtual void randomizeAll();

    /** Makes the current category's effect at that index the stack's effect layer; with
        renderNow the stack asks for a preview render at once, otherwise the caller renders. */
    virtual void selectEffect (int effectIndex, bool renderNow);

    /** Stops the preset-preview worker, waiting for it; nothing while there is none. */
    virtual void stopPresetPreviews();

    /** The preset strip follows the current category (title and tab rows). */
    virtual void presetStripCategoryChanged (const juce::String& categoryName);

    /** Layers mode's randomise: a random preset of a random bundled group of the resource
        archive replaces the stack (one undo step, one render). Nothing without groups. */
    virtual void applyRandomBundledPreset();

    /** The preset folder browser shows the folder of that name (only with preset categories). */
    virtual void selectPresetFolderTab (const juce::String& /*folderName*/) {}

    /** The layers panel rebuilds its rows and scrolls to the selected one; nothing without a panel. */
    virtual void layersPanelRebuilt();

    /** The layers panel enables its add-layer button against the layer limit; nothing without a panel. */
    virtual void layersPanelLimitChanged();

    static constexpr int presetPreviewTimerId = 3005;
    static constexpr int pendingPresetFileTimerId = 300;
    static constexpr int pendingEffectSelectionTimerId = 302;

    /** Makes the tool current (null: none); the current tool or one the layer refuses is ignored. */
    void selectTool (SxTool* tool) override;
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
    /** Repaints the whole document view. */
    void repaintDocument() override;
    void layerChanged() override { pushUndoSnapshot(); }

    // What the widget kit asks of the main component ------------------------------------------
    /** Stores the beep flag, makes the component modal (no focus, no callback, not deleted when
        the state ends) and disables the main controls. */
    void enterModalComponent (juce::Component* component, bool beepOnRefusedClick) override;

    /** Ends the component's modal state with 1; while another component is still modal the beep
        flag is cleared, otherwise it is set and the main controls come back. */
    void exitModalComponent (juce::Component* component) override;

    bool getBeepOnRefusedClick() const override { return beepEnabled; }
    juce::Component* getEffectControlComponent() override;
    juce::PropertiesFile* getUserSettings() override;
    juce::Component& getAppComponent() override { return *this; }

    // Kit callbacks --------------------------------------------------------------------------
    void controlChanged (juce::Component* control) override;
    void buttonClicked (juce::Button* button) override { controlChanged (button); }
    void segmentChanged (int, SxScrollingSegmentController*) override {}
    void timerCallback (int timerId) override;

    /** The names of the controls that enabling and disabling switch, in order. */
    static const juce::StringArray& mainControlNames();

protected:
    /** Keeps a registered effect prototype alive as long as the main component and registers
        it with the layer registry; answers it. */
    Layer* keepEffectPrototype (std::unique_ptr<Layer> prototype);

    /** Whether the user asked for renders by hand only ("manualRedraw"). */
    virtual bool isManualRedrawSet() const;

    int currentVersionNumber = 0;
    int lastVersionNumber = 0;

private:
    void setMainControlsEnabled (bool enabled, bool keepPhotoButton);

    const ProductCapabilities capabilities;

    std::unique_ptr<LayerManager> layerManager;
    OwnedImage sourceImage;
    OwnedImage workingImage;
    OwnedAlphaImage hostMask;
    OwnedAlphaImage workingHostMask;

    // Render control, document view, undo and categories -------------------------------------
    void restoreSnapshot (const SxPropertySet& snapshot);
    void categoryChanged (int effectIndex, bool renderNow);

    /** A random effect of the current category, every layer randomised, rendered (timer 301). */
    void randomizeWithRandomEffect();

    /** The first effect of the category, unless a render is running (timer 302). */
    void selectFirstEffectWhenIdle();

    void writeSetting (const juce::String& key, const juce::var& value);
    int readIntSetting (const juce::String& key, int fallback);

    std::unique_ptr<GenericAppDocument> documentView;
    std::unique_ptr<SxActivityContainer> activityOverlay;
    SxImageRgbaBytes* renderResult = nullptr;
    OwnedImage fullResolutionResult;
    double renderStopwatchStart = 0.0;
    bool renderOwed = false;
    bool fullResolutionRendering = false;
    bool firstRenderCompleted = false;
    bool firstPictureShown = false;
    std::vector<std::function<void()>> firstPictureCallbacks;
    std::function<void (const juce::String&)> renderLogSink;
    std::unique_ptr<juce::Thread> grainPrefetch;
    void firstPictureWasPainted();
    SxUndo undoStore;
    std::vector<EffectCategory> categories;
    int currentCategoryIndex = 0;
    std::vector<std::unique_ptr<Layer>> ownedPrototypes;
    // Outside layers mode the stack shows one of these, made from the prototypes above.
    EffectLayerPool effectLayers;

    /** Shows the prototype's working layer in place of the stack's effect layer, which goes
        back to the pool; null when that working layer is in the stack already. */
    Layer* showWorkingLayerOf (const Layer& prototype);
    friend class RenderPreviewCompleteMessage;
    friend class RenderHiResActivityThread;
    void previewRenderFinished();
    void finishRunningPreview();
    void shutDownRenderControl();
    juce::Component::SafePointer<SxTool> currentTool;
    HostKind hostKind = HostKind::standalone;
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

    // Photo open, save and print ---------------------------------------------------------------
public:
    /** Runs the open panel and loads the chosen photo. */
    virtual void getPhoto();

    /** False in a plug-in host kind or for no paths; true when any path names a photo. */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;

    /** Loads the first dropped path that names a photo. */
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Decodes the photo and makes it the one being edited. A file that cannot be decoded
        (or is too large) changes nothing and is reported in an alert; false then.
    */
    virtual bool loadImageFile (const juce::File& file, bool fitAfterLoad);

    /** Builds the working copy of the source and resets the stack and undo for it. */
    void setupLoadedImage (bool reset) override;
    virtual void resetLayersToDefaults();

    /** Renders the picture at full size, offers the save panel and writes the chosen file in
        the background.
    */
    virtual void savePhoto();
    virtual void willSavePhoto() {}

    /** Renders the picture at full size and prints it on one page. */
    virtual void print();

    /** Waits for saves that are still writing; quitting calls it. */
    void waitForPendingSaves();
    int getPendingPhotoWriteCount() const;

    const juce::File& getCurrentFile() const noexcept { return currentFile; }
    const platform::ExifDictionary& getExifDictionary() const noexcept { return exifDictionary; }
    float getDpiWidth() const noexcept { return dpiWidth; }
    float getDpiHeight() const noexcept { return dpiHeight; }
    SxImageRgbaBytes* getCropSource() const noexcept { return cropSource.get(); }
    bool isFirstLoadDone() const noexcept { return firstLoadDone; }

    /** Plug-in host mode: the host's selection mask at full size (takes one reference; null
        clears it) and its copy at the working size, made by setupLoadedImage.
    */
    void setHostMask (SxImageAlphaByte* mask) noexcept { hostMask.reset (mask); }
    SxImageAlphaByte* getHostMask() const noexcept { return hostMask.get(); }
    SxImageAlphaByte* getWorkingHostMask() const noexcept { return workingHostMask.get(); }

    /** How many saves a load counts before the advertisement shows ("currentSaveCount_v2"). */
    static constexpr int savesBeforeAdvertisement = 6;

    /** The alert text of the last load or save that failed; empty after a success. */
    const juce::String& getLastPhotoError() const noexcept { return lastPhotoError; }

    static constexpr const char* swapFileName = "origBeforeEdit.tmp";

    /** Whether the loaded photo's swap file is still to be written: a load writes it once the
        first picture is shown, so that the full-size write keeps off the way to it. */
    bool isSwapFilePending() const noexcept { return swapFilePending; }

    /** Writes the loaded photo's swap file now if it is still to be written (before anything reads it). */
    void writePendingSwapFile();

protected:
    // The steps of a load that other parts of the main component carry out: the preset
    // previews stop, the crop forgets its rectangle, undo starts again, the document view
    // shows the new picture fitted, and the first effect is chosen when the stack has none.
    virtual void stopPresetPreviewsForLoad() { stopPresetPreviews(); }
    /** Shown at the end of a load once the user has saved often enough. */
    virtual void showAdvertisement();
    /** Layers mode: rebuilds the stack from the kept startup settings; false when there are none. */
    bool restoreStartupLayers();
    /** The layers panel rebuilds its rows after the stack was restored. */
    virtual void startupLayersRestored() { refreshLayersPanel(); }
    virtual void forgetCropForLoad();
    virtual void resetUndoForLoad();
    virtual void showLoadedImageInDocument (SxImageRgbaBytes* working);
    virtual void selectFirstEffectForLoad() { selectEffect (0, false); }

    /** The full-size picture for saving and printing (renderHiRes); none when it failed. */
    virtual OwnedImage renderFullSizeForOutput() { return renderHiRes(); }

    /** Shows an alert about a photo that could not be opened, saved or printed. */
    virtual void reportPhotoError (const juce::String& title, const juce::String& message);

    using SavePanelCompletion = std::function<void (int result, ImageSavePanelModel& model)>;

    /** Shows the save panel as a modal dialog over the window; the completion runs once. */
    virtual void runSavePanel (ImageSavePanelModel model, SavePanelCompletion completion);

    using PrintPanelCompletion = std::function<void (int result, const PrintRequest& request)>;

    /** Shows the print panel for a picture of this size; the completion runs once. */
    virtual void runPrintPanel (int width, int height, const juce::String& title, PrintPanelCompletion completion);

    /** Writes the confirmed picture in the background: flattened onto white for JPEG, with the
        photo's resolution and EXIF dictionary. */
    void writeSavedPhoto (const ImageSavePanelModel& model, const juce::File& file, SxImageRgbaBytes& picture);

private:
    /** Lets go of the photo being edited, its working copy and crop source, once nothing
        rendering still reads them. */
    void releasePhotoForLoad();
    void writeLoadSettings (const juce::File& file);

    /** Writes the swap file once no render runs (the first picture is on its way), else asks again. */
    void writeSwapFileWhenIdle();

    bool swapFilePending = false;
    static constexpr int swapFileTimerId = 8210;
    PhotoWriteQueue& getPhotoWrites();

    std::shared_ptr<PhotoWriteQueue> photoWrites;

    OwnedImage cropSource;
    juce::File currentFile;
    platform::ExifDictionary exifDictionary;
    float dpiWidth = 72.0f;
    float dpiHeight = 72.0f;
    bool firstLoadDone = false;
    juce::String lastPhotoError;

    // Start-up, interface, effect panel and quit ------------------------------------------------
public:
    /** Opens the settings file, creates the layer stack, registers the effects, creates the
        document view and installs the built-in presets that are missing. */
    virtual void initialise();

    /** After the window is on screen: opens the panels as they were left. */
    virtual void startAfterShow();

    /** While held, the background search for applications to send pictures to (programs run,
        icons decoded) does not start: the application holds it while a photo given at launch
        is decoded and rendered, which it would slow on a machine with few cores. */
    virtual void holdApplicationSearch (bool) {}

    /** Sets the quitting flag; standalone, deletes the swap file and answers true. */
    virtual bool quitRequested();

    /** The message loop has ended: stops the workers that still run. */
    virtual void shutdown();

    /** Runs an activity job (full-size render, project or preset save, Send-To picture) to
        its end. A quit asked for meanwhile waits and is carried out once the job has ended:
        ending the job's modal loop early would stop its worker by force. */
    bool runActivityJob (ThreadedActivityWindow& job);
    bool isActivityJobRunning() const noexcept { return activityJobsRunning > 0; }

private:
    int activityJobsRunning = 0;
    bool quitWaitingForJob = false;

    /** Timer 4001: tells the user the defaults were kept (not waited for). */
    void announceStartupSettings();

public:

    virtual void clearSupportFolder();

    /** Keeps the current effect settings as the defaults for the next photos
        ("startupLayerSettings"); reachable only with supportsStartupSettings. */
    void defineStartupSettings() override;
    static constexpr int startupSettingsTimerId = 4001;

    /** Loads the pending photo, randomises and saves it unattended (nothing sets the flag). */
    virtual void runAutomaticApply();
    virtual void installLayerModePresets (bool /*reinstall*/) {}
    virtual void rebuildDefaultPresets();
    virtual void applicationNotified() {}
    virtual void applicationResumed() {}

    /** Creates every permanent child: top bar, buttons, effect panel, preset strip's place,
        arrows, sub-tool bar, pan tool; places the document view between them. */
    virtual void buildInterface();
    virtual void setupTooltips() {}
    virtual void showTooltips();
    virtual void hideTooltips();
    juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }
    void paint (juce::Graphics& g) override;
    virtual void refresh();

    /** Shows the controls of the layer (none: empties the panel). */
    void layerSelected (Layer* layer) override;
    /** A new, prepared layer from the prototype, not yet in the stack. */
    virtual std::unique_ptr<Layer> createLayer (Layer* prototype);

    /** Puts the prototype's layer into the stack (a new one in layers mode, else the effect's
        working layer) and answers it. */
    virtual Layer* addLayer (Layer* prototype, bool renderNow);
    virtual void showOriginal (bool show);
    virtual void triggerControl (juce::Component* control) { controlChanged (control); }
    virtual void beginExclusiveMode (juce::Component* owner);
    virtual void endExclusiveMode();
    virtual void requestApplicationQuit();
    virtual void detectPhotosPluginFiles (const juce::StringArray& paths);
    virtual void openProject (const juce::File& file);
    virtual void showInfoPage();
    virtual void showProductsPage();
    virtual void showProductTips() {}
    virtual void showSecondaryTips() {}

    /** The about box "aboutBox": icon, product name, maker and version, centred over the
        document area; a click outside closes it. */
    virtual void showAboutBox();

    /** Opens the address with the desktop's opener; an empty address opens nothing. */
    virtual void openUrl (const juce::String& address);

    /** The maker's web host ("webHost" in the settings, else the build's; empty by default). */
    virtual juce::String getWebHost() const;
    static constexpr const char* productsPagePath = "/products.html";

    /** Opens a page of the maker's web host; nothing without a host. */
    void openWebPage (const juce::String& path);

    /** The maker's support address ("supportAddress" in the settings; empty by default, and then
        no mail opens). */
    virtual juce::String getSupportAddress() const;

    juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }

    // Menus inside the window and the commands behind them
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int menuIndex, const juce::String& menuName) override;
    void menuItemSelected (int, int) override {}
    /** Where the keyboard focus belongs when nothing else holds it: the picture's view, or this
        component before there is one. The keyboard commands listen on this component. */
    juce::Component* getKeyboardHome();

    /** A menu of the bar closed: the window takes its keyboard focus back. */
    void menuBarActivated (bool isActive) override;
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID command, juce::ApplicationCommandInfo& info) override;
    bool perform (const InvocationInfo& info) override;
    static constexpr juce::CommandID aboutCommand = 0x4008;
    static constexpr juce::CommandID hidePanelsCommand = 0x3005;

    /** Registers every command of the table and the standard ones the menus show, and listens
        to their keys. */
    void registerCommands();

    /** Tab and "Hide Panels": closes whichever of the preset strip and the control panel is
        open, or opens both when both are closed. */
    virtual void togglePanels();
    virtual void selectAll();
    virtual void revealPresetFolder();
    virtual void resetStartupSettings();
    bool keyPressed (const juce::KeyPress& key) override;

    // Projects: reachable only with supportsProjects.
    virtual void showOpenProjectDialog() {}
    virtual void showSaveProjectDialog() {}
    virtual void newProject() {}

    /** The desktop's opener for addresses and folders (xdg-open); tests replace it. */
    void setOpenWithSystem (std::function<void (const juce::String&)> opener) { openWithSystem = std::move (opener); }
    SxTool* getPanTool() override { return panTool; }
    juce::Component& getMainWindow() override;

    /** The component with this name or ID among the main component's children; none when absent. */
    juce::Component* findControl (const juce::String& nameOrId) const;

    bool isUsingImageLocation() const noexcept { return useImageLocation; }

    // Preferences ------------------------------------------------------------------------------
    /** Opens the preferences panel "preferenceDialog" (one at a time), sliding down, modal. */
    virtual void showPreferences();

    /** Slides the panel up; timer 601 ends its modal state and deletes it. */
    virtual void closePreferences();
    SxPreferenceComponent* getPreferencePanel() const noexcept { return preferencePanel.getComponent(); }

    /** The save panel's starting place, kept in "useImageLocation" too. */
    void setUseImageLocation (bool useImage);
    static constexpr int closePreferencesTimerId = 601;
    EaseComponentAnimator& getGeneralAnimator() noexcept { return generalAnimator; }
    int getLastNotifyValue() const noexcept { return lastNotifyValue; }

    static constexpr int afterShowTimerId = 1000;
    static constexpr int hidePanelTimerId = 100;
    static constexpr int showPanelTimerId = 101;
    static constexpr int documentFocusTimerId = 9000;
    static constexpr int fitAfterLoadTimerId = 8200;

    SxLabel* getEffectNameLabel() const noexcept { return effectNameLabel; }
    SxMainTabController* getControlPageHolder() const noexcept { return controlPageHolder; }
    juce::Component* getSubToolBar() const noexcept { return subToolBar; }
    juce::Component* getSubToolHolder() const noexcept { return subToolHolder; }

private:
    /** The main controls the interface build makes: the top bar's buttons and the panels. */
    juce::Component* topBar = nullptr;
    juce::Component* presetStrip = nullptr;
    juce::Component* effectControlPanel = nullptr;
    SxLabel* effectNameLabel = nullptr;
    SxTabSegmentController* pageTabStrip = nullptr;
    SxMainTabController* controlPageHolder = nullptr;
    juce::Component* subToolBar = nullptr;
    juce::Component* subToolHolder = nullptr;
    SxTool* panTool = nullptr;
    std::function<void (const juce::String&)> openWithSystem;
    juce::File automaticApplyFile;

public:

    /** Whether the effect panel is moving in or out now. */
    bool isPanelSliding() const;

    /** "arrowRightButton" and "leftArrowButton": the control panel slides out or in (a click
        while it moves is ignored). */
    virtual void hideEffectPanel();
    virtual void showEffectPanel();

    /** "cropButton": the crop dialog over the unedited photo. */
    virtual void showCropDialog() { openCrop(); }

    /** Whether controlChanged acts on a control of this name. */
    static bool handlesControlName (const juce::String& name);

    /** "Cancel" on the "Quit or Apply?" alert: the quit request is taken back. */
    void cancelQuit() noexcept { quitting = false; }

    static constexpr int randomEffectTimerId = 301;
    static constexpr int namingDialogPlacementTimerId = 400;
    static constexpr int savePhotoLaterTimerId = 3000;

protected:
    void slideEffectPanel (bool show);
    void placeToolRow (Layer* layer, bool moveSubToolBar);

    /** Closes the effect's controls and deletes the children the interface build made. */
    void closeInterface();

private:
    std::unique_ptr<SxMainLookAndFeel> mainLookAndFeel { std::make_unique<SxMainLookAndFeel>() };
    std::unique_ptr<platform::SettingsFile> settingsFile;
    juce::Component::SafePointer<juce::Component> pluginQuitAlert;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    juce::ApplicationCommandManager commandManager;
    std::vector<SxTool*> tools;
    juce::ComponentAnimator panelAnimator;
    EaseComponentAnimator generalAnimator;
    juce::Component::SafePointer<SxPreferenceComponent> preferencePanel;

    /** Timer 601: the slid-up panel ends its modal state and is deleted. */
    void finishClosingPreferences();

    /** Timers 100 and 101: the panel settles where its slide was going, the other arrow shows. */
    void finishEffectPanelSlide (bool shown);
    void focusDocumentView();
    void fitDocumentAfterLoad();

    // Tools on the picture: the spotlight tool for the effects' rows, the space-bar pan -------
public:
    std::unique_ptr<SxTool> createEllipseTool (SxEllipseToolCallback& effect) override;

    /** Holding the space bar (outside a text field) switches to the pan tool; releasing it goes
        back to the tool that was current, or stays on the pan tool when that tool is gone. */
    bool keyStateChanged (bool isKeyDown) override;
    bool isSpaceBarPanning() const noexcept { return spaceBarPanning; }

    void forgetCurrentTool (SxTool* tool) override;

private:
    bool spaceBarPanning = false;
    bool tabDown = false;
    juce::Component::SafePointer<SxTool> toolBeforeSpaceBar;

    // Crop: the panel over the unedited photo, and cutting the photo to its rectangle ------------
public:
    /** Opens the crop panel over the unedited photo of the last load, as a modal call-out from
        the crop button, and returns when it has closed. Nothing opens while a panel is open or
        when the unedited photo cannot be read. */
    virtual void openCrop();

    /** Cuts the unedited photo to the panel's rectangle, closes the panel and starts editing the
        cut photo as a newly loaded one. Without a cut of at least one pixel the photo stays. */
    virtual void applyCrop();

    /** The crop call-out closed: the unedited copy, the panel and the call-out go; the panel and
        the call-out only once the current message has been handled. */
    virtual void cropDismissed();

    CropController* getCropController() const noexcept { return cropController.get(); }
    SxCallOutBox* getCropCallOut() const noexcept { return cropCallOut.get(); }

    /** The last applied rectangle (fractions of the unedited photo) and aspect choice. */
    const PixelRegion& getStoredCrop() const noexcept { return storedCrop; }
    int getStoredCropAspect() const noexcept { return storedCropAspect; }

private:
    /** Runs the crop's paths for the crop button, the open panel's Apply and its call-out. */
    bool handleCropControl (juce::Component* control);

    // The call-out is declared first so that the panel inside it goes first.
    std::unique_ptr<SxCallOutBox> cropCallOut;
    std::unique_ptr<CropController> cropController;
    PixelRegion storedCrop = PixelRegion::unbounded();
    int storedCropAspect = 0;

    // The photo library's editing mode (host kind 8) and its ".photosData" sidecar -------------
public:
    /** Host kind 8 and the "Apply to Photo" button in place of the save button. */
    virtual void enterPhotosMode();

    /** The settings handed over in the sidecar, applied once after the first preview render
        (timer 304); tried again while a render is still busy. */
    virtual void applyPhotosSidecar();

    /** Writes the picture back over the handed-over photo (JPEG on white for a ".jpg" or ".jpeg"
        name, TIFF otherwise, with its resolution and EXIF), rewrites the sidecar and quits.
        Anything that fails is shown and the application stays open. */
    virtual void applyToPhotos();

    /** Ends the application after a successful apply. */
    virtual void quitAfterPhotosApply();

    /** Renders at full size and writes the picture over the photo being edited (JPEG on white
        for a ".jpg" or ".jpeg" name, TIFF otherwise, with its resolution and EXIF); a failure is
        shown and answered false. */
    bool writePictureInPlace();

    const juce::File& getPhotosSidecarFile() const noexcept { return photosSidecarFile; }
    bool isPhotosSidecarApplied() const noexcept { return photosSidecarApplied; }
    static constexpr int photosSidecarTimerId = 304;

private:
    juce::File photosSidecarFile;
    bool photosSidecarApplied = false;

    // Presets: save, apply and the preset-preview worker ----------------------------------------
public:
    /** The naming dialog "PresetSaveDialog" titled "Save Preset", kept as the current one. */
    virtual void showSavePresetDialog();

    /** The naming dialog "PresetLayersSaveDialog" titled "Save selected Layer(s) as Preset"
        (layers mode), kept as the current one. */
    void showSaveLayerPresetDialog() override;
    void nameEntered (const juce::String& text, SxNamingDialog* dialog) override;

    /** Asks "Replace Preset?"; true when the user agrees. */
    virtual bool confirmReplacePreset (const juce::String& name);

    /** Writes the current effect's settings with a thumbnail of the preview as a container. */
    virtual void savePreset (const juce::String& name, bool layerPreset);

    /** Applies a preset now (under 5,120,000 bytes) or 100 ms later through timer 300;
        nothing while a preview renders or without a photo. */
    void applyPresetFile (const juce::File& file) override;

    /** The deferred preset application (timer 300). */
    virtual void applyPendingPresetFile();

    /** A preset was deleted: the previews restart 1000 ms later. */
    void presetsChanged (const juce::File& deleted) override;

    /** The folder that presets are saved into: the current effect's preset folder. */
    virtual juce::File getCurrentPresetFolder() const;

    /** The file's XML property set; an empty set when the file is not XML. */
    static SxPropertySet loadPropertySetFromPlistFile (const juce::File& file);

    /** Starts the preset-preview worker over the current preset list (after stopping one). */
    virtual void startPresetPreviews();

    /** The rendered previews delivered so far, by preset file. */
    virtual void setRenderedPreview (const juce::File& presetFile, SxImageRgbaBytes& picture);
    void setRenderedPreviewSink (std::function<void (const juce::File&, SxImageRgbaBytes&)> sink) { renderedPreviewSink = std::move (sink); }

    /** The preset files the preview worker renders, in display order. */
    virtual juce::Array<juce::File> getSortedPresetFiles() const;

    /** Preset files whose preview needs no new render. */
    virtual juce::Array<juce::File> getCachedPreviewFiles() const;

    /** Drops the rendered preview kept for that preset (it was saved again). */
    virtual void forgetRenderedPreview (const juce::File& presetFile);

    RenderPresetImagePreviewsThread* getPresetPreviewWorker() const noexcept { return presetPreviewWorker.get(); }
    const juce::File& getPendingPresetFile() const noexcept { return pendingPresetFile; }
    SxNamingDialog* getCurrentNamingDialog() const noexcept { return currentNamingDialog.getComponent(); }

    static constexpr int presetStripRebuildTimerId = 500;
    static constexpr int reopenPresetDialogTimerId = 512;
    static constexpr int reopenLayerPresetDialogTimerId = 513;
    static constexpr juce::int64 immediatePresetBytesLimit = 5000 * 1024;

    /** Makes the preset strip (the bottom panel), built and parked below the bottom edge. */
    virtual juce::Component* createPresetStrip();
    PresetManager* getPresetManager() const noexcept { return presetManager.getComponent(); }

    /** The strip follows the effect now shown. */
    virtual void presetStripEffectSelected (const juce::String& effectTypeName);
    virtual void clearRenderedPresetPreviews();

private:
    std::function<void (const juce::File&, SxImageRgbaBytes&)> renderedPreviewSink;

    /** Timer 3005: the previews start once a photo is shown, the controls are enabled and the
        renderer is idle; until then the timer is started again. */
    void startPresetPreviewsWhenReady();
    void rebuildPresetStrip();
    void placeNamingDialog();
    void applyPresetSettings (const SxPropertySet& settings);

    /** Layers mode's deferred application: a layer preset (".prel", or one in "Layer_Presets")
        is added on top, refused with the "Too Many Layers" alert past the layer limit; any other
        preset replaces the stack. One undo step and one render when something was applied. */
    void applyPendingLayersPreset();
    void closeEffectLayerControls();

    /** After the stack took new layers: the panel shows them and the selected layer's controls. */
    void showLoadedLayers();

    juce::File pendingPresetFile;
    juce::Component::SafePointer<SxNamingDialog> currentNamingDialog;
    std::unique_ptr<RenderPresetImagePreviewsThread> presetPreviewWorker;
    juce::Component::SafePointer<PresetManager> presetManager;

    // The layers panel (layers mode only) ----------------------------------------------------
public:
    /** Builds the layers panel over the upper half of the effect panel and its rows; the effect
        controls move to the lower half. */
    virtual void createLayersPanel();
    LayerController* getLayersPanel() const noexcept;

    /** The panel rebuilds its rows from the stack and shows the selected one. */
    virtual void refreshLayersPanel();

    std::unique_ptr<Layer> createLayerFromPrototype (Layer* prototype) override;
    void fillAddLayerMenu (SxPopoverComboBox& box) override;
    void addLayerFromMenu (SxPopoverComboBox& box, int index) override { addLayerFromCategory (box, index); }

    /** Makes a layer of the first category's effect at that index and adds it above the
        selected layer (a row of the panel when there is one); it renders at once. */
    virtual void addLayerFromCategory (SxPopoverComboBox& box, int index);

private:
    juce::Component::SafePointer<juce::Component> layersPanel;

    // Projects: open and save ---------------------------------------------------------------
public:
    /** "ORIG_IMAGE" becomes the source photo, the resolutions (72 when missing) the DPI. */
    virtual void readDocumentProperties (const SxPropertySet& set);

    /** Adds the source photo and its resolution to the set; false without a photo to keep. */
    virtual bool writeDocumentProperties (SxPropertySet& set);

    virtual void projectWillOpen() {}

    /** Saves the project in place when "ImagePath" is one, else asks where; afterwards, with
        the flag, opens the file left in "NeedsToLoadImagePath". */
    virtual void showSaveProjectDialog (bool openPendingAfter);

    /** The colour history's share of a project: its colours written into the project's set,
        and read back from it (replacing the history and its file) when the project opens. */
    virtual void writeColorHistory (SxPropertySet& set) { writeToPropertySet (set); }
    virtual void readColorHistory (const SxPropertySet& set) { readFromPropertySet (set); }

protected:
    /** "Save Image?" with Yes (1), No (2) and Cancel (0). */
    virtual int askToSaveChanges();

    /** The save panel for a project; a default file when cancelled. */
    virtual juce::File chooseProjectSaveFile();

    /** Runs the project save on its activity job. */
    virtual void runProjectSave (const juce::File& file);

private:
    void makeWorkingHostMask();
    void markProjectSaved();

    // Plug-in host exchange ------------------------------------------------------------------
public:
    /** Start-up of the exchange (only with detectsHostFromParentProcess): the host named by
        the command line, the exchange paths, and the header check that ends the process with
        exit code 174 when the host's files cannot be opened. */
    virtual void startHostExchange (const juce::String& commandLine);
    virtual void detectHost (const juce::String& commandLine);
    virtual void setupExchangePaths();
    virtual void readHostHeader();

    /** After the window is shown: the header read and the host's category, then timer 8300. */
    virtual void startHostExchangeAfterShow();

    /** Timer 8300: the full read of the Img file. */
    virtual void reloadHostImage();

    /** Reads the Img file (or only its header) and, in full, takes its picture for editing;
        false when the file cannot be opened or read. */
    virtual bool readHostImageFile (const juce::String& path, bool headerOnly);
    virtual void hostProfileToSRGB (OwnedImage& image);
    virtual void sRGBToHostProfile (OwnedImage& image);
    virtual void applyHostActionData();

    /** Packs the finished full-size picture in the host's layout. */
    virtual void writeResultToHostBuffer (OwnedImage& result);
    virtual void compositeWithHostMask (SxImageRgbaBytes& result, const SxImageRgbaBytes& source,
                                        const SxImageAlphaByte& mask);

    /** Renders at full size, writes the picture back to the host and quits (kinds 2, 9, 10). */
    virtual void writeBackToHost();

    /** Kinds 3 and 4: the picture is written over the handed-over photo and the run ends; when
        the write fails it is shown and the program stays open. */
    virtual void writeBackInPlace();

    /** The Img, Flag, Data and ActionData paths (empty until set up). */
    juce::StringArray getExchangePaths() const { return { imgPath, flagPath, dataPath, actionDataPath }; }
    void setExchangeBaseFolder (const juce::String& base);
    const juce::String& getHostCategoryName() const noexcept { return hostCategoryName; }
    int getActionDataLength() const noexcept { return actionDataLength; }
    const juce::MemoryBlock& getPackedResult() const noexcept { return packedResult; }
    bool usesExchangeFiles() const { return isAnyHostOf ({ HostKind::photoshop, HostKind::paintShop, HostKind::affinityPhoto }); }

    static constexpr int reloadHostImageTimerId = 8300;

protected:
    /** Ends the process at once: nothing is open yet that could be saved. */
    virtual void exitProcess (int code);
    virtual int getProcessArgumentCount() const;
    virtual juce::String getActionDataXml();

    /** A write-back ends the run. */
    virtual void endHostRun() { juce::JUCEApplicationBase::quit(); }

private:
    void exitUnlessImgOpens();

    juce::String imgPath, flagPath, dataPath, actionDataPath;
    juce::String hostCategoryName;
    int actionDataLength = 0;
    hostExchange::HostPictureRecord hostRecord;
    juce::MemoryBlock hostProfile;
    juce::MemoryBlock packedResult;
    /** Re-applying a host's settings renders once, at full size, and ends the run. */
    bool fullSizeRenderEndsRun = false;

    // In-app notifications and the newsletter sign-up ---------------------------------------
public:
    /** The maker's web service as "https://host[:port]": the setting "webHost", empty by
        default, so nothing is ever requested or sent. */
    virtual juce::String getWebServiceOrigin();
    HttpFetcher& getWebFetcher();
    SxAdvertisementClass* getAdvertisement() const;
    /** The newsletter sheet, slid down from the top edge. */
    virtual SxEmailSignupDialog* showNewsletterSignup();
    /** Why the last sign-up failed; empty while none did. */
    const juce::String& getLastNewsletterError() const noexcept { return lastNewsletterError; }
    void clearLastNewsletterError() { lastNewsletterError = {}; }

private:
    /** Every web request goes through this; null means the system's (libcurl). */
    HttpFetcher* webFetcher = nullptr;
    juce::String lastNewsletterError;
    std::unique_ptr<SubmitEmailThread> newsletterSubmission;
    std::unique_ptr<SxAdvertisementCallback> advertisementOwner;
    // A child like the others, deleted with them (its fetch thread ends first).
    juce::Component::SafePointer<SxAdvertisementClass> advertisement;

    // Interface variants of other products: manual render, host "Apply", the centred tool bar
    // and the layers mode's split control panel ------------------------------------------------
public:
    /** The padlock "renderingModeCheckbox" and the hidden "renderButton" beside the save button. */
    virtual void addManualRenderControls();

    /** "Apply to Photo" in place of the save button, its corner and tooltip naming the host. */
    virtual void addHostApplyButton();

    /** The centre group around the middle of the window and the tool strip under the top bar. */
    virtual void placeCentredToolBar();

    /** The tool strip shows the main component's tools and the current layer's; with the flag
        the sub-tool bar comes out from under the top bar first. */
    virtual void rebuildToolStrip (bool showSubToolBar);
    SxToolTabController* getToolStrip() const noexcept;
    std::vector<SxTool*> getGeneralTools() override { return tools; }

    /** Layers mode: the layers panel over the effect controls, a splitter between them. */
    virtual void buildLayersModePanel (juce::Component& panel);

    /** Lays the layers panel, the splitter and the controls out one above the other in the
        effect panel by the splitter's layout; with the flag the shares are kept in the settings
        ("layerSplitterBarSize", "controlSplitterBarSize"). Nothing outside layers mode. */
    void layOutLayersSplit (bool storeShares);

    /** The splitter moved or the window changed size. */
    void resized() override;

    juce::StretchableLayoutManager& getLayersSplitLayout() noexcept { return layersSplitLayout; }
    juce::StretchableLayoutResizerBar* getLayersSplitter() const noexcept { return layersSplitter.getComponent(); }
    juce::Component* getLayersControlArea() const noexcept { return layersControlArea.getComponent(); }

protected:
    /** The bar between the layers panel and the controls; it lays the main component out again
        while it is dragged. */
    virtual juce::StretchableLayoutResizerBar* createLayersSplitter();

private:
    juce::Component::SafePointer<SxToolTabController> toolStrip;
    juce::StretchableLayoutManager layersSplitLayout;
    juce::Component::SafePointer<juce::StretchableLayoutResizerBar> layersSplitter;
    juce::Component::SafePointer<juce::Component> layersControlArea;
    std::unique_ptr<juce::ComponentListener> effectPanelWatcher;
};
