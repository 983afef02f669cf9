// The photo library's editing mode: its extension starts the program with the photo to edit
// (inside the extension's container folder) and a ".photosData" sidecar holding the settings of
// the last edit; applying writes the picture back over the photo, rewrites the sidecar and quits.

#include "app/GenericAppComponent.h"

#include "files/ImageSavePanelModel.h"
#include "files/PhotosSidecar.h"
#include "foundation/Compositing.h"
#include "layers/Layer.h"
#include "platform/ImageFileWriter.h"
#include "platform/StraightArgbImage.h"
#include "uikit/SxComponent.h"
#include "uikit/SxRoundRectangleButton.h"

namespace
{
bool isPhotosContainerPath (const juce::String& path)
{
    return path.containsIgnoreCase ("Container") && path.containsIgnoreCase ("PhotosPlugin");
}
} // namespace

void GenericAppComponent::detectPhotosPluginFiles (const juce::StringArray& paths)
{
    for (const auto& path : paths)
        if (isPhotosContainerPath (path))
        {
            enterPhotosMode();
            break;
        }

    if (! isHost (HostKind::applePhotos))
        return;

    for (const auto& handed : paths)
    {
        // Launch paths with blanks arrive quoted.
        const auto path = handed.isQuotedString() ? handed.unquoted() : handed;
        if (! juce::File::isAbsolutePath (path))
            continue;
        const juce::File file (path);
        if (! file.existsAsFile())
            continue;
        if (photosSidecar::isSidecarPath (path))
        {
            photosSidecarFile = file;
            pendingPresetFile = file;
            break;
        }
        loadImageFile (file, true);
    }
}

void GenericAppComponent::enterPhotosMode()
{
    setHostKind (HostKind::applePhotos);

    // The interface was built standalone: the save button becomes "Apply to Photo", and there
    // is neither another photo to open nor a crop of the handed-over one.
    if (auto* save = findControl ("savePhotoButton"))
        if (dynamic_cast<SxRoundRectangleButton*> (save) == nullptr)
            delete save;
    if (findControl ("savePhotoButton") == nullptr)
        addHostApplyButton();
    for (const char* hidden : { "getPhotoButton", "cropButton" })
        if (auto* control = findControl (hidden))
            control->setVisible (false);
}

void GenericAppComponent::applyPhotosSidecar()
{
    if (photosSidecarApplied || photosSidecarFile == juce::File() || workingImage == nullptr)
        return;

    // A render still running (or owed) would refuse the settings: try again shortly.
    if (isPreviewRendering() || isRenderBusy())
    {
        startTimer (photosSidecarTimerId, 100);
        return;
    }
    photosSidecarApplied = true;

    SxPropertySet settings;
    if (photosSidecar::read (photosSidecarFile, settings))
    {
        if (settings.getAllProperties().size() > 0)
            applyPresetSettings (settings);
        return;
    }

    // A sidecar without the tag is read like any other preset file.
    applyPresetFile (photosSidecarFile);
}

void GenericAppComponent::applyToPhotos()
{
    if (! writePictureInPlace())
        return;

    // Without a sidecar handed over there is nothing to keep the settings in.
    if (photosSidecarFile != juce::File())
    {
        SxPropertySet settings;
        if (isLayersMode())
            layerManager->saveLayers (settings, {});
        else if (auto* effect = layerManager->getFirstEffectLayer())
            effect->saveState (settings, {});

        const auto result = photosSidecar::write (photosSidecarFile, settings);
        if (result.failed())
        {
            reportPhotoError ("Settings Not Kept",
                              "The picture was applied, but its settings could not be kept. " + result.getMessage());
            return;
        }
    }

    getApplicationSupportFolder().getChildFile (swapFileName).deleteFile();
    quitAfterPhotosApply();
}

bool GenericAppComponent::writePictureInPlace()
{
    willSavePhoto();

    if (sourceImage == nullptr || currentFile == juce::File() || currentFile.isDirectory())
    {
        reportPhotoError ("Photo Not Applied", "There is no photo to apply the picture to.");
        return false;
    }

    stopPresetPreviews();
    OwnedImage picture = renderFullSizeForOutput();
    if (picture == nullptr)
    {
        reportPhotoError ("Photo Not Applied", "The picture could not be rendered at full size.");
        return false;
    }

    // The photo is written back in its own format: the library keeps its name and extension.
    const auto format = ImageSavePanelModel::formatForExtension (currentFile.getFileExtension().trimCharactersAtStart ("."));
    if (! format)
    {
        reportPhotoError ("Photo Not Applied", currentFile.getFileName().quoted()
                                                   + " could not be written. Pictures of its type cannot be written.");
        return false;
    }
    platform::ImageWriteSettings write;
    write.format = *format;
    if (write.format == platform::SaveFormat::jpeg)
        flattenOntoColor (*picture, 0xFFFFFFFFu);
    write.dpiWidth = dpiWidth;
    write.dpiHeight = dpiHeight;
    write.exif = exifDictionary;

    juce::String error;
    auto failure = platform::WriteFailure::none;
    const auto image = picture->createCGImage (false);
    picture.reset();
    if (image == nullptr || ! platform::writeImageFile (*image, currentFile, write, error, &failure))
    {
        reportPhotoError ("Photo Not Applied", platform::describeWriteFailure (currentFile, failure, error, "written"));
        return false;
    }
    return true;
}

void GenericAppComponent::quitAfterPhotosApply()
{
    juce::JUCEApplicationBase::quit();
}
