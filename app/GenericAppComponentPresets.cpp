// Presets on the main component's side: the save dialog and the save, the application of a
// preset file in every form the readers accept, and the preset-preview worker's start and stop.

#include "app/GenericAppComponent.h"
#include "app/PresetManagerCategory.h"

#include "files/PresetContainer.h"
#include "files/PresetFileOrder.h"
#include "files/RenderPresetImagePreviewsThread.h"
#include "app/RenderHiResActivityThread.h"
#include "foundation/Random.h"
#include "foundation/ResourceArchive.h"
#include "platform/OutsideXml.h"
#include "layers/Layer.h"
#include "uikit/SxAlertComponent.h"
#include "uikit/SxComponent.h"

namespace
{
// Callers use this to tell a preset that was read but holds no settings from one worth applying: a
// count of 0 leaves the effect or stack as it is.
int settingsCount (const SxPropertySet& set)
{
    return set.getAllProperties().size();
}
} // namespace

void GenericAppComponent::showSavePresetDialog()
{
    // The first argument becomes the dialog's name, and nameEntered compares that name to choose
    // between an ordinary and a layer preset. Changing the string here means changing it there
    // too.
    currentNamingDialog = new SxNamingDialog ("PresetSaveDialog", this, "Save Preset");
}

void GenericAppComponent::showSaveLayerPresetDialog()
{
    currentNamingDialog = new SxNamingDialog ("PresetLayersSaveDialog", this, "Save selected Layer(s) as Preset");
}

// Blocks in a modal box until the user answers and returns true for OK. The caller must not write
// anything before that answer.
bool GenericAppComponent::confirmReplacePreset (const juce::String& name)
{
    // The document may be showing a tool's own cursor, so the plain arrow is set while the
    // question is up; the current tool is notified afterwards, whatever the answer.
    if (auto* document = getDocument())
        document->setMouseCursor (juce::MouseCursor::NormalCursor);

    const bool replace = juce::AlertWindow::showOkCancelBox (
        juce::MessageBoxIconType::QuestionIcon, "Replace Preset?",
        "You already have a preset named \"" + name + "\". Would you like to replace it?", {}, {}, this);

    if (currentTool != nullptr)
        currentTool->documentViewChanged();
    return replace;
}

// Receives the name from either naming dialog. It settles a clash of names first, then saves
// directly or, in layers mode, through a worker job.
void GenericAppComponent::nameEntered (const juce::String& text, SxNamingDialog* dialog)
{
    // A late call from a dialog that is no longer the current one is ignored, as is an empty name,
    // which would give a file called just ".pre".
    if (dialog == nullptr || dialog != currentNamingDialog.getComponent() || text.isEmpty())
        return;

    const bool layerPreset = dialog->getName() == "PresetLayersSaveDialog";
    const auto folder = getCurrentPresetFolder();
    auto target = folder.getChildFile (text + ".pre");
    // Both extensions count as a clash, because savePreset deletes the file of the other kind.
    // Saving a layer preset "Glow" while Glow.pre exists therefore asks first; after OK, Glow.prel
    // is written and Glow.pre removed.
    if (! target.existsAsFile())
        target = folder.getChildFile (text + ".prel");

    if (target.existsAsFile() && ! confirmReplacePreset (text))
    {
        // Refusing saves nothing. The timer is chosen by the kind of dialog that was answered, so
        // the choice between ordinary and layer preset is kept.
        startTimer (layerPreset ? reopenLayerPresetDialogTimerId : reopenPresetDialogTimerId, 400);
        return;
    }

    if (isLayersMode())
    {
        // The whole stack is written: the worker saves while the message thread waits modally.
        SavePresetActivityWindow job (this, text, layerPreset);
        runActivityJob (job);
        // The job lives on this stack frame, so it is stopped before it goes out of scope.
        job.stopJob();
        return;
    }
    savePreset (text, layerPreset);
}

// The strip's own folder wins when there is a strip. Otherwise layers mode uses the EffectPresets
// root and a single effect uses its subfolder, with the root as fallback when there is no effect
// layer.
juce::File GenericAppComponent::getCurrentPresetFolder() const
{
    if (presetManager != nullptr)
        return presetManager->getCurrentPresetFolder();

    const auto root = getApplicationSupportFolder().getChildFile ("EffectPresets");
    if (isLayersMode())
        return root;
    if (auto* effect = layerManager->getFirstEffectLayer())
        return root.getChildFile (effect->getPresetFolderName());
    return root;
}

void GenericAppComponent::savePreset (const juce::String& name, bool layerPreset)
{
    // The preview worker and a running preview render are ended first, since the code below reads
    // the layers' state and renders the stack itself.
    stopPresetPreviews();
    if (isPreviewRendering())
        waitForPreviewRender();

    const auto folder = getCurrentPresetFolder();
    SxPropertySet settings;
    const LayerStateOptions options;
    if (layerPreset)
        layerManager->saveSelectedLayers (settings);
    else if (isLayersMode())
        layerManager->saveLayers (settings, options);
    else if (auto* effect = layerManager->getFirstEffectLayer())
        effect->saveState (settings, options);
    // For the name "Glow" and a layer preset, target is Glow.prel and sibling is Glow.pre; for an
    // ordinary preset the two swap.
    const auto target = folder.getChildFile (name + (layerPreset ? ".prel" : ".pre"));
    const auto sibling = folder.getChildFile (name + (layerPreset ? ".pre" : ".prel"));

    // Without a photo there is nothing to render, so the preset is written with a null preview.
    const SxImageRgbaBytes* preview = workingImage != nullptr ? layerManager->renderStack (nullptr, false) : nullptr;

    // The preset of the other kind and a built-in thumbnail of the same name (which would hide
    // the container's own) go only once the new file is in place: a failed write loses nothing.
    if (presetContainer::write (target, settings, preview).wasOk())
    {
        sibling.deleteFile();
        folder.getChildFile (name + ".jpg").deleteFile();
    }

    startTimer (presetStripRebuildTimerId, 400);
    // A preset saved under an existing name would otherwise keep showing the picture of its old
    // settings. The strip's timer, at 400 ms, is due well before the preview timer at 2000 ms.
    forgetRenderedPreview (target);
    startTimer (presetPreviewTimerId, 2000);
}

// Entry point for applying a file. It either applies at once or records the file and leaves the
// work to a timer.
void GenericAppComponent::applyPresetFile (const juce::File& file)
{
    // Earlier delayed choices are cancelled first, so that an older one cannot fire later and
    // replace this preset.
    stopTimer (pendingEffectSelectionTimerId);
    stopTimer (pendingPresetFileTimerId);
    // A request made during a render is dropped, not queued: pendingPresetFile keeps its former
    // value.
    if (isPreviewRendering() || isRenderBusy())
        return;

    // Stored before the photo check, so the chosen file is still on record when no photo is loaded
    // yet.
    pendingPresetFile = file;
    const auto size = file.getSize();
    if (workingImage == nullptr)
        return;

    // Small files for a single effect are applied within this call. Layer stacks and larger files
    // take the delayed path below.
    if (! isLayersMode() && size < immediatePresetBytesLimit)
    {
        applyPendingPresetFile();
        return;
    }

    if (shouldShowActivityOverlay())
        showActivity ("Loading Preset", true, true);
    // The 100 ms delay returns control to the message loop, which lets the overlay be painted
    // before the loading starts.
    startTimer (pendingPresetFileTimerId, 100);
}

// Loads settings into the first effect layer; without one, nothing happens. Callers check
// beforehand that the set is not empty.
void GenericAppComponent::applyPresetSettings (const SxPropertySet& settings)
{
    auto* effect = layerManager->getFirstEffectLayer();
    if (effect == nullptr)
        return;

    effect->loadState (settings, {});
    effect->setDirty (true);
    // The snapshot is taken after the load, so it records the new settings and not the ones just
    // replaced.
    pushUndoSnapshot();
    renderPreview();
}

void GenericAppComponent::applyPendingPresetFile()
{
    stopTimer (pendingPresetFileTimerId);
    stopTimer (pendingEffectSelectionTimerId);
    // Checked again although applyPresetFile did so already: on the delayed path a render may have
    // begun in between.
    if (isPreviewRendering() || isRenderBusy() || workingImage == nullptr)
        return;

    if (isLayersMode())
    {
        applyPendingLayersPreset();
        return;
    }

    auto* effect = layerManager->getFirstEffectLayer();
    if (effect == nullptr)
        return;

    SxPropertySet settings;
    juce::StringArray lines;
    // Binary and XML files fill settings, while the text form delivers its content in lines. Each
    // form is applied from its own container.
    switch (presetContainer::readPresetFile (pendingPresetFile, settings, lines))
    {
        case presetContainer::PresetForm::binary:
        case presetContainer::PresetForm::xml:
            if (settingsCount (settings) > 0)
                applyPresetSettings (settings);
            break;

        case presetContainer::PresetForm::text:
            // Text lines go straight to the effect and bypass applyPresetSettings, so this branch
            // has to mark the effect dirty, take the snapshot and render by itself.
            effect->markChanged (lines);
            effect->setDirty (true);
            pushUndoSnapshot();
            renderPreview();
            break;

        case presetContainer::PresetForm::nothing:
            break;
    }
}

void GenericAppComponent::applyPendingLayersPreset()
{
    // A layer preset is added on top of the stack; any other preset replaces the stack.
    const bool adding = pendingPresetFile.hasFileExtension ("prel")
                        || pendingPresetFile.getParentDirectory().getFileName() == "Layer_Presets";

    // Read before anything is closed: a file that gives nothing leaves the controls shown.
    SxPropertySet settings;
    juce::StringArray lines;
    const auto form = presetContainer::readPresetFile (pendingPresetFile, settings, lines);
    // Binary is accepted in both cases, XML only for a replacement, and text in neither. An XML
    // file named Glow.pre can thus replace the stack, but the same content as Glow.prel is turned
    // away.
    const bool readable = form == presetContainer::PresetForm::binary || (! adding && form == presetContainer::PresetForm::xml);
    if (! readable || settingsCount (settings) == 0)
    {
        // Nothing is applied, so no render will take the overlay away.
        hideActivity();
        layersPanelLimitChanged();
        return;
    }

    if (! adding)
        selectTool (nullptr);
    // Done before the load, while the layers that own the controls are still in place.
    closeEffectLayerControls();

    if (adding)
    {
        // When the limit would be exceeded, the controls closed above are brought back by
        // showLoadedLayers, and no undo step is recorded.
        if (! layerManager->loadAdditionalLayers (settings, this))
        {
            showLoadedLayers();
            hideActivity();
            // The alert places itself on the main component and deletes itself once dismissed.
            new SxAlertComponent ("ExceededLayers", "Too Many Layers",
                                  "Cannot add this as it will exceed the maximum number of layers.", this);
            layersPanelLimitChanged();
            return;
        }
        // The stack asked for its render as it took the layers: one more would render it twice.
        showLoadedLayers();
        pushUndoSnapshot();
    }
    else
    {
        // The final false keeps the load from requesting a render of its own, so renderPreview
        // below is the single one.
        layerManager->loadLayers (settings, this, {}, false);
        showLoadedLayers();
        pushUndoSnapshot();
        renderPreview();
    }
    layersPanelLimitChanged();
}

void GenericAppComponent::closeEffectLayerControls()
{
    // Starts at 1 because layer 0 is left out, just as showLoadedLayers does not select it.
    for (int i = 1; i < layerManager->getNumLayers(); ++i)
        if (auto* layer = layerManager->getLayer (i))
            layer->closeControls();
}

void GenericAppComponent::showLoadedLayers()
{
    // The panel is rebuilt before the selection is announced, so the selected layer is already
    // part of it.
    layersPanelRebuilt();
    if (auto* selected = layerManager->getSelectedLayer(); selected != nullptr && selected != layerManager->getLayer (0))
        layerSelected (selected);
}

void GenericAppComponent::presetsChanged (const juce::File&)
{
    stopPresetPreviews();
    // Each call restarts the one-second wait, so a burst of changes leads to one restart of the
    // previews, after the last change.
    startTimer (presetPreviewTimerId, 1000);
}

// A file that cannot be parsed yields an empty set, so callers cannot tell it from a file without
// settings.
SxPropertySet GenericAppComponent::loadPropertySetFromPlistFile (const juce::File& file)
{
    SxPropertySet set;
    if (auto xml = outsideXml::parse (file))
        set.restoreFromXml (*xml);
    return set;
}

void GenericAppComponent::stopPresetPreviews()
{
    presetPreviewWorker.reset();
}

void GenericAppComponent::startPresetPreviews()
{
    // The old worker goes before the checks, so an early return leaves none running on an outdated
    // photo or effect.
    presetPreviewWorker.reset();

    auto* effect = layerManager->getFirstEffectLayer();
    if (workingImage == nullptr || workingImage->isEmpty() || effect == nullptr)
        return;

    // The safe pointer becomes null when the component is deleted, which turns a late callback
    // into a no-op.
    juce::Component::SafePointer<GenericAppComponent> self (this);
    presetPreviewWorker = std::make_unique<RenderPresetImagePreviewsThread> (
        *workingImage, *effect, getSortedPresetFiles(), getCachedPreviewFiles(),
        [self] (const juce::File& file, SxImageRgbaBytes& picture) {
            if (self != nullptr)
                self->setRenderedPreview (file, picture);
        });
    presetPreviewWorker->startThread();
}

void GenericAppComponent::setRenderedPreview (const juce::File& presetFile, SxImageRgbaBytes& picture)
{
    if (presetManager != nullptr)
    {
        presetManager->setRenderedPreview (presetFile, picture);
        presetManager->repaint();
    }
    if (renderedPreviewSink != nullptr)
        renderedPreviewSink (presetFile, picture);
}

void GenericAppComponent::forgetRenderedPreview (const juce::File& presetFile)
{
    if (auto* list = presetManager != nullptr ? presetManager->getImageList() : nullptr)
        list->forgetRenderedImage (presetFile);
}

void GenericAppComponent::clearRenderedPresetPreviews()
{
    if (presetManager != nullptr)
        presetManager->clearRenderedPreviews();
}

juce::Component* GenericAppComponent::createPresetStrip()
{
    PresetManager* strip = nullptr;
    if (usesPresetCategories())
    {
        auto* browser = new PresetManagerCategory();
        if (showsProjectsInBrowser())
            browser->setPendingAction (true);
        browser->projectOpener = [this] (const juce::File& file) { openProject (file); };
        strip = browser;
    }
    else
    {
        strip = new PresetManager();
    }
    // The callback and the parent are set before the bounds, whose expressions refer to the
    // parent's size.
    strip->setCallback (this);
    addAndMakeVisible (strip);
    strip->setComponentID ("presetControlComponent");
    // A second category row makes the strip taller, except in the plug-in host kinds.
    const bool categoryRow = getCategories().size() > 1 && ! usesExchangeFiles();
    const auto height = juce::String (categoryRow ? 185 : 155);
    // The strip starts at the parent's bottom edge, so it is out of sight until moved up. In a
    // 1280 by 800 parent with the selector shown, it spans x from 0 to 1024, leaving 256 free, and
    // begins at y 800.
    if (showsCategorySelector())
        sx::setBounds (*strip, "0, parent.height, left + parent.width - 256, top + " + height);
    else
        sx::setBounds (*strip, "0, parent.height, left + parent.width, top + " + height);
    presetManager = strip;
    strip->buildInterface();
    if (auto* effect = layerManager->getFirstEffectLayer())
        strip->selectEffectTabByName (effect->getTypeName());
    strip->toFront (false);
    return strip;
}

void GenericAppComponent::presetStripEffectSelected (const juce::String& effectTypeName)
{
    if (presetManager != nullptr)
        presetManager->selectEffectTabByName (effectTypeName);
}

void GenericAppComponent::presetStripCategoryChanged (const juce::String& categoryName)
{
    if (presetManager == nullptr)
        return;
    const int index = getCategoryNames().indexOf (categoryName);
    // An unknown name gives index -1 and, like a strip without category tabs, leads to rebuilding
    // the rows instead of selecting a tab.
    if (presetManager->getCategoryTabs() != nullptr && index >= 0)
        presetManager->selectCategoryTab (index);
    else
        presetManager->buildTabRows();
}

// Prefers the order the strip already shows; without a strip list, the folder is searched and
// sorted here. The preview worker receives its files in this order.
juce::Array<juce::File> GenericAppComponent::getSortedPresetFiles() const
{
    if (auto* list = presetManager != nullptr ? presetManager->getImageList() : nullptr)
        return list->getSortedPresetFiles();
    auto files = presetFileOrder::findPresetFiles (getCurrentPresetFolder());
    presetFileOrder::sortFiles (files);
    return files;
}

juce::Array<juce::File> GenericAppComponent::getCachedPreviewFiles() const
{
    if (auto* list = presetManager != nullptr ? presetManager->getImageList() : nullptr)
        return list->getRenderedFiles();
    return {};
}

void GenericAppComponent::startPresetPreviewsWhenReady()
{
    if (! showsPresetPreviews())
        return;

    // The previews wait for a photo, enabled controls and an idle renderer.
    if (getWorkingImage() == nullptr || ! controlsEnabled || isRenderBusy())
        startTimer (presetPreviewTimerId, 100);
    else
        startPresetPreviews();
}

void GenericAppComponent::rebuildPresetStrip()
{
    if (presetManager != nullptr)
        presetManager->buildInterface();
}

void GenericAppComponent::placeNamingDialog()
{
    // Centred and 5 from the top: in a parent 1000 wide, the 600 wide dialog runs from x 200 to
    // 800.
    if (auto* dialog = getCurrentNamingDialog())
        sx::setBounds (*dialog, "(parent.width / 2) - (width / 2), 5, left+600, top+200");
}

void GenericAppComponent::applyRandomBundledPreset()
{
    const auto pickFrom = [] (const juce::StringArray& names) {
        // The clamp covers a random value that reaches or rounds up to the list's size: with 4
        // names, 0.6 gives index 2, and 1.0 would give 4 but is held at 3. The list must not be
        // empty, which is checked before both calls.
        return names[juce::jmin ((int) (randomFloat() * (float) names.size()), names.size() - 1)];
    };

    const auto groups = getBundledPresetGroups();
    if (groups.isEmpty())
        return;
    const auto group = pickFrom (groups);

    juce::StringArray presets;
    // The test for ".pre" also matches ".prel", so layer presets take part in the draw, and here
    // they replace the stack too.
    for (const auto& name : ResourceArchive::getEntryNames (group, true))
        if (name.contains (".pre"))
            presets.add (name);
    if (presets.isEmpty())
        return;
    const auto name = pickFrom (presets);

    juce::MemoryBlock bytes;
    if (! ResourceArchive::loadEntry (group, name, bytes))
        return;
    // The settings are read from the archive's bytes, not from this path, which serves as the
    // record of which preset was chosen.
    pendingPresetFile = ResourceArchive::getArchiveFile().getParentDirectory().getChildFile (name);
    if (bytes.isEmpty())
        return;

    // A file choice still waiting on a timer would otherwise overwrite the random preset shortly
    // after.
    stopTimer (pendingEffectSelectionTimerId);
    stopTimer (pendingPresetFileTimerId);
    if (isPreviewRendering() || isRenderBusy())
        return;

    if (usesPresetCategories())
        selectPresetFolderTab (group);
    selectTool (nullptr);
    closeEffectLayerControls();

    SxPropertySet settings;
    juce::MemoryInputStream stream (bytes, false);
    if (presetContainer::readPresetStream (stream, settings, nullptr) != presetContainer::PresetForm::nothing
        && settingsCount (settings) > 0)
    {
        // Rendered once, below: a render requested by the load itself would be followed by a
        // second one for the same stack, since a request during a render is remembered.
        layerManager->loadLayers (settings, this, {}, false);
        // Randomizing comes before the snapshot and the render, so both contain the varied layers.
        if (hasLayerPanel())
            layerManager->randomizeLayers();
        showLoadedLayers();
        pushUndoSnapshot();
        renderPreview();
    }
    layersPanelLimitChanged();
}
