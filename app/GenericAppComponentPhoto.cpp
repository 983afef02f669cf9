/*
 * Opens a photo, builds the working image that the layers render from, and sends the finished
 * picture to a file, a host or a printer. loadImageFile decodes first, then lets the old pictures
 * go and fills sourceImage, from which setupLoadedImage makes workingImage. The base layer holds a
 * plain pointer to workingImage, so it must be detached before that image is replaced. Saving and
 * printing render at full size into a shared holder, which the panel's completion uses and then
 * empties. File writes go through a queue, and their errors come back to the message thread.
 */
#include "app/GenericAppComponent.h"

#include "uikit/SxComponent.h"

#include "files/ImageSavePanel.h"
#include "files/PhotoPrinter.h"
#include "files/PrintPanel.h"
#include "files/PhotoLoader.h"
#include "files/PhotoWriteQueue.h"
#include "foundation/Compositing.h"
#include "app/GenericAppDocument.h"
#include "foundation/ImageFileChooser.h"
#include "foundation/Sharpen.h"
#include "foundation/AlphaRegionCopy.h"
#include "layers/BlackWhite.h"
#include "layers/GrainTextureCache.h"
#include "layers/LayerRegistry.h"
#include "layers/PropertySetText.h"
#include "layers/StaticImageLayer.h"
#include "platform/StraightArgbImage.h"

// Opening a photo, building its working copy, and saving the finished picture.

void GenericAppComponent::getPhoto()
{
    const auto chosen = chooseImageFile();
    // A path that is not an existing file loads nothing and leaves the current photo alone.
    if (chosen.existsAsFile())
        loadImageFile (chosen, false);

    if (useImageLocation)
        if (auto* settings = getUserSettings())
            settings->setValue ("ImagePath", chosen.getFullPathName());
}

bool GenericAppComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (isPluginHost() || files.isEmpty())
        return false;

    // One usable path is enough to accept the drag; filesDropped later takes the first that passes
    // the same test.
    for (const auto& path : files)
        if (photoLoader::isDroppablePhotoPath (path, getProjectExtension()))
            return true;
    return false;
}

void GenericAppComponent::filesDropped (const juce::StringArray& files, int, int)
{
    // A panel holding the exclusive mode is told first, as for a click outside it.
    if (exclusiveMode)
        if (auto* handler = dynamic_cast<SxModalReleaseHandler*> (exclusiveOwner))
            handler->inputReleasedWhenModal();

    // The first path that names a photo: a drop of a document and a photo opens the photo.
    for (const auto& path : files)
        if (photoLoader::isDroppablePhotoPath (path, getProjectExtension()))
        {
            loadImageFile (juce::File (path), false);
            return;
        }
}

namespace
{
/** Decodes one grain texture into the shared cache; a render that asks meanwhile waits for it. */
class GrainPrefetchThread final : public juce::Thread
{
public:
    explicit GrainPrefetchThread (juce::String grainName) : juce::Thread ("Grain prefetch"), name (std::move (grainName)) {}
    // Waits without a time limit. The wait has to be in this destructor, because run reads name,
    // which is destroyed right after it.
    ~GrainPrefetchThread() override { stopThread (-1); }

    // The result is dropped on purpose: filling the shared cache is all that counts.
    void run() override { GrainTextureCache::get (BlackWhite::grainGroup, name); }

private:
    const juce::String name;
};
} // namespace

// Starts at most one thread in the component's life, since grainPrefetch is not cleared here.
// Nothing happens unless the first effect of the current category is a BlackWhite that names a
// grain.
void GenericAppComponent::prefetchFirstEffectGrain()
{
    if (grainPrefetch != nullptr || currentCategoryIndex < 0 || currentCategoryIndex >= (int) categories.size())
        return;
    const auto& effects = categories[(size_t) currentCategoryIndex].effects;
    const auto* effect = effects.empty() ? nullptr : dynamic_cast<const BlackWhite*> (effects.front());
    if (effect == nullptr || effect->getParameters().grainFileName.isEmpty())
        return;
    // The thread gets its own copy of the name and does not touch the effect again.
    grainPrefetch = std::make_unique<GrainPrefetchThread> (effect->getParameters().grainFileName);
    grainPrefetch->startThread();
}

// Answers false only when the decoding fails. After a successful decode the old photo is released,
// and the steps that follow rely on the new one being complete.
bool GenericAppComponent::loadImageFile (const juce::File& file, bool fitAfterLoad)
{
    // Decode before anything is let go: a photo that cannot be opened leaves the current one,
    // its swap file and the stack as they are.
    LoadedPhoto photo;
    if (const auto loaded = photoLoader::load (file, photo); loaded.failed())
    {
        reportPhotoError ("Photo Not Opened", file.getFileName().quoted() + " could not be opened. " + loaded.getMessage());
        return false;
    }
    // Clears the message of an earlier attempt, so that a good load does not leave an old error
    // behind.
    lastPhotoError = {};

    releasePhotoForLoad();

    writeLoadSettings (file);
    currentFile = file;
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        window->setName (file.getFileName());

    // The EXIF data and the resolution are kept beside the pixels because writeSavedPhoto puts
    // them into the saved file.
    exifDictionary = std::move (photo.exif);
    dpiWidth = photo.dpiWidth;
    dpiHeight = photo.dpiHeight;
    sourceImage = std::move (photo.image);

    if (limitsSourceImageSize())
    {
        // The limit is tested with m but the fit uses m - 1. With m at 4000, a photo 6000 wide is
        // fitted into a box of 3999 by 3999, while one exactly 4000 wide is left as it is.
        const int m = getMaxImageSize();
        if (sourceImage->getWidth() > m || sourceImage->getHeight() > m)
        {
            const auto size = photoLoader::fitSize (sourceImage->getWidth(), sourceImage->getHeight(),
                                                    { 0.0f, 0.0f, (float) (m - 1), (float) (m - 1) });
            sourceImage->resize (size.x, size.y, 4);
        }
    }

    // The full-size copy on disk is needed only by a later crop: written after the first picture.
    swapFilePending = true;
    startTimer (swapFileTimerId, 1500);
    setupLoadedImage (false);

    if (fitAfterLoad)
        startTimer (fitAfterLoadTimerId, 1500);
    return true;
}

// Writes the file at most once per load: the flag is cleared before the writing, so a second call
// returns early. A call made before the timer fires writes at once and cancels the timer.
void GenericAppComponent::writePendingSwapFile()
{
    stopTimer (swapFileTimerId);
    if (! swapFilePending)
        return;
    swapFilePending = false;
    if (sourceImage != nullptr)
        sourceImage->writeSwapFile (swapFileName);
}

void GenericAppComponent::writeSwapFileWhenIdle()
{
    // Tries again every 100 ms until neither the main render nor a preview is running, so the disk
    // write does not compete with them.
    if (isRenderBusy() || isPreviewRendering())
        startTimer (swapFileTimerId, 100);
    else
        writePendingSwapFile();
}

// The order matters: first the timer and the preview work stop, then the base layer lets go, and
// only then are the pictures freed. Afterwards sourceImage is null, and setupLoadedImage would
// return without doing anything until it is filled again.
void GenericAppComponent::releasePhotoForLoad()
{
    // The photo's swap file is the next photo's to write.
    stopTimer (swapFileTimerId);
    swapFilePending = false;

    // A preview still rendering on its thread reads the pictures about to be replaced.
    if (isPreviewRendering())
        waitForPreviewRender();
    stopPresetPreviewsForLoad();
    forgetCropForLoad();

    // The base layer and the document view point at the working image until it is replaced.
    if (auto* base = dynamic_cast<StaticImageLayer*> (layerManager->getLayer (0)))
        base->setSourceImage (nullptr);
    cropSource.reset();
    workingImage.reset();
    sourceImage.reset();
}

void GenericAppComponent::writeLoadSettings (const juce::File& file)
{
    // Without user settings nothing is recorded and the load goes on all the same.
    if (auto* settings = getUserSettings())
    {
        settings->setValue ("ImagePath", file.getFullPathName());
        settings->setValue ("freshProject", true);
        settings->setValue ("freshProjectUndoCount", juce::String());
        settings->setValue ("NeedsToLoadImagePath", juce::String());
    }
}

// Makes a new working image from the current sourceImage and connects everything to it. Outside
// layers mode the reset flag is passed on to the effects; in layers mode no layer receives it, as
// the stack is built anew.
void GenericAppComponent::setupLoadedImage (bool reset)
{
    if (sourceImage == nullptr)
        return;

    clearRenderedPresetPreviews();
    const auto frame = getWorkingImageBounds();
    if (reset)
        if (auto* settings = getUserSettings())
            settings->setValue ("freshProject", true);

    // The assignment below frees the old working image, so the base layer must not point at it any
    // longer.
    if (auto* base = dynamic_cast<StaticImageLayer*> (layerManager->getLayer (0)))
        base->setSourceImage (nullptr);
    workingImage = photoLoader::makeWorkingCopy (*sourceImage, frame, getWorkingImageFitMode());

    if (addsLoadNoise())
    {
        // The copy keeps the unsharpened pixels to read from while workingImage is overwritten.
        OwnedImage unsharpened (workingImage->clone());
        applyGaussianSharpen (*workingImage, *unsharpened, 0.65, 0.65);
    }

    makeWorkingHostMask();

    auto* working = workingImage.get();
    // Outside layers mode the layers survive the load and are told about the new picture. In
    // layers mode the whole stack is taken down, and stored or default layers take its place.
    if (! isLayersMode())
    {
        auto* base = dynamic_cast<StaticImageLayer*> (layerManager->getLayer (0));
        if (base == nullptr)
        {
            // The plain pointer is taken before the move, as the layer manager owns the layer from
            // then on.
            auto created = std::make_unique<StaticImageLayer>();
            base = created.get();
            layerManager->insertLayerAt (std::move (created), -1);
        }
        base->setSourceImage (working);

        effectLayers.forEachLayer ([this, working, reset] (Layer& effect)
        {
            effect.setLayerCallback (this);
            effect.imageChanged (working, reset);
        });

        // An effect that is already in the stack is marked dirty so that it renders the new
        // picture; an empty stack gets the first effect instead.
        if (auto* effect = layerManager->getFirstEffectLayer())
            effect->setDirty (true);
        else
            selectFirstEffectForLoad();

        showLoadedImageInDocument (working);
        // The history is emptied before the snapshot is taken. The loaded state is thus its first
        // entry, and Undo cannot lead back to the previous photo.
        resetUndoForLoad();
        pushUndoSnapshot();
        renderPreview();
    }
    else
    {
        // With four layers this visits 3, 2 and 1 and leaves out the base at 0. The controls are
        // closed while their layers still exist.
        for (int i = layerManager->getNumLayers(); --i >= 1;)
            layerManager->getLayer (i)->closeControls();
        layerManager->removeAllLayers (true, true);

        auto created = std::make_unique<StaticImageLayer>();
        auto* base = created.get();
        layerManager->appendLayer (std::move (created));
        base->setSourceImage (working);
        // No row may outlive the layers it showed.
        refreshLayersPanel();

        effectLayers.forEachLayer ([this] (Layer& effect) { effect.setLayerCallback (this); });

        showLoadedImageInDocument (working);
        // Both ways end with their own renderPreview, so this branch does not call it again.
        if (! restoreStartupLayers())
            resetLayersToDefaults();
        resetUndoForLoad();
        pushUndoSnapshot();
    }

    // Runs after the first photo of this component only; later loads skip it.
    if (! firstLoadDone)
    {
        refresh();
        firstLoadDone = true;
    }

    // A missing count reads as 0. The notification is started on every load once the count has
    // reached the limit.
    if (auto* settings = getUserSettings())
        if (settings->getIntValue ("currentSaveCount_v2", 0) >= savesBeforeAdvertisement)
            showAdvertisement();

    startTimer (presetPreviewTimerId, 100);
}

// Every false is returned before the stack is touched, so the caller can still put in the
// defaults.
bool GenericAppComponent::restoreStartupLayers()
{
    auto* settings = getUserSettings();
    if (settings == nullptr || ! supportsStartupSettings())
        return false;

    // An entry that can be read but holds no properties counts as no entry.
    SxPropertySet set;
    if (! restoreFromXmlText (set, settings->getValue ("startupLayerSettings"))
        || set.getAllProperties().size() == 0)
        return false;

    layerManager->loadLayers (set, this, LayerStateOptions {}, false);
    startupLayersRestored();
    // The base picture layer is not reported as a selection, even when the loaded state has it
    // selected.
    if (auto* selected = layerManager->getSelectedLayer())
        if (dynamic_cast<StaticImageLayer*> (selected) == nullptr)
            layerSelected (selected);
    // Marking comes before the render, so that no layer keeps a result from before the restore.
    layerManager->markAllDirty();
    renderPreview();
    return true;
}

void GenericAppComponent::resetLayersToDefaults()
{
    selectFirstEffectForLoad();
    renderPreview();
}

void GenericAppComponent::resetUndoForLoad()
{
    getUndo().reset();
}

void GenericAppComponent::showLoadedImageInDocument (SxImageRgbaBytes* working)
{
    // The image is set before the fit, which has to work with the new picture's size.
    setDocumentImage (working);
    if (auto* document = getDocument())
        document->fitToView (false);
}

void GenericAppComponent::reportPhotoError (const juce::String& title, const juce::String& message)
{
    // The message is also kept in a member. The box is asynchronous, so this call returns while it
    // is still open.
    lastPhotoError = message;
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, "OK", this);
}

// Saving ----------------------------------------------------------------------------------

void GenericAppComponent::savePhoto()
{
    // The photo library's mode writes the picture back in place instead.
    if (isHost (HostKind::applePhotos))
    {
        applyToPhotos();
        return;
    }

    // Hosts that hand over a file take it back edited in place.
    if (isAnyHostOf ({ HostKind::aperture, HostKind::lightroom }))
    {
        writeBackInPlace();
        return;
    }

    // The host's exchange files take the picture back instead of a saved file.
    if (usesExchangeFiles())
    {
        writeBackToHost();
        return;
    }

    // Reached only when the picture goes to a file of the user's choice: the three host cases
    // above have returned by now.
    willSavePhoto();

    // The holder is shared because the panel's completion may run after this method has returned.
    auto picture = std::make_shared<OwnedImage> (renderFullSizeForOutput());
    if (*picture == nullptr)
    {
        reportPhotoError ("Photo Not Saved", "The picture could not be rendered at full size.");
        return;
    }

    // The user quit while the picture rendered: the quit goes ahead, no panel opens.
    if (isQuitting())
        return;

    // The completion shows the tooltips again, whether the panel was accepted or cancelled.
    hideTooltips();

    juce::File startFolder;
    // The last save folder is the first choice, but with useImageLocation the current photo's own
    // folder replaces it. If neither is known, the panel model keeps its default.
    if (auto* settings = getUserSettings())
    {
        const auto last = settings->getValue ("LastDirectoryForSave");
        if (last.isNotEmpty())
            startFolder = juce::File (last);
    }
    if (useImageLocation && currentFile != juce::File())
        startFolder = currentFile.getParentDirectory();

    ImageSavePanelModel model;
    if (startFolder != juce::File())
        model.setDirectory (startFolder);
    model.setNameFieldStringValue (currentFile.getFileName());

    juce::Component::SafePointer<GenericAppComponent> self (this);
    runSavePanel (std::move (model), [self, picture] (int result, ImageSavePanelModel& chosen)
    {
        if (self == nullptr)
            return;
        if (result == 1 && *picture != nullptr)
        {
            const auto file = chosen.getDirectory().getChildFile (chosen.getNameFieldStringValue());
            self->writeSavedPhoto (chosen, file, **picture);
        }
        // The full-size picture is let go as soon as the panel closes, after a cancel too.
        picture->reset();
        self->showTooltips();
    });
}

void GenericAppComponent::runSavePanel (ImageSavePanelModel model, SavePanelCompletion completion)
{
    ImageSavePanel::beginSheetModalForWindow (this, std::move (model), std::move (completion));
}

// The picture is taken by a non-const reference because a JPEG save changes its pixels.
void GenericAppComponent::writeSavedPhoto (const ImageSavePanelModel& model, const juce::File& file,
                                           SxImageRgbaBytes& picture)
{
    if (auto* settings = getUserSettings())
        settings->setValue ("LastDirectoryForSave", file.getParentDirectory().getFullPathName());

    // JPEG has no transparency, so the picture is laid over opaque white first. With any other
    // extension the alpha channel is left as rendered.
    const auto extension = file.getFileExtension();
    if (extension.equalsIgnoreCase (".jpg") || extension.equalsIgnoreCase (".jpeg"))
        flattenOntoColor (picture, 0xFFFFFFFFu);

    auto settings = model.getWriteSettings();
    // The resolution read at load time goes back into the file, whatever the panel's own settings
    // hold.
    settings.dpiWidth = dpiWidth;
    settings.dpiHeight = dpiHeight;
    settings.exif = exifDictionary;

    // The writer reads the rendered rows in place; it holds the picture until it is done.
    juce::Component::SafePointer<GenericAppComponent> self (this);
    getPhotoWrites().write (picture.createCGImage (false), file, std::move (settings),
                            [self] (const FileResult& saved)
    {
        if (saved)
            return;
        // The report shows a window and must run on the message thread. The component is tested
        // there, when the message arrives, as it may have been closed meanwhile.
        juce::MessageManager::callAsync ([self, message = saved.getMessage()]
        {
            if (self != nullptr)
                self->reportPhotoError ("Photo Not Saved", message);
        });
    });
}

PhotoWriteQueue& GenericAppComponent::getPhotoWrites()
{
    // The queue is created by the first write. The two methods below test for null instead, so
    // asking or waiting does not create one.
    if (photoWrites == nullptr)
        photoWrites = std::make_shared<PhotoWriteQueue>();
    return *photoWrites;
}

int GenericAppComponent::getPendingPhotoWriteCount() const
{
    return photoWrites != nullptr ? photoWrites->getNumPending() : 0;
}

void GenericAppComponent::waitForPendingSaves()
{
    // Blocks the caller until the queued writes are finished.
    if (photoWrites != nullptr)
        photoWrites->waitForAll();
}

// Printing --------------------------------------------------------------------------------

void GenericAppComponent::print()
{
    // Same full-size render as for saving, but without the host cases: printing works alike in
    // every mode.
    auto picture = std::make_shared<OwnedImage> (renderFullSizeForOutput());
    if (*picture == nullptr)
    {
        reportPhotoError ("Photo Not Printed", "The picture could not be rendered at full size.");
        return;
    }
    // As in savePhoto, a quit that came during the render must not be held up by a panel.
    if (isQuitting())
        return;

    juce::Component::SafePointer<GenericAppComponent> self (this);
    // With no file name to show, the product name becomes the title.
    const auto title = currentFile.getFileNameWithoutExtension();
    runPrintPanel ((*picture)->getWidth(), (*picture)->getHeight(), title.isNotEmpty() ? title : getProductName(),
                   [self, picture] (int result, const PrintRequest& request)
    {
        if (self != nullptr && result == 1 && *picture != nullptr)
        {
            // The print call returns its result directly, so a failure can be reported here
            // without the detour that file writes need.
            if (const auto printed = photoPrinter::print (**picture, request); printed.failed())
                self->reportPhotoError ("Photo Not Printed", printed.getMessage());
        }
        // Runs in every case, also after a cancel or when the component is gone, so the large
        // picture does not live on with the completion.
        picture->reset();
    });
}

void GenericAppComponent::runPrintPanel (int width, int height, const juce::String& title, PrintPanelCompletion completion)
{
    PrintPanel::runModal (this, width, height, title, std::move (completion));
}
