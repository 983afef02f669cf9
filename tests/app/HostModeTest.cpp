/*
 * Runs the app the way an image editor starts it as a plug-in and checks what it leaves behind.
 * One group passes the picture through files in an exchange folder: a flag file, the picture file,
 * saved settings and a done flag. The other edits a handed-over photo in place. The app's endings
 * and alerts are overridden to be recorded, so a test can go on after a failed save and try again,
 * while two tests start a separate probe process to see real exit codes.
 */
#include "AppTestSupport.h"

#include "../files/HostExchangeFixtures.h"
#include "files/HostExchange.h"

#include <gtest/gtest.h>

using namespace apptest;
using hostfixtures::ImgBuilder;

namespace
{
/** The product component as a host's plug-in starts it: exchange kind 2 with the exchange
    folder in the test's own folder, the end of the run recorded instead of quitting. */
struct HostApp : TestApp
{
    // Keeps the exchange inside the test's temporary folder. getFullPathName gives a folder
    // without a trailing separator, so one is added.
    HostApp()
    {
        setHostKind (HostKind::photoshop);
        base = folder.get().getChildFile ("TovanelCommon");
        base.createDirectory();
        setExchangeBaseFolder (base.getFullPathName() + "/");
    }

    // The test process was not started by a host, so the answer is supplied here.
    bool detectsHostFromParentProcess() const override { return true; }
    // Recording the code instead of quitting lets the app return to the test, so one test can
    // collect several codes in order.
    void exitProcess (int code) override { exitCodes.add (code); }
    void endHostRun() override { ++runsEnded; }
    void reportPhotoError (const juce::String& title, const juce::String& message) override { errors.add (title + ": " + message); }
    // With renderFails set, an empty image stands for a render that produced nothing; otherwise
    // the app's real full-size render runs.
    OwnedImage renderFullSizeForOutput() override { return renderFails ? OwnedImage() : TestApp::renderFullSizeForOutput(); }

    juce::File file (const char* name) const { return base.getChildFile (name); }
    void write (const char* name, const juce::MemoryBlock& bytes) { file (name).replaceWithData (bytes.getData(), bytes.getSize()); }
    // Waits for both the preview and any other render, pumping messages meanwhile, so that later
    // checks do not race a render still under way.
    void settle() { EXPECT_TRUE (pumpUntil ([this] { return ! isPreviewRendering() && ! isRenderBusy(); })); }

    juce::File base;
    juce::Array<int> exitCodes;
    int runsEnded = 0;
    juce::StringArray errors;
    bool renderFails = false;
};

/** The written-back Img file: application name, action-data text and the pixel block. */
struct WrittenBack
{
    // A block is a little-endian 32-bit length followed by that many bytes: 06 00 00 00 announces
    // six. The length is limited to between 0 and 1 MiB, so a damaged file cannot ask for a
    // negative or huge buffer.
    static juce::MemoryBlock readBlock (juce::InputStream& in)
    {
        juce::MemoryBlock block ((size_t) juce::jlimit (0, 1 << 20, in.readInt()));
        in.read (block.getData(), (int) block.getSize());
        return block;
    }
    // The last byte of a text block is its closing zero and is left out. For an empty block the
    // limit keeps the length at 0; fromUTF8 takes a negative length to mean text that runs to a
    // zero byte.
    static juce::String textOf (const juce::MemoryBlock& block)
    {
        return juce::String::fromUTF8 (static_cast<const char*> (block.getData()), juce::jmax (0, (int) block.getSize() - 1));
    }

    explicit WrittenBack (const juce::File& file)
    {
        juce::FileInputStream in (file);
        // The blocks carry no names and are told apart by position alone, so the reads must stay
        // in this order.
        name = textOf (readBlock (in));
        actionData = textOf (readBlock (in));
        pixels = readBlock (in);
    }

    juce::String name, actionData;
    juce::MemoryBlock pixels;
};
} // namespace

TEST (HostMode, PictureComesInForEditingAndGoesBackWithTheMaskedSourceKept)
{
    HostApp app;
    ImgBuilder img;
    img.record[8] = 1; // a selection: the first pixel selected, the second not
    img.record[13] = 2;
    // The length is given explicitly because the second mask byte is zero and would otherwise end
    // the string.
    img.mask = juce::MemoryBlock ("\xff\x00", 2);
    ASSERT_TRUE (app.file (hostExchange::flagFileName).create());
    app.write (hostExchange::imgFileName, img.bytes());

    app.readHostHeader();
    EXPECT_TRUE (app.exitCodes.isEmpty());
    EXPECT_EQ (app.getHostCategoryName(), "Murovel");

    ASSERT_TRUE (app.readHostImageFile (app.file (hostExchange::imgFileName).getFullPathName(), false));
    app.settle();
    // Reading takes the picture file away, so the one found under this name after saving must have
    // been written by the app.
    EXPECT_FALSE (app.file (hostExchange::imgFileName).exists());
    ASSERT_NE (app.getSourceImage(), nullptr);
    EXPECT_EQ (app.getSourceImage()->getPixel (1, 0), argb::pack (255, 0x40, 0x50, 0x60));
    // Compares pointers: the base layer works on the very same image object, not on an equal copy.
    EXPECT_EQ (app.getWorkingImage(), app.baseLayer()->getSourceImage());

    // An older done file is already there. The save must replace its three bytes rather than
    // append to them, which the exact four-byte comparison at the end shows.
    app.write (hostExchange::dataFileName, juce::MemoryBlock ("old", 3));
    app.savePhoto();
    EXPECT_EQ (app.runsEnded, 1);

    const WrittenBack back (app.file (hostExchange::imgFileName));
    EXPECT_EQ (back.name, app.getProductName());
    EXPECT_TRUE (back.actionData.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (back.actionData.contains ("EffectName"));
    // Two pixels of three bytes each, without alpha. The second pixel, the one outside the
    // selection, begins at byte 3.
    ASSERT_EQ (back.pixels.getSize(), 6u);
    // Outside the selection the source comes back unchanged.
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (back.pixels.getData()) + 3, 3),
               juce::MemoryBlock ("\x40\x50\x60", 3));
    juce::MemoryBlock done;
    app.file (hostExchange::dataFileName).loadFileAsData (done);
    EXPECT_EQ (done, juce::MemoryBlock ("\x20\x00\x00\x00", 4));
}

TEST (HostMode, AWriteBackThatFailsIsShownAndTheRunGoesOnWithoutTheDoneFlag)
{
    HostApp app;
    app.write (hostExchange::imgFileName, ImgBuilder().bytes());
    ASSERT_TRUE (app.readHostImageFile (app.file (hostExchange::imgFileName).getFullPathName(), false));
    app.settle();

    // A full-size render that gives nothing hands back neither the old pixels nor the flag.
    juce::MemoryBlock handedOver;
    // The contents under the picture file's name are taken before and after the save; a save that
    // fails must not change them.
    app.file (hostExchange::imgFileName).loadFileAsData (handedOver);
    app.renderFails = true;
    app.savePhoto();
    // Later saves render normally again, so the next failure comes from the file and not from the
    // picture.
    app.renderFails = false;
    EXPECT_EQ (app.runsEnded, 0);
    ASSERT_EQ (app.errors.size(), 1);
    EXPECT_EQ (app.errors[0], "Photo Not Saved: The picture could not be rendered at full size.");
    EXPECT_FALSE (app.file (hostExchange::dataFileName).exists());
    juce::MemoryBlock afterwards;
    app.file (hostExchange::imgFileName).loadFileAsData (afterwards);
    EXPECT_EQ (afterwards, handedOver);

    // Something else took the picture file's name after it was read.
    ASSERT_TRUE (app.file (hostExchange::imgFileName).deleteFile());
    // A folder under the picture file's name cannot be opened for writing, which makes the
    // write-back fail after a good render.
    ASSERT_TRUE (app.file (hostExchange::imgFileName).createDirectory());
    app.savePhoto();
    EXPECT_EQ (app.runsEnded, 0);
    ASSERT_EQ (app.errors.size(), 2);
    EXPECT_TRUE (app.errors[1].startsWith ("Photo Not Saved: The picture could not be handed back")) << app.errors[1];
    EXPECT_FALSE (app.file (hostExchange::dataFileName).exists());

    // The edit is still there: once the name is free, the same save hands it back.
    ASSERT_TRUE (app.file (hostExchange::imgFileName).deleteRecursively());
    app.savePhoto();
    EXPECT_EQ (app.runsEnded, 1);
    // Still the two earlier alerts: the save that works adds none.
    EXPECT_EQ (app.errors.size(), 2);
    EXPECT_EQ (WrittenBack (app.file (hostExchange::imgFileName)).pixels.getSize(), 6u);
    EXPECT_EQ (app.file (hostExchange::dataFileName).getSize(), 4);
}

TEST (HostMode, EarlierSettingsAreReappliedAndWrittenBackAtOnce)
{
    HostApp app;
    SxPropertySet settings;
    // Another effect is picked, given random values and saved with its name. The app is then put
    // back on effect 0, so finding the chosen effect later proves that it came from the file.
    app.effectSelected (1);
    app.effect()->randomize();
    app.effect()->saveState (settings, {});
    const auto chosen = app.effect()->getTypeName();
    settings.setStringValue ("EffectName", chosen);
    app.file (hostExchange::actionDataFileName).replaceWithText (settings.createXml()->toString());
    app.effectSelected (0);
    app.settle();

    ImgBuilder img;
    // These four bytes hold no settings. What gets reapplied is the XML in the separate
    // action-data file.
    img.actionData = juce::MemoryBlock ("1234", 4);
    app.write (hostExchange::imgFileName, img.bytes());
    // Cleared after the app has settled, so renders caused by switching effects are not counted
    // below.
    app.log.clear();
    ASSERT_TRUE (app.readHostImageFile (app.file (hostExchange::imgFileName).getFullPathName(), false));
    EXPECT_EQ (app.getActionDataLength(), 4);
    EXPECT_EQ (app.effect()->getTypeName(), chosen);
    // The test never calls savePhoto here; reading the picture was enough to apply the settings,
    // write back and end the run.
    EXPECT_EQ (app.runsEnded, 1);
    // One render, at full size: no preview for editing before or after it.
    EXPECT_EQ (app.log.size(), 1) << app.log.joinIntoString ("\n");
    const WrittenBack back (app.file (hostExchange::imgFileName));
    EXPECT_EQ (back.pixels.getSize(), 6u);
}

TEST (HostMode, UnopenableOrInvalidFilesEndTheRunWithTheExchangeCode)
{
    HostApp app;
    app.readHostHeader();
    // Neither the flag nor the picture file exists yet.
    EXPECT_EQ (app.exitCodes, juce::Array<int> ({ 174 }));

    ImgBuilder img;
    img.record[6] = 2; // no such layout
    ASSERT_TRUE (app.file (hostExchange::flagFileName).create());
    app.write (hostExchange::imgFileName, img.bytes());
    // This time both files are present and the record inside is what is refused. The list grows to
    // two codes because the recorded exit did not stop the app.
    app.reloadHostImage();
    EXPECT_EQ (app.exitCodes, juce::Array<int> ({ 174, 174 }));
    // A refused file must not leave a picture behind.
    EXPECT_EQ (app.getSourceImage(), nullptr);
}

TEST (HostMode, ExitCodeSeenFromARealProcess)
{
    testsupport::TemporaryFolder folder;
    const auto previous = juce::String (std::getenv ("XDG_DATA_HOME"));
    // The probe inherits this variable and looks for the exchange folder below it, so it has to be
    // set before a process starts.
    setenv ("XDG_DATA_HOME", folder.get().getFullPathName().toRawUTF8(), 1);
    const auto base = folder.get().getChildFile ("TovanelCommon");

    // Returns the exit code, or -1 if the probe did not start, which differs from the 0 and 174
    // expected below. The output is read to its end before waiting; a child that fills its pipe
    // with nobody reading would otherwise never exit.
    auto run = [] (const juce::String& arguments, juce::String& output) {
        juce::ChildProcess probe;
        if (! probe.start (juce::String (HOST_EXCHANGE_PROBE) + " " + arguments))
            return -1;
        output = probe.readAllProcessOutput();
        probe.waitForProcessToFinish (30000);
        return (int) probe.getExitCode();
    };

    juce::String output;
    // The exchange folder has not been created at this point.
    EXPECT_EQ (run ("Photoshop", output), 174);

    ASSERT_TRUE (base.createDirectory());
    ASSERT_TRUE (base.getChildFile (hostExchange::flagFileName).create());
    const auto bytes = ImgBuilder().bytes();
    ASSERT_TRUE (base.getChildFile (hostExchange::imgFileName).replaceWithData (bytes.getData(), bytes.getSize()));
    EXPECT_EQ (run ("Photoshop", output), 0);
    EXPECT_TRUE (output.contains ("kind 2 category Murovel")) << output;

    // Not started by a host: nothing is read, whatever the files say.
    EXPECT_EQ (run ("photo.jpg", output), 0);
    EXPECT_TRUE (output.contains ("kind 0 category")) << output;

    // The whole file is these four bytes. As a little-endian integer they make 2147483647, with no
    // data following.
    ASSERT_TRUE (base.getChildFile (hostExchange::imgFileName).replaceWithData ("\xff\xff\xff\x7f", 4));
    EXPECT_EQ (run ("Photoshop", output), 174);

    setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
}

namespace
{
/** A host that hands over a file to edit in place (kinds 3 and 4); the end of the run and the
    alerts are recorded. */
struct InPlaceHostApp : TestApp
{
    explicit InPlaceHostApp (HostKind kind) { setHostKind (kind); }
    void endHostRun() override { ++runsEnded; }
    void reportPhotoError (const juce::String& title, const juce::String& message) override { errors.add (title + ": " + message); }
    OwnedImage renderFullSizeForOutput() override { return renderFails ? OwnedImage() : TestApp::renderFullSizeForOutput(); }

    int runsEnded = 0;
    juce::StringArray errors;
    bool renderFails = false;
};
} // namespace

TEST (HostMode, InPlaceKindsWriteTheHandedOverPhotoBackAndEndTheRun)
{
    // JPEG stores no transparency, so see-through parts must end up on white, whichever way the
    // extension is written. PNG keeps its alpha, hence false in the last row.
    const struct { HostKind kind; const char* name; bool onWhite; } cases[] = {
        { HostKind::lightroom, "x.JPG", true },
        { HostKind::aperture, "x.jpeg", true },
        { HostKind::lightroom, "x.png", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.kind) + " " + c.name);
        testsupport::TemporaryFolder handedOver;
        const auto photo = photofixtures::writeTransparentPhoto (handedOver.get(), c.name);
        InPlaceHostApp app (c.kind);
        ASSERT_TRUE (app.loadImageFile (photo, false));
        app.savePhoto();
        // Joining the alerts into one text makes a failure print what the app complained about.
        ASSERT_EQ (app.errors.joinIntoString ("\n"), "");
        EXPECT_EQ (app.runsEnded, 1);

        // The photo alone, overwritten in place: no sidecar, no temporary file beside it.
        EXPECT_EQ (handedOver.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
        apptest::expectAppliedOverTransparentPhoto (photo, c.onWhite);
    }
}

TEST (HostMode, InPlaceWriteBackEndsARealProcess)
{
    testsupport::TemporaryFolder folder;
    const auto previous = juce::String (std::getenv ("XDG_DATA_HOME"));
    setenv ("XDG_DATA_HOME", folder.get().getFullPathName().toRawUTF8(), 1);
    const auto photo = photofixtures::writeTransparentPhoto (folder.get(), "handed.jpg");
    const auto before = photofixtures::readBytes (photo);

    juce::ChildProcess probe;
    // The arguments go in as a list, so a space in the path cannot split it in two.
    ASSERT_TRUE (probe.start (juce::StringArray { HOST_EXCHANGE_PROBE, "apply", "4", photo.getFullPathName() }));
    const auto output = probe.readAllProcessOutput();
    ASSERT_TRUE (probe.waitForProcessToFinish (120000));
    EXPECT_EQ (probe.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("applied handed.jpg")) << output;
    const auto after = photofixtures::readBytes (photo);
    EXPECT_NE (after, before);
    // FF D8 are the first two bytes of a JPEG file: the photo was changed, yet it is still a JPEG
    // as its name says.
    EXPECT_EQ (after[0], 0xFF);
    EXPECT_EQ (after[1], 0xD8);

    setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
}

TEST (HostMode, InPlaceWriteBackThatFailsIsShownAndTheRunGoesOn)
{
    {
        // Nothing was loaded, so there is nothing to write back; the app must report that and keep
        // running.
        InPlaceHostApp app (HostKind::lightroom);
        app.savePhoto();
        EXPECT_EQ (app.runsEnded, 0);
        EXPECT_TRUE (app.errors[0].startsWith ("Photo Not Applied: There is no photo")) << app.errors[0];
    }
    {
        // The handed-over file's folder went away after the photo was loaded.
        testsupport::TemporaryFolder handedOver;
        // The photo lies one folder deeper, so that this folder can vanish while the temporary
        // folder stays for its own clean-up.
        const auto folder = handedOver.get().getChildFile ("host");
        ASSERT_TRUE (folder.createDirectory());
        const auto photo = photofixtures::writeTransparentPhoto (folder, "x.jpg");
        InPlaceHostApp app (HostKind::aperture);
        ASSERT_TRUE (app.loadImageFile (photo, false));
        ASSERT_TRUE (folder.deleteRecursively());
        app.savePhoto();
        EXPECT_EQ (app.runsEnded, 0);
        EXPECT_TRUE (app.errors[0].startsWith ("Photo Not Applied")) << app.errors.joinIntoString ("\n");
        // The failed save must not bring the deleted folder back.
        EXPECT_FALSE (folder.exists());
    }
}
