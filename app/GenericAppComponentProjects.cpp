/*
 * Opens and saves complete edits. Opening reads the whole file into a local Contents, then
 * replaces the source image, rebuilds the stack around a new base layer and lets the layer manager
 * restore the stored settings. Saving runs the other way: layers and colour history go into one
 * property set, which is written together with the source image. The user settings link the steps:
 * "ImagePath" is the current file and the target of a repeated save, "freshProject" says that
 * there is nothing to ask about, and "NeedsToLoadImagePath" parks a file to be opened after the
 * save panel.
 */
#include "app/GenericAppComponent.h"

#include "app/RenderHiResActivityThread.h"
#include "files/PhotoLoader.h"
#include "files/ProjectFile.h"
#include "foundation/AlphaRegionCopy.h"
#include "layers/StaticImageLayer.h"
#include "platform/SettingsFile.h"

// Project files: the whole edit (photo, stack, colour history) kept and reopened.

void GenericAppComponent::openProject (const juce::File& file)
{
    auto* settings = getUserSettings();
    // A missing "freshProject" key counts as true, so without a recorded change no question is
    // asked.
    if (settings != nullptr && ! settings->getBoolValue ("freshProject", true))
    {
        // Answer 0 abandons the opening and 1 saves first; 2 falls through, so the current edit is
        // replaced unsaved.
        const int answer = askToSaveChanges();
        if (answer == 0)
            return;
        if (answer == 1)
        {
            const juce::File current (settings->getValue ("ImagePath"));
            if (current.hasFileExtension (getProjectExtension()))
                showSaveProjectDialog (false);
            else
            {
                // The save panel opens the project once the current edit is kept.
                settings->setValue ("NeedsToLoadImagePath", file.getFullPathName());
                showSaveProjectDialog (true);
                return;
            }
        }
    }

    // Read everything before the current photo is let go: a file that is not a project
    // leaves the photo, its stack and its swap file as they are.
    projectFile::Contents contents;
    if (const auto read = projectFile::read (file, contents); read.failed())
    {
        reportPhotoError ("Project Not Opened", read.getMessage());
        return;
    }
    // The old error is cleared only after a successful read; the failure path above has just set
    // its own.
    lastPhotoError = {};

    // The path is stored only once the file has proved readable. showSaveProjectDialog writes
    // straight to "ImagePath", so a failed opening must not change it.
    if (settings != nullptr)
    {
        settings->setValue ("ImagePath", file.getFullPathName());
        platform::saveSettings (*settings);
    }

    releasePhotoForLoad();
    clearRenderedPresetPreviews();
    sourceImage = std::move (contents.source);
    dpiWidth = contents.dpiWidth;
    dpiHeight = contents.dpiHeight;
    exifDictionary = {};
    currentFile = file;

    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        window->setName (file.getFileName());

    // The swap file is written right here for the new source, so a delayed write still waiting
    // from the previous photo is cancelled first.
    stopTimer (swapFileTimerId);
    swapFilePending = false;
    sourceImage->writeSwapFile (swapFileName);
    workingImage = photoLoader::makeWorkingCopy (*sourceImage, getWorkingImageBounds(), getWorkingImageFitMode());
    makeWorkingHostMask();

    projectWillOpen();
    // Counts down from the top and stops at 1, leaving out the base photo at 0. Controls close
    // while their layers are still in the stack.
    for (int i = layerManager->getNumLayers(); --i >= 1;)
        layerManager->getLayer (i)->closeControls();
    // An effect's working layer goes back to the pool, where the project's settings find it.
    for (auto& removed : layerManager->removeAllLayers (true, false))
        effectLayers.giveBack (std::move (removed));

    auto created = std::make_unique<StaticImageLayer>();
    auto* base = created.get();
    layerManager->appendLayer (std::move (created));
    base->setSourceImage (workingImage.get());
    effectLayers.forEachLayer ([this] (Layer& effect) { effect.setLayerCallback (this); });

    showLoadedImageInDocument (workingImage.get());
    resetUndoForLoad();
    if (! firstLoadDone)
    {
        refresh();
        firstLoadDone = true;
    }

    for (int i = layerManager->getNumLayers(); --i >= 1;)
        layerManager->getLayer (i)->closeControls();
    // A project without stored properties skips this block and shows the plain photo.
    if (contents.settings.getAllProperties().size() > 0)
    {
        layerManager->loadLayers (contents.settings, this, LayerStateOptions {}, true);
        // A stack of effects this program does not have: the picture still gets one to edit with.
        if (! isLayersMode() && layerManager->getFirstEffectLayer() == nullptr)
            selectFirstEffectForLoad();
        // Control pages are built only for an effect; a selected base photo opens none.
        if (auto* selected = layerManager->getSelectedLayer())
            if (dynamic_cast<StaticImageLayer*> (selected) == nullptr)
                layerSelected (selected);
        readColorHistory (contents.settings);
        // The undo history was reset above. The snapshot waits until layers and colour history are
        // restored, so it records the opened state and not the bare photo.
        pushUndoSnapshot();
        renderPreview();
    }

    // The strip shows the opened effect's presets, previewed on the opened photo, as after a
    // photo load; a preset picked from it then suits the layer it is applied to.
    if (auto* effect = layerManager->getFirstEffectLayer())
        presetStripEffectSelected (effect->getTypeName());
    startTimer (presetPreviewTimerId, 100);
}

bool GenericAppComponent::saveProject (const juce::File& file)
{
    if (sourceImage == nullptr)
        return false;

    SxPropertySet set;
    layerManager->saveLayers (set, LayerStateOptions {});
    writeColorHistory (set);
    return projectFile::write (file, set, *sourceImage, dpiWidth, dpiHeight, renderResult).wasOk();
}

// A set without an image keeps the present source image, while both dpi values are taken from the
// set in either case.
void GenericAppComponent::readDocumentProperties (const SxPropertySet& set)
{
    if (auto image = projectFile::readSourceImage (set))
        sourceImage = std::move (image);
    dpiWidth = projectFile::readDpi (set, projectFile::widthDpiKey);
    dpiHeight = projectFile::readDpi (set, projectFile::heightDpiKey);
}

bool GenericAppComponent::writeDocumentProperties (SxPropertySet& set)
{
    // The null test comes first because the image is dereferenced in the call; without a photo the
    // result is false.
    return sourceImage != nullptr && projectFile::writeDocumentProperties (set, *sourceImage, dpiWidth, dpiHeight).wasOk();
}

void GenericAppComponent::makeWorkingHostMask()
{
    // Dropped first, so that outside a plug-in host, or with a missing or empty host mask, no mask
    // of an earlier photo stays behind.
    workingHostMask.reset();
    if (isPluginHost() && hostMask != nullptr && ! hostMask->isEmpty() && workingImage != nullptr)
    {
        workingHostMask.reset (new SxImageAlphaByte (workingImage->getWidth(), workingImage->getHeight()));
        // Both regions span their whole image, so the mask is fitted to the working size: a 4000
        // by 3000 mask lands on a 1000 by 750 working copy.
        auto from = PixelRegion::ofImage (hostMask->getWidth(), hostMask->getHeight());
        auto to = PixelRegion::ofImage (workingImage->getWidth(), workingImage->getHeight());
        copyAlphaRegion (*workingHostMask, *hostMask, from, to, 1);
    }
}

// Saving a project ------------------------------------------------------------------------

int GenericAppComponent::askToSaveChanges()
{
    // Gives 1 for Yes, 2 for No and 0 for Cancel. The null callback makes the call wait for the
    // answer, which openProject relies on.
    return juce::AlertWindow::showYesNoCancelBox (juce::MessageBoxIconType::QuestionIcon, "Save Image?",
                                                  "You have unsaved changes. Would you like to save?",
                                                  "Yes", "No", "Cancel", this, nullptr);
}

juce::File GenericAppComponent::chooseProjectSaveFile()
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    if (auto* settings = getUserSettings())
        if (settings->getValue ("LastDirectoryForSave").isNotEmpty())
            folder = juce::File (settings->getValue ("LastDirectoryForSave"));

    juce::FileChooser chooser ("Save Project", folder.getChildFile ("Project." + getProjectExtension()),
                               "*." + getProjectExtension());
    // An empty File tells the caller that the panel was cancelled.
    if (! chooser.browseForFileToSave (true))
        return {};
    return chooser.getResult().withFileExtension (getProjectExtension());
}

void GenericAppComponent::runProjectSave (const juce::File& file)
{
    SaveProjectActivityWindow job (this, file);
    runActivityJob (job);
}

void GenericAppComponent::markProjectSaved()
{
    // With "freshProject" set, the next openProject does not ask about changes.
    if (auto* settings = getUserSettings())
    {
        settings->removeValue ("freshProjectUndoCount");
        settings->setValue ("freshProject", true);
        platform::saveSettings (*settings);
    }
}

void GenericAppComponent::showSaveProjectDialog (bool openPendingAfter)
{
    auto* settings = getUserSettings();
    const juce::File current (settings != nullptr ? settings->getValue ("ImagePath") : juce::String());
    // An edit that already lives in a project file is saved over it without a panel. This path
    // returns before the pending file is looked at; openProject passes true only when the current
    // file is no project.
    if (current.hasFileExtension (getProjectExtension()))
    {
        runProjectSave (current);
        markProjectSaved();
        return;
    }

    const auto chosen = chooseProjectSaveFile();
    if (chosen != juce::File())
        runProjectSave (chosen);
    markProjectSaved();

    if (! openPendingAfter || settings == nullptr)
        return;
    const auto pending = settings->getValue ("NeedsToLoadImagePath");
    // Cleared before it is used, so that a later save does not open the same file again.
    settings->setValue ("NeedsToLoadImagePath", juce::String());
    // "newProject" is a marker in place of a path, so there is no file to open.
    if (pending.isEmpty() || pending == "newProject")
        return;

    const juce::File pendingFile (pending);
    if (! pendingFile.existsAsFile())
        return;
    // openProject will not ask a second time here, because markProjectSaved has already set
    // "freshProject".
    if (pendingFile.hasFileExtension (getProjectExtension()))
        openProject (pendingFile);
    else
        loadImageFile (pendingFile, false);
}
