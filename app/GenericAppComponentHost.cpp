/*
 * Runs a session started by a host application, from recognising the host to handing the picture
 * back. At startup the host kind is found, the exchange paths are set and the header is read, in
 * that order, since each step relies on the one before. Once the window shows, the header is read
 * again and a timer loads the pixels. The host's record, profile and mask are kept from that load,
 * because packing the result needs them. If the host sent action data, the load goes straight on
 * to applying it and writing the result back, without any editing.
 */
#include "app/GenericAppComponent.h"

#include "app/GenericApplication.h"
#include "foundation/Compositing.h"
#include "layers/StaticImageLayer.h"

#include <cstdio>
#include <cstdlib>

// The plug-in host mode: a host application hands the picture over through hidden files in a
// shared folder and takes the result back through the same files.

void GenericAppComponent::startHostExchange (const juce::String& commandLine)
{
    if (! detectsHostFromParentProcess())
        return;
    detectHost (commandLine);
    setupExchangePaths();
    readHostHeader();
}

void GenericAppComponent::detectHost (const juce::String& commandLine)
{
    // Linux gives no parent-process bundle to recognise Lightroom or Affinity Photo by: only the
    // command line the host's plug-in passes names the host.
    juce::String hostName;
    auto rest = commandLine;
    for (const char* name : { "Photoshop", "PHOTOS" })
        if (rest.isNotEmpty() && rest.contains (name))
        {
            hostName = name;
            rest = rest.trimCharactersAtStart (name);
        }

    static const struct { const char* name; HostKind kind; } kinds[] = {
        { "lightroom", HostKind::lightroom }, { "photoshop", HostKind::photoshop },
        { "paintShop", HostKind::paintShop }, { "Affinity", HostKind::affinityPhoto }
    };
    // Case does not matter here. A name that matches no entry leaves the host kind as it was.
    for (const auto& k : kinds)
        if (hostName.equalsIgnoreCase (k.name))
        {
            setHostKind (k.kind);
            break;
        }
}

int GenericAppComponent::getProcessArgumentCount() const
{
    // JUCE's array leaves out the program's own name and the 1 puts it back, so a start without
    // arguments counts as 1 and fails the test for 2 in setupExchangePaths.
    return juce::JUCEApplicationBase::getCommandLineParameterArray().size() + 1;
}

// All four paths come from one base and are set together, so they cannot point into different
// folders. The callers here pass a base that ends in a slash.
void GenericAppComponent::setExchangeBaseFolder (const juce::String& base)
{
    imgPath = hostExchange::normaliseExchangePath (base, hostExchange::imgFileName);
    flagPath = hostExchange::normaliseExchangePath (base, hostExchange::flagFileName);
    dataPath = hostExchange::normaliseExchangePath (base, hostExchange::dataFileName);
    actionDataPath = hostExchange::normaliseExchangePath (base, hostExchange::actionDataFileName);
}

void GenericAppComponent::setupExchangePaths()
{
    if (! isPluginHost())
        return;
    juce::Thread::sleep (500);

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    auto elementsFolderHasImg = [&home] {
        for (const char* editor : { "com.adobe.pse11editor", "com.adobe.pse12editor", "com.adobe.pse13editor" })
            if (home.getChildFile ("Library/Containers").getChildFile (editor).getChildFile ("Data/Documents")
                    .getChildFile (hostExchange::imgFileName).existsAsFile())
                return true;
        return false;
    };
    // Leaves the paths unset when nothing points to an exchange: no arguments, a host kind without
    // a folder of its own, and no image file in the editors' containers. Any one of the three is
    // enough to go on.
    if (getProcessArgumentCount() < 2 && ! isHost (HostKind::affinityPhoto) && ! elementsFolderHasImg())
        return;

    // The folder the products of the maker share, beside this product's own support folder.
    auto base = getApplicationSupportFolder().getParentDirectory().getChildFile ("TovanelCommon").getFullPathName() + "/";
    // This host kind uses its own container folder in place of the shared one.
    if (isHost (HostKind::affinityPhoto))
        base = home.getChildFile ("Library/Containers/com.seriflabs.affinityphoto/Data/Documents").getFullPathName() + "/";
    setExchangeBaseFolder (base);
}

// _Exit ends the process without running destructors or exit handlers, so open C streams are
// flushed by hand first. Nothing after a call to this runs.
void GenericAppComponent::exitProcess (int code)
{
    std::fflush (nullptr);
    std::_Exit (code);
}

// Reads only the header, to learn the category and whether action data follows, before any picture
// is loaded. Either file failing ends the process with the exit code for files that cannot be
// opened.
void GenericAppComponent::readHostHeader()
{
    if (! isPluginHost() || ! usesExchangeFiles())
        return;

    hostExchange::HostExchangeFile flag (flagPath, "r+b");
    hostExchange::HostImageFile header;
    if (! flag.isOpen() || hostExchange::readHostImageFile (imgPath, true, header).failed())
    {
        exitProcess (hostExchange::unopenableExitCode);
        return;
    }
    hostCategoryName = header.categoryName;
    actionDataLength = header.actionDataLength;
}

void GenericAppComponent::exitUnlessImgOpens()
{
    // The mode r+b opens an existing file for reading and writing and never creates one, so a
    // missing or write-protected file ends the process here.
    hostExchange::HostExchangeFile img (imgPath, "r+b");
    if (! img.isOpen())
        exitProcess (hostExchange::unopenableExitCode);
}

void GenericAppComponent::startHostExchangeAfterShow()
{
    if (! isPluginHost())
        return;

    if (usesExchangeFiles())
    {
        exitUnlessImgOpens();
        // Header only: the category can be chosen now, while the pixels wait for the timer started
        // below.
        if (! readHostImageFile (imgPath, true))
            exitProcess (hostExchange::unopenableExitCode);
        else if (! isLayersMode())
            selectCategoryByName (hostCategoryName, 0, true);
    }
    // timerCallback answers this with reloadHostImage. A host kind without exchange files starts
    // the timer too, but then only the view is fitted.
    startTimer (reloadHostImageTimerId, 325);
}

void GenericAppComponent::reloadHostImage()
{
    if (usesExchangeFiles())
    {
        exitUnlessImgOpens();
        if (! readHostImageFile (imgPath, false))
        {
            exitProcess (hostExchange::unopenableExitCode);
            return;
        }
    }
    // Fitting the view matters only when the user will edit; with action data the picture is not
    // shown.
    if (actionDataLength == 0)
        if (auto* document = getDocument())
            document->fitToView (false);
}

// With headerOnly the category name and action data length are updated and the current picture
// stays. A full read replaces the picture, deletes the file and may carry on through
// writeBackToHost before it returns.
bool GenericAppComponent::readHostImageFile (const juce::String& path, bool headerOnly)
{
    if (! isPluginHost())
        return false;

    // The whole file is read and checked before the picture being edited is let go.
    hostExchange::HostImageFile contents;
    if (hostExchange::readHostImageFile (path, headerOnly, contents).failed())
        return false;
    hostCategoryName = contents.categoryName;
    actionDataLength = contents.actionDataLength;
    if (headerOnly)
        return true;

    releasePhotoForLoad();
    workingHostMask.reset();

    // Record, profile and mask describe the host's own form of the picture.
    // writeResultToHostBuffer uses them to turn the result back into it.
    hostRecord = contents.record;
    hostProfile = std::move (contents.profile);
    auto picture = hostExchange::convertHostPixels (contents);
    hostMask = std::move (picture.mask);
    sourceImage = std::move (picture.image);
    // Needs hostProfile from this same file, so it comes after the profile has been taken over.
    hostProfileToSRGB (sourceImage);

    // Must come before applyHostActionData: with action data that call writes the result to this
    // same path, and a later delete would remove it. A failed read returns earlier and leaves the
    // file in place.
    juce::File (path).deleteFile();
    applyHostActionData();
    return true;
}

void GenericAppComponent::hostProfileToSRGB (OwnedImage& image)
{
    if (isPluginHost() && image != nullptr)
        hostExchange::convertWithProfile (*image, hostProfile, true);
}

// The reverse of hostProfileToSRGB, using the same profile with the direction flag turned. Outside
// a host kind neither changes the image.
void GenericAppComponent::sRGBToHostProfile (OwnedImage& image)
{
    if (isPluginHost() && image != nullptr)
        hostExchange::convertWithProfile (*image, hostProfile, false);
}

// Without action data the picture is set up for editing and the call ends. Otherwise the stored
// settings are loaded over it and the result is written back at once.
void GenericAppComponent::applyHostActionData()
{
    if (actionDataLength == 0)
    {
        setupLoadedImage (false);
        refresh();
        return;
    }

    // Re-applying earlier settings: the picture is never shown for editing, only written back.
    previewRenderSuppressed = true;
    setupLoadedImage (false);
    const auto settings = loadPropertySetFromPlistFile (juce::File (actionDataPath));
    if (isLayersMode())
        layerManager->loadLayers (settings, this, LayerStateOptions {}, false);
    else
    {
        refresh();
        selectCategoryByName (hostCategoryName, 0, true);

        // Settings of an effect the category does not have leave the current effect as it is.
        const auto name = settings.getValue ("EffectName");
        // The category is selected first, since the effect is looked up by type name in the
        // current category only.
        const auto effects = getCurrentCategory().effects;
        for (size_t i = 0; i < effects.size(); ++i)
            if (effects[i]->getTypeName() == name)
            {
                // Selected without a render, because the stored state replaces the effect's values
                // on the next lines and writeBackToHost renders anyway.
                selectEffect ((int) i, false);
                if (auto* effect = layerManager->getFirstEffectLayer())
                    effect->loadState (settings, LayerStateOptions {});
                break;
            }
    }
    writeBackToHost();
}

// The counterpart of applyHostActionData: what is saved here is what a later run loads. With a
// single effect its type name goes in as EffectName, the key that run uses to find the effect
// again.
juce::String GenericAppComponent::getActionDataXml()
{
    SxPropertySet set;
    if (isLayersMode())
        layerManager->saveLayers (set, LayerStateOptions {});
    else if (auto* effect = layerManager->getFirstEffectLayer())
    {
        effect->saveState (set, LayerStateOptions {});
        set.setStringValue ("EffectName", effect->getTypeName());
    }

    auto xml = set.createXml();
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return xml->toString (format);
}

void GenericAppComponent::compositeWithHostMask (SxImageRgbaBytes& result, const SxImageRgbaBytes& source,
                                                 const SxImageAlphaByte& mask)
{
    if (! isPluginHost())
        return;
    compositeThroughMask (result, source, mask, nullptr);
    multiplyAlpha (result, source, nullptr);
}

// Turns the full-size result into packedResult, ready for writing. The result image itself is
// changed on the way.
void GenericAppComponent::writeResultToHostBuffer (OwnedImage& result)
{
    if (result == nullptr || sourceImage == nullptr)
        return;

    OwnedAlphaImage mask;
    // The mask is copied because the next step resizes it to the photo; hostMask keeps its own
    // form for packHostPixels below.
    if (hostMask != nullptr)
        mask.reset (new SxImageAlphaByte (*hostMask));
    hostExchange::resizeAlphaImageInPlace (mask, sourceImage->getWidth(), sourceImage->getHeight(), 1);
    compositeWithHostMask (*result, *sourceImage, *mask);
    // Comes after the compositing, which mixes the result with sourceImage while both are still in
    // sRGB.
    sRGBToHostProfile (result);
    packedResult = hostExchange::packHostPixels (hostRecord, *result, hostMask.get());
}

// Renders, packs, writes the picture and then the flag. Each failure is reported and returns
// before endHostRun, so the run stays open.
void GenericAppComponent::writeBackToHost()
{
    willSavePhoto();
    stopPresetPreviews();

    // renderHiRes reads this and skips rendering the preview again, since a run with action data
    // ends after the write. It is cleared right after, so later renders behave normally.
    fullSizeRenderEndsRun = actionDataLength != 0;
    auto result = renderFullSizeForOutput();
    fullSizeRenderEndsRun = false;
    // Without a picture the host would be handed back its own pixels as if edited.
    if (result == nullptr)
    {
        reportPhotoError ("Photo Not Saved", "The picture could not be rendered at full size.");
        return;
    }
    writeResultToHostBuffer (result);

    {
        hostExchange::HostExchangeFile img (imgPath, "r+b");
        if (img.isOpen())
        {
            img.close();
            // An earlier flag at this path goes before the new picture is written, so it cannot be
            // taken for the new one.
            juce::File (dataPath).deleteFile();
        }
    }

    juce::String applicationName = getProductName();
    if (auto* app = GenericApplication::getInstance())
        applicationName = app->getApplicationName();
    // The host takes the "done" flag as the sign that its picture is back: it is written only
    // after the picture, and a run whose picture did not go back stays open to say so.
    auto written = hostExchange::writeHostImageFile (imgPath, applicationName, getActionDataXml(), packedResult);
    // The first failure is kept in written, so the message below names the step that went wrong.
    if (written.wasOk())
        written = hostExchange::writeDoneFlag (dataPath);
    if (written.failed())
    {
        reportPhotoError ("Photo Not Saved", written.getMessage());
        return;
    }
    endHostRun();
}

// If the picture cannot be written, the swap file stays and the run goes on; both end only after a
// successful write.
void GenericAppComponent::writeBackInPlace()
{
    if (! writePictureInPlace())
        return;

    getApplicationSupportFolder().getChildFile (swapFileName).deleteFile();
    endHostRun();
}
