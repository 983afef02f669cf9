/*
 * Runs the render command in-process against real files in a temporary folder and judges it by
 * exit code, message text and what is left on disk. The fixture writes a generated JPEG and puts
 * the text "old picture" at the output path, so a test can tell an untouched output from a
 * replaced one. Successful renders are decoded again and compared in size, format and metadata.
 * Refused ones must give the matching exit code and leave the old output as it was. Some tests
 * start external tools to make inputs or inspect results.
 */
#include "support/FileResultAssertions.h"
#include "files/PhotoLoader.h"
#include "foundation/ImageFormats.h"
#include "foundation/JPEGFileFormat.h"
#include "platform/ImageFileReader.h"
#include "support/TestSupport.h"
#include "tools/RenderCommand.h"
#include "../files/PhotoFixtures.h"

#include <gtest/gtest.h>

namespace
{
class RenderCommandTest : public ::testing::Test
{
protected:
    // Both files are written before each test body. A failed ASSERT here makes the framework skip
    // the body, so no test runs against a missing photo.
    void SetUp() override
    {
        // Busy enough that the pixel data, not the tables, makes most of the file.
        juce::Image picture (juce::Image::RGB, 96, 64, true, juce::SoftwareImageType());
        // The casts wrap at 256, which gives sharp jumps that compress badly. At x = 95 the red
        // value is 475, stored as 219.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x)
                picture.setPixelAt (x, y, juce::Colour ((uint8_t) (x * 5), (uint8_t) (y * 7), (uint8_t) (x * y * 13)));
        juce::MemoryOutputStream jpeg;
        JPEGFileFormat().writeImageToStream (picture, jpeg);
        ASSERT_TRUE (photo.replaceWithData (jpeg.getData(), jpeg.getDataSize()));
        ASSERT_TRUE (output.replaceWithText ("old picture"));
    }

    // Only builds a path and creates nothing, so it can also name files that must be missing. The
    // member initialisers below call it while the fixture is still being constructed.
    juce::File file (const juce::String& name) const { return folder.get().getChildFile (name); }

    /** Runs photo, style and output with the extra arguments. */
    renderCommand::Result render (const juce::File& input, const juce::StringArray& extra = {},
                                  const juce::String& style = "bw") const
    {
        // The output is the fixture's own out.png whatever the input, so successive calls within a
        // test replace each other's result.
        juce::StringArray arguments { input.getFullPathName(), style, output.getFullPathName(), "--full" };
        arguments.addArray (extra);
        return renderCommand::run (arguments);
    }

    // Lists files and folders of the top level only. Directory order is not fixed, so the names
    // are sorted before they are compared.
    juce::StringArray namesInFolder() const
    {
        juce::StringArray names;
        for (const auto& f : folder.get().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }

    // Must stay declared before photo and output: their initialisers call file(), which reads this
    // member, and members are initialised in order of declaration.
    testsupport::TemporaryFolder folder;
    juce::File photo = file ("photo.jpg");
    juce::File output = file ("out.png");
};

TEST_F (RenderCommandTest, WritesThePictureOverTheOldOneLeavingNothingElse)
{
    // The seed starts with a dash on purpose: after --seed it has to be taken as a value, not as
    // another option.
    const auto result = render (photo, { "--seed", "-42" });
    ASSERT_EQ (result.exitCode, renderCommand::success) << result.error;
    EXPECT_TRUE (result.output.contains ("96 x 64")) << result.output;
    const auto image = imageFormats::loadFrom (output);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 96);
    // Comparing the whole listing, not just the output, also catches a temporary file left beside
    // it.
    EXPECT_EQ (namesInFolder(), juce::StringArray ({ "out.png", "photo.jpg" }));
}

TEST_F (RenderCommandTest, WritesTheFormatItsExtensionNamesUprightWithThePhotosMetadata)
{
    const auto tagged = file ("tagged.jpg");
    ASSERT_TRUE (photofixtures::writeTaggedPhoto (tagged));
    // The extension alone selects the format, in either case: out.JPEG has to give a JPEG just as
    // out.jpg does.
    const struct { const char* name; platform::PhotoFormat format; } cases[] = {
        { "out.jpg", platform::PhotoFormat::jpeg }, { "out.JPEG", platform::PhotoFormat::jpeg },
        { "out.jp2", platform::PhotoFormat::jpeg2000 }, { "out.png", platform::PhotoFormat::png },
        { "out.tif", platform::PhotoFormat::tiff }, { "out.tiff", platform::PhotoFormat::tiff },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto out = file (c.name);
        // The style name holds spaces and an ampersand but is a single argument, as no shell
        // splits it here.
        const auto result = renderCommand::run ({ tagged.getFullPathName(), "Zezor & Vurud", out.getFullPathName(), "--full", "--seed", "3" });
        ASSERT_EQ (result.exitCode, renderCommand::success) << result.error;
        EXPECT_TRUE (result.output.contains ("40 x 60")) << result.output;

        platform::ImageFileReader reader;
        ASSERT_TRUE (reader.open (out)) << reader.getError();
        // The format is read back from the written file, so a file with the right extension but
        // other contents fails.
        EXPECT_EQ (reader.getFormat(), c.format);
        EXPECT_EQ (reader.getWidth(), 40);
        EXPECT_EQ (reader.getHeight(), 60);

        // An opaque picture has no alpha channel.
        juce::String info;
        ASSERT_TRUE (photofixtures::runTool ({ "oiiotool", "--info", out.getFullPathName() }, &info));
        EXPECT_TRUE (info.contains ("3 channel")) << info;

        const auto saved = photofixtures::metadataByExiv2 (out);
        // The orientation has to read 1 because the pixels are already stored upright at 40 x 60;
        // any other value would make a viewer turn them again. A missing key is compared as
        // "(missing)", which names the key in the failure instead of throwing from at().
        for (const auto& [key, value] : std::map<juce::String, juce::String> {
                 { "Exif.Image.Make", "MurovelCam" }, { "Exif.Image.Copyright", "(c) Ana Lind" },
                 { "Exif.GPSInfo.GPSLatitude", "59/1 19/1 0/1" }, { "Exif.Image.Orientation", "1" },
                 { "Iptc.Application2.Byline", "Ana Lind" }, { "Xmp.dc.creator", "Ana Lind" } })
            EXPECT_EQ (saved.count (key) ? saved.at (key) : "(missing)", value) << key;
    }
}

TEST_F (RenderCommandTest, OpensEveryFormatTheProgramOpens)
{
    const auto data = juce::File (MUROVEL_FILES_TEST_DATA);
    const auto tiff = file ("photo.tif"), bmp = file ("photo.bmp");
    // These two inputs are converted from the fixture's photo, so both must report its 96 x 64
    // size.
    for (const auto& made : { tiff, bmp })
        ASSERT_TRUE (photofixtures::runTool ({ "oiiotool", photo.getFullPathName(), "-o", made.getFullPathName() }));

    const struct { juce::File input; const char* size; } cases[] = {
        { tiff, "96 x 64" }, { bmp, "96 x 64" },
        { data.getChildFile ("layered-6x4-300x150dpi.psd"), "6 x 4" },
        { data.getChildFile ("checker-32x32.NEF"), "32 x 32" },
    };
    for (const auto& c : cases)
    {
        const auto result = render (c.input, { "--seed", "5" });
        ASSERT_EQ (result.exitCode, renderCommand::success) << c.input.getFileName() << ": " << result.error;
        EXPECT_TRUE (result.output.contains (c.size)) << result.output;
        // Loading the output again shows that a whole picture was written. The exit code alone
        // would not tell, since the previous case has already left a valid file at the same path.
        LoadedPhoto written;
        EXPECT_TRUE (testsupport::succeeded (photoLoader::load (output, written))) << c.input.getFileName();
    }
}

TEST_F (RenderCommandTest, HostileInputEndsWithAMessageAndLeavesTheOldOutput)
{
    // Writes raw bytes under a name of the caller's choice, so contents and extension can
    // disagree.
    const auto write = [this] (const juce::String& name, const void* data, size_t size) {
        const auto f = file (name);
        f.replaceWithData (data, size);
        return f;
    };
    const auto photoBytes = testsupport::bytesOf (photo);
    // Keeps the first 80 percent. The photo is mostly pixel data, so the cut falls there and the
    // start stays readable, which is why "damaged or incomplete" is expected below and not "cannot
    // read the photo". Multiplying before dividing keeps the integer arithmetic from rounding the
    // factor to zero.
    const auto truncated = write ("cut.jpg", photoBytes.data(), photoBytes.size() * 8 / 10);
    const uint8_t gifBytes[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 20 };
    const auto gif = write ("crafted.gif", gifBytes, sizeof (gifBytes));
    // The lengths here and below count the characters without the terminating zero: "not a
    // picture" has 13.
    const auto garbage = write ("garbage.png", "not a picture", 13);
    const auto looping = write ("pi.pre", "<plist><?x?>b</plist>", 21);
    const auto notXml = write ("bad.pre", "<plist><dict>", 13);
    // A folder where a preset file is expected: the path exists but cannot be read as a file.
    const auto folderPreset = file ("folder.pre");
    folderPreset.createDirectory();

    using namespace renderCommand;
    // Usage is expected where the arguments are wrong in themselves, such as an unknown style or
    // an output extension that cannot be written. Failed is expected where the arguments are well
    // formed but a file or folder is not. The seed of twenty nines does not fit in 64 bits and
    // must be refused, not wrapped to some other number. Each message is only a part of the
    // expected error text.
    const struct
    {
        juce::StringArray arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        { { photo.getFullPathName(), "bw" }, usage, "expected a photo" },
        { { photo.getFullPathName(), "sepia", output.getFullPathName() }, usage, "unknown style sepia" },
        { { photo.getFullPathName(), "bw", output.getFullPathName(), "--seed", "abc" }, usage, "--seed abc" },
        { { photo.getFullPathName(), "bw", output.getFullPathName(), "--seed", "99999999999999999999" }, usage, "--seed" },
        { { photo.getFullPathName(), "bw", output.getFullPathName(), "--preset" }, usage, "--preset needs a value" },
        { { photo.getFullPathName(), "bw", output.getFullPathName(), "--fast" }, usage, "unknown option --fast" },
        { { file ("missing.jpg").getFullPathName(), "bw", output.getFullPathName() }, failed, "no such file" },
        { { garbage.getFullPathName(), "bw", output.getFullPathName() }, failed, "cannot read the photo" },
        { { gif.getFullPathName(), "bw", output.getFullPathName() }, failed, "cannot read the photo" },
        { { truncated.getFullPathName(), "bw", output.getFullPathName() }, failed, "damaged or incomplete" },
        { { photo.getFullPathName(), "bw", output.getFullPathName(), "--preset", looping.getFullPathName() }, failed, "not a preset" },
        { { photo.getFullPathName(), "bw", output.getFullPathName(), "--preset", notXml.getFullPathName() }, failed, "not a preset" },
        { { photo.getFullPathName(), "bw", output.getFullPathName(), "--preset", folderPreset.getFullPathName() }, failed, "folder" },
        { { photo.getFullPathName(), "bw", file ("no/such/out.png").getFullPathName() }, failed, "no such folder" },
        { { photo.getFullPathName(), "bw", file ("out.gif").getFullPathName() }, usage, "must end in .jpg, .jpeg, .jp2, .png, .tif or .tiff" },
        { { photo.getFullPathName(), "bw", file ("out").getFullPathName() }, usage, "must end in" },
    };
    for (const auto& c : cases)
    {
        const auto result = run (c.arguments);
        EXPECT_EQ (result.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE (result.error.contains (c.message)) << result.error;
        // The old text is written once, in SetUp, so it has to survive every case in turn. One
        // case that touches the output also fails those after it.
        EXPECT_EQ (output.loadFileAsString(), "old picture") << c.message;
    }
}

TEST_F (RenderCommandTest, AFolderAtTheOutputPathStays)
{
    // SetUp has put a file at this path, and a folder cannot be created until it is gone.
    output.deleteFile();
    ASSERT_TRUE (output.createDirectory().wasOk());
    const auto result = render (photo);
    EXPECT_EQ (result.exitCode, renderCommand::failed);
    EXPECT_TRUE (result.error.contains ("it is a folder")) << result.error;
    // Replacing the output must not go as far as removing a folder, even an empty one.
    EXPECT_TRUE (output.isDirectory());
}
} // namespace
