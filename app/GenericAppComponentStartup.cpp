// The main component at its two ends: start-up (settings file, layer stack, effects, document
// view, built-in presets), the work after the window is shown, and quitting.

#include "app/GenericAppComponent.h"

#include "app/GenericApplication.h"
#include "foundation/SxPropertySet.h"
#include "layers/Layer.h"
#include "layers/LayerStateOptions.h"
#include "uikit/SxAlertComponent.h"
#include "uikit/ThreadedActivityWindow.h"
#include "uikit/SxMainTabController.h"

namespace
{
/** The product's settings file in its support folder ("<product>.plist"), written three seconds
    after the last change. */
std::unique_ptr<platform::SettingsFile> openSettingsFile (const ProductServices& product)
{
    const auto file = product.getApplicationSupportFolder().getChildFile (product.getProductName() + ".plist");
    return std::make_unique<platform::SettingsFile> (file, 3000);
}
} // namespace

// Null until initialise() has opened the file, so callers test the result before using it.
juce::PropertiesFile* GenericAppComponent::getUserSettings()
{
    return settingsFile.get();
}

// The settings file is opened first because later steps read it. The document view must exist
// before the current tool is handed to it, and the version checks come last, using the number read
// near the top.
void GenericAppComponent::initialise()
{
    // Plug-in host detection is switched off on this platform (no parent-process bundles).
    settingsFile = openSettingsFile (*this);
    useImageLocation = settingsFile->getBoolValue ("useImageLocation", true);

    // The old number must be read before the current one overwrites it; otherwise the checks below
    // would see no upgrade. A missing entry reads as 0, which makes a first run count as older
    // than any positive version.
    lastVersionNumber = settingsFile->getIntValue ("lastVersionNumber", 0);
    settingsFile->setValue ("lastVersionNumber", currentVersionNumber);

    registerCommands();

    // The constructor could not ask the product: layered stacks make their own layer objects.
    layerManager->setLayerSource (isLayersMode() ? nullptr : &effectLayers);
    registerEffectLayers();
    createDocumentView();
    loadColorHistory();
    if (auto* document = getDocument())
        document->setCurrentTool (currentTool);

    if (auto* app = GenericApplication::getInstance())
        startHostExchange (app->getKeptCommandLine());

    // -1 switches the reset off. With a reset version of 20, a last run of 15 clears the folder
    // and a last run of 20 does not.
    if (getSupportFolderResetVersion() != -1 && lastVersionNumber < getSupportFolderResetVersion())
        clearSupportFolder();

    // With a reinstall version of 30 and a current version of 31, a last run of 25 counts as
    // upgraded, while a last run of 30 does not. The final test also keeps out a run of the same
    // or a lower version.
    const bool upgraded = getPresetReinstallVersion() != -1 && lastVersionNumber < getPresetReinstallVersion()
                          && currentVersionNumber > lastVersionNumber;
    if (isLayersMode())
    {
        installLayerModePresets (upgraded);
    }
    else
    {
        for (auto& category : categories)
            for (auto* effect : category.effects)
                if (! effect->hasEffectPresets() || upgraded)
                    effect->installEmbeddedPresets();
    }
}

// Unlike start-up, this installs the presets of each effect whether or not it has some already,
// then rebuilds the preset strip so that it shows them.
void GenericAppComponent::rebuildDefaultPresets()
{
    for (auto& category : categories)
        for (auto* effect : category.effects)
            effect->installEmbeddedPresets();
    if (presetManager != nullptr)
        presetManager->buildInterface();
}

void GenericAppComponent::defineStartupSettings()
{
    stopPresetPreviews();

    SxPropertySet set;
    const LayerStateOptions plain {};
    if (isLayersMode())
        layerManager->saveLayers (set, plain);
    else if (auto* effect = layerManager->getFirstEffectLayer())
        effect->saveState (set, plain);

    if (auto xml = set.createXml(); xml != nullptr && settingsFile != nullptr)
    {
        juce::XmlElement::TextFormat format;
        format.customEncoding = "UTF-8";
        format.lineWrapLength = 60;
        settingsFile->setValue ("startupLayerSettings", xml->toString (format));
        // Writes at once instead of waiting for the file's three-second delay.
        settingsFile->saveIfNeeded();
    }
    startTimer (startupSettingsTimerId, 200);
}

void GenericAppComponent::announceStartupSettings()
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, "Default Settings",
                                            "Your current layers and effects have been saved as a default setting. "
                                            "The next time you open an image these settings will be applied automatically");
}

void GenericAppComponent::runAutomaticApply()
{
    previewRenderSuppressed = true;
    loadImageFile (automaticApplyFile, false);
    previewRenderSuppressed = true;

    if (! isLayersMode())
    {
        setupLoadedImage (false);
        refresh();
        randomizeAll();
    }
    savePhoto();
}

// Works in two passes: files at every depth, then the folders directly below, with all they still
// hold. Hidden files at the top level stay. The settings file lives in this folder too, but the
// settings already loaded in memory are not touched here.
void GenericAppComponent::clearSupportFolder()
{
    const auto folder = getApplicationSupportFolder();
    for (const auto& file : folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true))
        file.deleteFile();
    for (const auto& sub : folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, false))
        sub.deleteRecursively();
}

void GenericAppComponent::startAfterShow()
{
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();
    if (auto* window = getParentComponent())
        window->toFront (true);

    // Without a settings file both count as open, the same as the defaults for missing entries.
    const bool presetsOpen = settingsFile == nullptr || settingsFile->getBoolValue ("PresetManagerOpened", true);
    const bool panelOpen = settingsFile == nullptr || settingsFile->getBoolValue ("effectControlComponentOpened", true);
    if (presetsOpen && presetManager != nullptr)
        presetManager->openStrip();

    // An x at or beyond this component's width means that the panel is parked off the right edge.
    // Pressing the arrow button from code then brings it in by the same route as a click.
    if (effectControlPanel != nullptr && effectControlPanel->getX() >= getWidth() && panelOpen)
        if (auto* arrow = findControl ("leftArrowButton"))
            triggerControl (arrow);

    if (automaticApply)
    {
        runAutomaticApply();
        // This only asks the message loop to end, so the lines below still run.
        juce::JUCEApplicationBase::quit();
    }

    startHostExchangeAfterShow();

    if (settingsFile != nullptr)
        lastNotifyValue = settingsFile->getIntValue ("lastNotifyValue", 0);
}

// Returns true only when the application may close now. A running job postpones the quit, and a
// plug-in host gets a question instead; the swap file is deleted only on the path that really
// quits.
bool GenericAppComponent::quitRequested()
{
    quitting = true;

    if (activityJobsRunning > 0)
    {
        // Remembered for runActivityJob(), which asks to quit again when the last job has ended.
        quitWaitingForJob = true;
        return false;
    }

    if (isPluginHost())
    {
        auto* alert = new SxPluginAlertComponent ("pluginQuitAlert", "Quit or Apply?",
                                                  "Plugin is active, would you like to Quit or Apply?", this);
        pluginQuitAlert = alert;
        return false;
    }

    // The timer stops before the file is deleted, so no later tick can act on a file that is gone.
    stopTimer (swapFileTimerId);
    swapFilePending = false;
    getApplicationSupportFolder().getChildFile (swapFileName).deleteFile();
    return true;
}

void GenericAppComponent::shutdown()
{
    stopPresetPreviews();

    // A full-size render or a save still writing uses the pictures and the stack: wait for it.
    waitForPendingSaves();
    // Comes after the wait, so settings changed while the saves finish are written as well.
    if (settingsFile != nullptr)
        settingsFile->saveIfNeeded();
}

// Jobs are counted, not flagged, because one may start inside another. With two running, the end
// of the inner one takes the count from 2 to 1 and a waiting quit stays put; the outer one takes
// it to 0 and lets the quit go ahead.
bool GenericAppComponent::runActivityJob (ThreadedActivityWindow& job)
{
    ++activityJobsRunning;
    const bool finished = job.runThread (juce::Thread::Priority::normal);
    --activityJobsRunning;

    if (activityJobsRunning == 0 && quitWaitingForJob)
    {
        // Asked again from the message loop, once whoever ran the job has unwound.
        quitWaitingForJob = false;
        // The component may be deleted before the message arrives, in which case the call does
        // nothing.
        juce::Component::SafePointer<GenericAppComponent> self (this);
        juce::MessageManager::callAsync ([self]
        {
            if (self != nullptr)
                self->requestApplicationQuit();
        });
    }
    return finished;
}

void GenericAppComponent::requestApplicationQuit()
{
    if (auto* app = GenericApplication::getInstance())
        app->systemRequestedQuit();
}

juce::Component& GenericAppComponent::getMainWindow()
{
    if (auto* top = getTopLevelComponent())
        return *top;
    return *this;
}

// Takes the interface down from the inside out: pages and layer controls first, then what needs
// deleting by hand, then the remaining children. Changing this order risks deleting something
// twice or using it after it has gone.
void GenericAppComponent::closeInterface()
{
    if (controlPageHolder != nullptr)
        controlPageHolder->clearPages();
    // Starts at 1, as restoreSnapshot() does, so the layer at index 0 is passed over.
    for (int i = 1; i < layerManager->getNumLayers(); ++i)
        if (auto* layer = layerManager->getLayer (i))
            layer->closeControls();
    effectLayers.forEachLayer ([] (Layer& effect) { effect.closeControls(); });

    // The safe pointer is already null if the alert has been deleted since it was shown.
    if (pluginQuitAlert != nullptr)
        delete pluginQuitAlert.getComponent();

    // The sub-tool holder is a plain component: its tool row is deleted by hand.
    if (subToolHolder != nullptr)
        subToolHolder->deleteAllChildren();

    // The document view is owned apart; every other child was made for this component.
    if (auto* document = getDocument())
        removeChildComponent (document);
    stopPresetPreviews();

    // The centred tool bar's strip only shows the pan tool: it is ours to delete.
    if (panTool != nullptr && panTool->getParentComponent() != this)
        delete panTool;
    deleteAllChildren();
    tools.clear();
    panTool = nullptr;
    tooltipWindow.reset();
    setLookAndFeel (nullptr);
}
