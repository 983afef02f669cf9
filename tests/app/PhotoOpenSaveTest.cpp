/*
 * Runs opening, dropping, saving and printing of photos through the product component, with its
 * renders, panels, alerts and undo hooks replaced by counters and recorded lists. A test loads a
 * fixture photo, may set a choose callback to stand for the user in the save panel, and then reads
 * the counters or the files written. Saves finish in the background, so the tests wait for pending
 * saves before reading a file, and pump the message loop before reading a failure report. Each
 * component keeps its settings and output in its own temporary folder.
 */
#include "support/FileResultAssertions.h"
#include "app/MurovelBWAppComponent.h"
#include "files/PhotoLoader.h"
#include "layers/StackTestLayers.h"
#include "layers/PropertySetText.h"
#include "layers/StaticImageLayer.h"
#include "platform/ExifMetadata.h"
#include "platform/ImageFileWriter.h"
#include "platform/StraightArgbImage.h"
#include "support/TestSupport.h"
#include "uikit/SxComponent.h"
#include "../files/PhotoFixtures.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

using namespace photofixtures;

namespace
{
/** An effect that counts the new pictures it is told about. */
struct CountingEffect : stacktest::AddRedLayer
{
    // Returns the derived type, so that an instance made from the prototype still counts; the
    // component casts its effect layer to CountingEffect.
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<CountingEffect>(); }

    void imageChanged (SxImageRgbaBytes* image, bool flag) override
    {
        // The base class gets the call first, so the layer keeps working as a real effect and the
        // full-size render can be checked for its change to red.
        AddRedLayer::imageChanged (image, flag);
        ++imageChanges;
        lastImage = image;
    }
    int imageChanges = 0;
    SxImageRgbaBytes* lastImage = nullptr;
};

/** The product component with its render, undo, alert and panel hooks recorded, and a
    settings file of its own. */
struct PhotoComponent : MurovelBWAppComponent
{
    PhotoComponent()
    {
        juce::PropertiesFile::Options options;
        // Kept in the temporary folder, so values such as the save count or the last save
        // directory do not carry over from one test to another.
        settingsFile = std::make_unique<juce::PropertiesFile> (folder.get().getChildFile ("settings.xml"), options);
        // The component's one effect, shown from the start.
        auto* prototype = keepEffectPrototype (std::make_unique<CountingEffect>());
        addEffectToCategory (prototype);
        // A plain pointer to the layer that the next line hands to the stack, which the tests use
        // to read its counters.
        effect = static_cast<CountingEffect*> (getEffectLayers().getLayerFor (*prototype));
        getLayerManager().appendLayer (getEffectLayers().take (*prototype));
    }
    ~PhotoComponent() override
    {
        // Must happen in this destructor: by the time the base class is destroyed, the folder, the
        // error list and the overrides of this class are gone, and a save still running could need
        // them.
        waitForPendingSaves();
    }

    // Only counts the request. No render runs, so the tests can compare exact numbers without
    // waiting for a render thread.
    void startRender (bool, const PixelRegion*) override { ++renders; }
    void pushUndoSnapshot() override { ++snapshots; }
    void resetUndoForLoad() override { ++undoResets; }
    void showLoadedImageInDocument (SxImageRgbaBytes* working) override { shown = working; }
    juce::PropertiesFile* getUserSettings() override { return settingsFile.get(); }
    void reportPhotoError (const juce::String& title, const juce::String& message) override
    {
        errors.add (title + ": " + message);
    }
    // Answers at once instead of showing a panel, so savePhoto() has the user's answer before it
    // returns. The suggested name is noted before configure() and choose can change the model, and
    // the same changed copy then goes to the completion.
    void runSavePanel (ImageSavePanelModel model, SavePanelCompletion completion) override
    {
        panelsShown.add (model.getNameFieldStringValue());
        tooltipsDuringPanel.push_back (getTooltipWindow() != nullptr);
        model.configure();
        if (choose)
            choose (model);
        // A result of 1 confirms and 0 cancels, so a test that leaves choose empty plays a user
        // who cancels.
        completion (choose ? 1 : 0, model);
    }

    void runPrintPanel (int width, int height, const juce::String& title, PrintPanelCompletion completion) override
    {
        printPanels.add (juce::String (width) + " x " + juce::String (height) + " " + title);
        PrintRequest request;
        // Sends the print to a PDF in the temporary folder, so a confirmed print leaves a file
        // that can be checked. When cancelled the request is still passed, but with result 0.
        request.pdfFile = folder.get().getChildFile ("printed.pdf");
        completion (printConfirmed ? 1 : 0, request);
    }

    void clearRenderedPresetPreviews() override { ++stripClears; }
    void showAdvertisement() override { ++advertisements; }

    // Must stay declared before settingsFile: members are destroyed in reverse order, and the
    // settings file may still save itself to this folder as it goes.
    testsupport::TemporaryFolder folder;
    std::unique_ptr<juce::PropertiesFile> settingsFile;
    std::vector<bool> tooltipsDuringPanel;
    int stripClears = 0, advertisements = 0;
    bool printConfirmed = true;
    juce::StringArray printPanels;
    // Not owned. In layers mode a load deletes the layer behind it, so it must not be used after
    // that.
    CountingEffect* effect = nullptr;
    int renders = 0, snapshots = 0, undoResets = 0;
    SxImageRgbaBytes* shown = nullptr;
    juce::StringArray errors, panelsShown;
    using GenericAppComponent::renderFullSizeForOutput;
    // Changes the panel's model the way a user would, for example the directory or the format.
    // Empty means cancel.
    std::function<void (ImageSavePanelModel&)> choose;
};

// The swap file is found by the component's fixed name and not through the temporary folder, so
// another component's load may have left its contents.
std::vector<uint8_t> swapFileBytes()
{
    return readBytes (SxImageRgbaBytes::swapFileFor (GenericAppComponent::swapFileName));
}

/** A failed write reports on the message thread: runs the loop until the report is in. */
bool reported (const PhotoComponent& c)
{
    // Gives false if no report arrives before the pump gives up, which is why callers assert on it
    // before reading errors[0].
    return apptest::pumpUntil ([&c] { return ! c.errors.isEmpty(); });
}

} // namespace

TEST (PhotoOpen, LoadsTheLargePhotoAndStartsEditingIt)
{
    PhotoComponent c;
    ASSERT_TRUE (c.loadImageFile (elephants(), false)) << c.errors.joinIntoString ("\n");

    auto* source = c.getSourceImage();
    auto* working = c.getWorkingImage();
    ASSERT_NE (working, nullptr);
    EXPECT_EQ (source->getWidth(), 5640);
    EXPECT_EQ (source->getHeight(), 3172);
    EXPECT_EQ (working->getWidth(), 1301);
    EXPECT_EQ (working->getHeight(), 732);
    EXPECT_EQ (c.getDpiWidth(), 350.0f);
    EXPECT_NE (c.getExifDictionary().find ("Exif.Photo.DateTimeOriginal"), nullptr);
    EXPECT_EQ (c.getCurrentFile(), elephants());

    // The stack: the base layer below the effect, both told about the working picture.
    auto* base = dynamic_cast<StaticImageLayer*> (c.getLayerManager().getLayer (0));
    ASSERT_NE (base, nullptr);
    EXPECT_EQ (base->getSourceImage(), working);
    EXPECT_EQ (c.getLayerManager().getLayer (1), c.effect);
    // Exactly one call: the effect was already in the stack before the load, so it must hear of
    // the new picture, but not twice.
    EXPECT_EQ (c.effect->imageChanges, 1);
    EXPECT_EQ (c.effect->lastImage, working);
    EXPECT_EQ (c.shown, working);
    EXPECT_EQ (c.undoResets, 1);
    // One snapshot after one reset: the freshly loaded state is the first entry that undo can
    // return to.
    EXPECT_EQ (c.snapshots, 1);
    EXPECT_EQ (c.renders, 1);
    EXPECT_TRUE (c.isFirstLoadDone());

    // The unedited photo in the swap file, written once the first picture is shown (here on
    // demand): 16-bit little-endian size, then the pixels.
    EXPECT_TRUE (c.isSwapFilePending());
    c.writePendingSwapFile();
    EXPECT_FALSE (c.isSwapFilePending());
    const auto swap = swapFileBytes();
    // Four header bytes, two for the width and two for the height, and then the full-size pixels
    // with nothing between or after them.
    ASSERT_EQ (swap.size(), 4 + source->getByteCount());
    // The low byte comes first: 5640 is 22 * 256 + 8, so the file starts with 8 and 22, and 3172
    // is 12 * 256 + 100, stored as 100 and 12.
    EXPECT_EQ (swap[0] | (swap[1] << 8), 5640);
    EXPECT_EQ (swap[2] | (swap[3] << 8), 3172);
    // Compares only the first 4096 bytes of the pixels; the size check above covers the rest of
    // the length.
    EXPECT_EQ (std::memcmp (swap.data() + 4, source->getPixels(), 4096), 0);

    const auto* settings = c.getUserSettings();
    EXPECT_EQ (settings->getValue ("ImagePath"), elephants().getFullPathName());
    EXPECT_TRUE (settings->getBoolValue ("freshProject"));
    EXPECT_EQ (settings->getIntValue ("freshProjectUndoCount"), 0);

    // The full-size picture goes through the effect, and the stack goes back to the preview.
    auto full = c.renderFullSizeForOutput();
    ASSERT_NE (full, nullptr);
    EXPECT_EQ (full->getWidth(), 5640);
    // Byte 0 of a pixel is alpha and byte 1 is red, which the effect raises by one. The cast
    // brings the int sum back to a byte: for a red of 255 the sum 256 could never equal one.
    EXPECT_EQ (full->getRowPointer (100)[1], (uint8_t) (source->getRowPointer (100)[1] + 1));
    EXPECT_EQ (base->getSourceImage(), working);
}

TEST (PhotoOpen, AFileThatCannotBeOpenedLeavesThePhotoBeforeIt)
{
    PhotoComponent c;
    ASSERT_TRUE (c.loadImageFile (smallJpeg(), false));
    // The pointers themselves are compared later, so a failed load must keep the same image
    // objects and not just equal copies.
    auto* source = c.getSourceImage();
    auto* working = c.getWorkingImage();
    const auto swapBefore = swapFileBytes();
    const int rendersBefore = c.renders;

    const auto jpeg = readBytes (smallJpeg());
    // Three ways to fail: a JPEG that starts correctly but stops halfway, text under an image
    // extension, and a file with no bytes at all.
    const struct { const char* name; std::vector<uint8_t> bytes; } cases[] = {
        { "truncated.jpg", std::vector<uint8_t> (jpeg.begin(), jpeg.begin() + (long) jpeg.size() / 2) },
        { "text.png", { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g' } },
        { "empty.tif", {} },
    };
    for (const auto& bad : cases)
    {
        const auto file = c.folder.get().getChildFile (bad.name);
        writeBytes (file, bad.bytes);
        EXPECT_FALSE (c.loadImageFile (file, false)) << bad.name;
        EXPECT_EQ (c.getSourceImage(), source);
        EXPECT_EQ (c.getWorkingImage(), working);
        EXPECT_EQ (c.getCurrentFile(), smallJpeg());
        // The base layer must still show the old working picture too; a load that switched the
        // layer before decoding had succeeded would fail here.
        EXPECT_EQ (dynamic_cast<StaticImageLayer*> (c.getLayerManager().getLayer (0))->getSourceImage(), working);
    }
    EXPECT_EQ (swapFileBytes(), swapBefore);
    EXPECT_EQ (c.renders, rendersBefore);
    // One alert for each bad file, in the order tried, so errors[0] belongs to the truncated JPEG.
    ASSERT_EQ (c.errors.size(), 3);
    EXPECT_TRUE (c.errors[0].startsWith ("Photo Not Opened: \"truncated.jpg\" could not be opened.")) << c.errors[0];
}

TEST (PhotoOpen, DropsOpenTheFirstPhotoAndAreRefusedInPluginHosts)
{
    PhotoComponent c;
    const auto png = c.folder.get().getChildFile ("dropped.png");
    ASSERT_TRUE (smallPng().copyFileTo (png));

    // The text file comes first and must be passed over. The PNG is then the first photo in the
    // list, so it is the one that opens, not the JPEG after it.
    const juce::StringArray mixed { "/tmp/notes.txt", png.getFullPathName(), smallJpeg().getFullPathName() };
    // One usable file is enough for interest, while a GIF alone or an empty list is not. The same
    // mixed list is refused when the host is Photos or Photoshop, since the host supplies the
    // picture there.
    const struct { HostKind hostKind; juce::StringArray files; bool interested; } cases[] = {
        { HostKind::standalone, mixed, true }, { HostKind::standalone, { "/a/b.gif" }, false },
        { HostKind::standalone, {}, false }, { HostKind::applePhotos, mixed, false },
        { HostKind::photoshop, mixed, false }, { HostKind::touchPlatform, mixed, true },
    };
    for (const auto& d : cases)
    {
        c.setHostKind (d.hostKind);
        EXPECT_EQ (c.isInterestedInFileDrag (d.files), d.interested) << (int) d.hostKind << " " << d.files.joinIntoString (",");
    }

    // The last case left the component as touchPlatform, so the kind is set back before the drop.
    c.setHostKind (HostKind::standalone);
    c.filesDropped (mixed, 10, 10);
    EXPECT_EQ (c.getCurrentFile(), png);
    EXPECT_NE (c.getWorkingImage(), nullptr);
}

/** A panel holding the exclusive mode that notes which photo was current when told. */
struct ExclusivePanel : juce::Component, SxModalReleaseHandler
{
    explicit ExclusivePanel (GenericAppComponent& c) : owner (c) {}
    // Notes the file that is current at the moment of the call, which is what lets the test tell a
    // call before the load from one after it.
    void inputReleasedWhenModal() override { photosWhenTold.add (owner.getCurrentFile().getFileName()); }
    GenericAppComponent& owner;
    juce::StringArray photosWhenTold;
};

TEST (PhotoOpen, ADropFirstTellsThePanelHoldingTheExclusiveMode)
{
    PhotoComponent c;
    ASSERT_TRUE (c.loadImageFile (smallPng(), false));
    ExclusivePanel panel (c);

    c.filesDropped ({ smallJpeg().getFullPathName() }, 0, 0); // nobody holds the mode
    c.beginExclusiveMode (&panel);
    c.filesDropped ({ smallPng().getFullPathName() }, 0, 0);
    // Ends the mode while the panel still exists: it is declared after the component and so is
    // destroyed first.
    c.endExclusiveMode();

    // A single entry: the first drop happened before the panel took the mode, and the second found
    // Aqua.jpg still current.
    EXPECT_EQ (panel.photosWhenTold, juce::StringArray ({ "Aqua.jpg" })); // told before the load
    EXPECT_EQ (c.getCurrentFile(), smallPng());
}

TEST (PhotoOpen, LoadClearsStripPreviewsAndShowsTheAdvertisementFromTheSixthSave)
{
    PhotoComponent c;
    // The two middle cases hold the limit: 5 saves show nothing, 6 show the advertisement once for
    // that load.
    const struct { int saveCount; int advertisements; } cases[] = { { 0, 0 }, { 5, 0 }, { 6, 1 }, { 40, 1 } };
    int loads = 0;
    for (const auto& d : cases)
    {
        // The advertisement count starts again for each case, while stripClears keeps growing and
        // is compared with the number of loads so far.
        c.advertisements = 0;
        c.getUserSettings()->setValue ("currentSaveCount_v2", d.saveCount);
        ASSERT_TRUE (c.loadImageFile (smallPng(), false));
        ++loads;
        EXPECT_EQ (c.advertisements, d.advertisements) << d.saveCount;
        EXPECT_EQ (c.stripClears, loads);
    }
    c.setupLoadedImage (true); // the crop's Apply and "Reset Layers"
    // Setting up the picture again without reading a file also clears the previews, so the count
    // goes one above the number of loads.
    EXPECT_EQ (c.stripClears, loads + 1);
}

/** The layered products: each photo starts from the kept startup layers, if any. */
struct LayersPhotoComponent : PhotoComponent
{
    bool isLayersMode() const override { return true; }
    bool supportsStartupSettings() const override { return true; }
    // Counts only restores that really took place; a load with no usable startup settings must
    // leave it at 0.
    void startupLayersRestored() override { ++restored; }
    void layerSelected (Layer* layer) override { selected = layer; }
    int restored = 0;
    Layer* selected = nullptr;
};

TEST (PhotoOpen, LayersModeStartsEachPhotoFromTheKeptStartupLayers)
{
    LayersPhotoComponent c;
    // A load in layers mode deletes the stack's layers, the effect shown first among them.
    const auto className = c.effect->getClassName();
    SxPropertySet kept;
    // The keys are numbered from 1 and the base layer is not counted: a LayerCount of 1 gives a
    // stack of two, with the restored effect at index 1.
    kept.setIntValue ("LayerCount", 1);
    kept.setIntValue ("SelectedLayer", 1);
    kept.setStringValue ("ClassName1", className);
    kept.setStringValue ("EffectDictionary1", xmlTextOf (SxPropertySet()));

    // An empty text, broken XML and a valid set without layers must all restore nothing and still
    // let the photo load. Only the last case describes a layer.
    const struct { juce::String text; int restored; } cases[] = {
        { {}, 0 }, { "<not xml", 0 }, { xmlTextOf (SxPropertySet()), 0 }, { xmlTextOf (kept), 1 },
    };
    for (const auto& d : cases)
    {
        c.restored = 0;
        // Cleared before each load, as the layer it points to may be deleted when the next photo
        // replaces the stack.
        c.selected = nullptr;
        c.getUserSettings()->setValue ("startupLayerSettings", d.text);
        ASSERT_TRUE (c.loadImageFile (smallPng(), false));
        auto& stack = c.getLayerManager();
        EXPECT_NE (dynamic_cast<StaticImageLayer*> (stack.getLayer (0)), nullptr);
        EXPECT_EQ (c.restored, d.restored) << d.text;
        if (d.restored == 0)
            continue;
        ASSERT_EQ (stack.getNumLayers(), 2);
        EXPECT_EQ (stack.getLayer (1)->getClassName(), className);
        EXPECT_EQ (c.selected, stack.getLayer (1));
        // The restoring case is the fourth load, and each load adds one snapshot, so the running
        // total is 4.
        EXPECT_EQ (c.snapshots, 4); // undo starts again after every load
    }
}

TEST (PhotoOpen, PluginHostsScaleTheHostMaskToTheWorkingSize)
{
    PhotoComponent c;
    // Left half unselected, right half selected, at the photo's full size.
    auto* mask = new SxImageAlphaByte (2560, 1600);
    // Only columns 1280 to 2559 are written. The left half relies on a new mask starting out as
    // zeros.
    for (int y = 0; y < 1600; ++y)
        std::memset (mask->getRowPointer (y) + 1280, 255, 1280);
    c.setHostMask (mask);

    ASSERT_TRUE (c.loadImageFile (smallJpeg(), false));
    EXPECT_EQ (c.getWorkingHostMask(), nullptr); // standalone: the mask is not used

    // The kind has to be set before loading, since the mask is scaled as part of the load; the
    // same photo is therefore loaded again.
    c.setHostKind (HostKind::photoshop);
    ASSERT_TRUE (c.loadImageFile (smallJpeg(), false));
    auto* working = c.getWorkingHostMask();
    ASSERT_NE (working, nullptr);
    EXPECT_EQ (working->getWidth(), c.getWorkingImage()->getWidth());
    EXPECT_EQ (working->getHeight(), c.getWorkingImage()->getHeight());
    // The edge falls in the middle: for a width of 1301, column 1280 of 2560 lands at 650.5. The
    // checks use columns 648 and 652, so pixels blended by the scaling at the edge do not matter.
    const int w = working->getWidth();
    for (int y : { 0, working->getHeight() - 1 })
    {
        EXPECT_EQ (working->getRowPointer (y)[0], 0);
        EXPECT_EQ (working->getRowPointer (y)[w / 2 - 2], 0);
        EXPECT_EQ (working->getRowPointer (y)[w / 2 + 2], 255);
        EXPECT_EQ (working->getRowPointer (y)[w - 1], 255);
    }
}

TEST (PhotoSaveFlow, SavesJpegOnWhiteAndPngWithAlphaCarryingResolutionAndExif)
{
    PhotoComponent c;
    const auto photoFile = writeTransparentPhoto (c.folder.get());
    ASSERT_TRUE (c.loadImageFile (photoFile, false)) << c.errors.joinIntoString ("\n");
    // 240 dpi is 9448.8 pixels per metre and is stored as the whole number 9449, which reads back
    // as 240.005. The tolerance allows for that.
    EXPECT_NEAR (c.getDpiWidth(), 240.0f, 0.05f); // pHYs counts pixels per metre
    EXPECT_NEAR (c.getDpiHeight(), 180.0f, 0.05f);

    const auto out = c.folder.get().getChildFile ("out");
    out.createDirectory();
    // Index 0 saves a JPEG and index 2 a PNG. The lambda holds index by reference, which works
    // because the panel is answered inside savePhoto(), within the same turn of the loop.
    for (int index : { 0, 2 })
    {
        c.choose = [&] (ImageSavePanelModel& model)
        {
            model.setDirectory (out);
            model.selectFormatIndex (index);
        };
        c.savePhoto();
    }
    // The writes run in the background, so both files are complete only after this wait.
    c.waitForPendingSaves();
    // The tooltips are away while the panel shows and come back after it.
    EXPECT_EQ (c.tooltipsDuringPanel, std::vector<bool> ({ false, false }));
    EXPECT_NE (c.getTooltipWindow(), nullptr);
    // The panel is offered the photo's own name both times; the extension of the written file
    // follows the chosen format, which gives transparent.jpg for the first.
    EXPECT_EQ (c.panelsShown, juce::StringArray ({ "transparent.png", "transparent.png" }));
    EXPECT_EQ (c.getUserSettings()->getValue ("LastDirectoryForSave"), out.getFullPathName());

    LoadedPhoto jpeg, png;
    ASSERT_TRUE (testsupport::succeeded (photoLoader::load (out.getChildFile ("transparent.jpg"), jpeg)));
    ASSERT_TRUE (testsupport::succeeded (photoLoader::load (out.getChildFile ("transparent.png"), png)));
    for (auto* saved : { &jpeg, &png })
    {
        EXPECT_EQ (saved->image->getWidth(), 120);
        EXPECT_NEAR (saved->dpiWidth, 240.0f, 0.05f);
        EXPECT_NEAR (saved->dpiHeight, 180.0f, 0.05f);
        ASSERT_NE (saved->exif.find ("Exif.Photo.ExposureTime"), nullptr);
        EXPECT_EQ (*saved->exif.find ("Exif.Photo.ExposureTime"), *c.getExifDictionary().find ("Exif.Photo.ExposureTime"));
    }

    // The rendered picture (the effect adds 1 to red) whole in the PNG; its fully transparent
    // first pixel white in the JPEG.
    auto rendered = c.renderFullSizeForOutput();
    // PNG is lossless, so every byte must match the render. JPEG is not, so its white pixel only
    // has to reach 245 in each colour channel.
    EXPECT_EQ (std::memcmp (png.image->getPixels(), rendered->getPixels(), rendered->getByteCount()), 0);
    EXPECT_EQ (rendered->getPixels()[0], 0);
    const auto* white = jpeg.image->getRowPointer (0);
    EXPECT_GE (std::min ({ white[1], white[2], white[3] }), 245);
    EXPECT_EQ (jpeg.image->getPixels()[0], 255);
}

TEST (PhotoSaveFlow, ASidewaysPhotoOpensAndSavesUprightKeepingItsMetadata)
{
    PhotoComponent c;
    const auto photoFile = c.folder.get().getChildFile ("tagged.jpg");
    ASSERT_TRUE (writeTaggedPhoto (photoFile)); // 60 x 40 stored, orientation 6
    ASSERT_TRUE (c.loadImageFile (photoFile, false)) << c.errors.joinIntoString ("\n");
    // Orientation 6 means a quarter turn for display, so the 60 x 40 pixels become 40 x 60 on
    // loading.
    ASSERT_EQ (c.getSourceImageOfPhoto()->getWidth(), 40);
    EXPECT_GT (c.getWorkingImage()->getHeight(), c.getWorkingImage()->getWidth());

    const auto out = c.folder.get().getChildFile ("out");
    out.createDirectory();
    c.choose = [&] (ImageSavePanelModel& model)
    {
        model.setDirectory (out);
        model.selectFormatIndex (3);
    };
    c.savePhoto();
    c.waitForPendingSaves();
    const auto saved = out.getChildFile ("tagged.tiff");
    LoadedPhoto written;
    ASSERT_TRUE (testsupport::succeeded (photoLoader::load (saved, written)));
    EXPECT_EQ (written.image->getWidth(), 40);
    EXPECT_EQ (written.image->getHeight(), 60);
    // Reads the tags through Exiv2 directly instead of the product's loader, so the loader cannot
    // hide a tag that was written wrongly.
    const auto metadata = metadataByExiv2 (saved);
    // Both orientation tags must now say 1: the saved pixels are already upright, and a kept 6
    // would make viewers turn the picture a second time. The other tags must come through
    // unchanged.
    for (const auto& [key, value] : std::map<juce::String, juce::String> {
             { "Exif.Image.Orientation", "1" }, { "Exif.Image.Make", "MurovelCam" }, { "Exif.Image.Artist", "Ana Lind" },
             { "Exif.GPSInfo.GPSLatitudeRef", "N" }, { "Iptc.Application2.Byline", "Ana Lind" }, { "Xmp.tiff.Orientation", "1" } })
        EXPECT_EQ (metadata.count (key) ? metadata.at (key) : "(missing)", value) << key;
}

TEST (PhotoSaveFlow, CancelWritesNothingAndAFailedWriteIsReported)
{
    PhotoComponent c;
    ASSERT_TRUE (c.loadImageFile (smallPng(), false));

    c.showTooltips();
    c.savePhoto(); // no choice: cancelled
    // A cancelled panel must not change the remembered save directory either.
    EXPECT_EQ (c.getUserSettings()->getValue ("LastDirectoryForSave"), "");
    EXPECT_EQ (c.tooltipsDuringPanel, std::vector<bool> ({ false }));
    EXPECT_NE (c.getTooltipWindow(), nullptr);

    // This folder is never created, so the panel is confirmed and it is the write itself that
    // fails.
    c.choose = [&] (ImageSavePanelModel& model) { model.setDirectory (c.folder.get().getChildFile ("gone")); };
    c.savePhoto();
    c.waitForPendingSaves();
    // Waiting for the save is not enough: the report is delivered by the message loop, which has
    // to run first.
    ASSERT_TRUE (reported (c));
    ASSERT_EQ (c.errors.size(), 1);
    EXPECT_TRUE (c.errors[0].startsWith ("Photo Not Saved: \"Spring.png\" could not be saved.")) << c.errors[0];
}

TEST (PhotoSaveFlow, AFullDiskIsNamedInTheAlertAndTheSameSaveWorksOnceThereIsRoom)
{
    // Declared before the component, so the disk is still there while the component's destructor
    // waits for its saves.
    testsupport::SmallDisk disk (1024);
    if (! disk.isMounted())
        GTEST_SKIP() << "a small file system cannot be mounted here";
    PhotoComponent c;
    ASSERT_TRUE (c.loadImageFile (smallPng(), false));
    disk.fill();

    c.choose = [&] (ImageSavePanelModel& model) { model.setDirectory (disk.get()); };
    c.savePhoto();
    c.waitForPendingSaves();
    ASSERT_TRUE (reported (c));
    ASSERT_EQ (c.errors.size(), 1);
    EXPECT_TRUE (c.errors[0].startsWith ("Photo Not Saved: There is not enough space on the disk to save \"Spring.png\".")) << c.errors[0];
    // The one file left is the filler: a failed save must not leave a partial picture behind.
    EXPECT_EQ (disk.get().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

    // The picture and its edits are still there: with room, the same save writes them.
    disk.get().getChildFile ("filler").deleteFile();
    c.savePhoto();
    c.waitForPendingSaves();
    // Still the one error from the first attempt, so the second save added none.
    EXPECT_EQ (c.errors.size(), 1);
    LoadedPhoto saved;
    EXPECT_TRUE (testsupport::succeeded (photoLoader::load (disk.get().getChildFile ("Spring.png"), saved)));
}

TEST (PhotoPrintFlow, PrintsTheFullSizePictureOrNothingWhenCancelled)
{
    PhotoComponent c;
    c.print(); // no photo yet: nothing to print
    // Without a photo the user gets an alert, and the print panel is never reached.
    EXPECT_EQ (c.errors.size(), 1);
    EXPECT_TRUE (c.printPanels.isEmpty());

    ASSERT_TRUE (c.loadImageFile (smallJpeg(), false));
    c.printConfirmed = false;
    c.print();
    EXPECT_FALSE (c.folder.get().getChildFile ("printed.pdf").exists());

    c.printConfirmed = true;
    c.print();
    // Both the cancelled and the confirmed print reached the panel, with the photo's full size and
    // not the size of the working picture.
    EXPECT_EQ (c.printPanels, juce::StringArray ({ "2560 x 1600 Aqua", "2560 x 1600 Aqua" }));
    EXPECT_GT (c.folder.get().getChildFile ("printed.pdf").getSize(), 1000);
    // Cancelling is not an error, so the count still holds only the print without a photo.
    EXPECT_EQ (c.errors.size(), 1);
}
