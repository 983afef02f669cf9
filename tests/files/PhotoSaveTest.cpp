/*
 * Checks that saving a picture keeps its pixels, resolution and metadata, and that a save which
 * fails or is killed leaves the old file as it was. Most tests build a picture in memory, pass it
 * through platform::writeImageFile and read the result back with photoLoader::load. Where a fault
 * shared by writer and loader could hide, oiiotool or exiv2 reads the file as well. The failure
 * tests compare the old file's bytes and list the folder, hidden names included, to find
 * leftovers. Further tests run several saves through PhotoWriteQueue and check how the save
 * panel's model turns names and format choices into settings. Pixels are four bytes with alpha
 * first, so byte i is alpha when i % 4 is 0.
 */
#include "support/FileResultAssertions.h"
#include "files/ImageSavePanelModel.h"
#include "files/PhotoLoader.h"
#include "files/PhotoWriteQueue.h"
#include "platform/ExifMetadata.h"
#include "platform/ImageFileWriter.h"
#include "platform/ReplacingFile.h"
#include "platform/StraightArgbImage.h"
#include "support/TestSupport.h"
#include "PhotoFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace photofixtures;
using platform::SaveFormat;

#if defined(__SANITIZE_THREAD__)
// The image libraries are not built for the thread sanitizer: the locks and guarded statics
// inside them (OpenImageIO's string table and tag maps) are invisible to it, and it reports
// them as races between two saves. Races whose stacks lie wholly in our own code still show.
extern "C" const char* __tsan_default_suppressions()
{
    // The sanitizer's runtime finds this function by its exact C name, so neither the name nor the
    // linkage may change. Each line of the string is one pattern, ended by a newline.
    return "race:libOpenImageIO.so\nrace:libOpenImageIO_Util.so\n";
}
#endif

namespace
{
/** What OpenImageIO's own tool reports about a file. */
juce::String oiioInfo (const juce::File& file)
{
    // Gives an empty string when the tool cannot be started, so the checks that look for text in
    // it fail instead of passing unnoticed.
    juce::ChildProcess tool;
    if (! tool.start (juce::StringArray { "oiiotool", "--info", "-v", file.getFullPathName() }))
        return {};
    // Output is read to its end before the wait: a tool that fills the pipe would block, and a
    // wait placed first would then run into its time limit.
    auto text = tool.readAllProcessOutput();
    tool.waitForProcessToFinish (10000);
    return text;
}

// Returned by value, so a caller may add entries of its own, as the full-disk test does with a
// long comment.
platform::ExifDictionary exifOfTheLargePhoto()
{
    return platform::readExifDictionary (elephants());
}

// Gives the largest difference of any single byte, not an average, so one bad pixel is enough to
// show. Both pictures must have the same size, because the byte count of the first also bounds the
// reads from the second.
int maxChannelDifference (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b, bool alphaOnly)
{
    int worst = 0;
    for (size_t i = 0; i < a.getByteCount(); ++i)
        if (! alphaOnly || i % 4 == 0)
            worst = std::max (worst, std::abs ((int) a.getPixels()[i] - (int) b.getPixels()[i]));
    return worst;
}
} // namespace

TEST (PhotoSave, EachFormatReadsBackWithSizeResolutionExifAndAlpha)
{
    testsupport::TemporaryFolder folder;
    // Neither 301 nor 203 is a multiple of 8, so block-based formats have partial blocks at the
    // right and bottom edges, and a row length mixed up with a padded one would show.
    auto picture = gradient (301, 203, true);
    const auto exif = exifOfTheLargePhoto();
    // With an empty dictionary there would be nothing to compare the saved tags with, so the test
    // stops here.
    ASSERT_FALSE (exif.isEmpty());

    // The tolerance is the largest difference allowed in one channel of one pixel. It is 0 for the
    // lossless cases, JPEG 2000 at quality 100 among them, while the same format at 50 may be off
    // by up to 80.
    const struct { SaveFormat format; const char* name; int quality; bool keepsAlpha; int tolerance; const char* oiioFormat; } cases[] = {
        { SaveFormat::jpeg, "out.jpg", 90, false, 40, "jpeg" },
        { SaveFormat::jpeg2000, "out.jp2", 100, true, 0, "jpeg2000" },
        { SaveFormat::jpeg2000, "lossy.jp2", 50, true, 80, "jpeg2000" },
        { SaveFormat::png, "out.png", 80, true, 0, "png" },
        { SaveFormat::tiff, "out.tiff", 80, true, 0, "tiff" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        platform::ImageWriteSettings settings;
        settings.format = c.format;
        settings.quality = c.quality;
        // The two resolutions differ so that a writer or reader that swaps them, or uses one for
        // both, is caught.
        settings.dpiWidth = 300.0f;
        settings.dpiHeight = 150.0f;
        settings.exif = exif;

        const auto file = folder.get().getChildFile (c.name);
        platform::StraightArgbImage image (picture->getPixels(), picture->getWidth(), picture->getHeight());
        juce::String error;
        ASSERT_TRUE (platform::writeImageFile (image, file, settings, error)) << error;

        LoadedPhoto photo;
        ASSERT_TRUE (testsupport::succeeded (photoLoader::load (file, photo)));
        EXPECT_EQ (photo.image->getWidth(), 301);
        EXPECT_EQ (photo.image->getHeight(), 203);
        // Formats round the resolution in their own units. PNG stores whole pixels per metre: 300
        // dpi is 11811.02, kept as 11811, which reads back as about 299.9994.
        EXPECT_NEAR (photo.dpiWidth, 300.0f, 0.5f);
        EXPECT_NEAR (photo.dpiHeight, 150.0f, 0.5f);
        for (const char* key : { "Exif.Photo.DateTimeOriginal", "Exif.Photo.ExposureTime", "Exif.Photo.FNumber",
                                 "Exif.Photo.ISOSpeedRatings", "Exif.Photo.FocalLength" })
        {
            // This must stop the test on a missing tag, because the next line dereferences the
            // result.
            ASSERT_NE (photo.exif.find (key), nullptr) << key;
            EXPECT_EQ (*photo.exif.find (key), *exif.find (key)) << key;
        }

        if (c.keepsAlpha)
        {
            EXPECT_LE (maxChannelDifference (*photo.image, *picture, false), c.tolerance);
        }
        else
        {
            // JPEG has no alpha channel, so the loader has to supply an opaque one; byte 0 is the
            // alpha of the first pixel.
            EXPECT_EQ (photo.image->getPixels()[0], 255);
        }
        if (c.tolerance == 0)
        {
            EXPECT_EQ (maxChannelDifference (*photo.image, *picture, true), 0);
        }

        const auto info = oiioInfo (file);
        EXPECT_TRUE (info.containsWholeWord ("301") && info.contains (" x  203, ")) << info;
        EXPECT_TRUE (info.contains (c.oiioFormat)) << info;
        // Checked in both directions: alpha must be stored where the format keeps it, and JPEG
        // must not gain a fourth channel.
        EXPECT_EQ (info.contains ("4 channel"), c.keepsAlpha) << info;
        // For JPEG 2000 the resolution is checked only through the loader above, not in the tool's
        // report.
        if (c.format != SaveFormat::jpeg2000)
        {
            // Reads the number that follows the name. The newline and four spaces tie the match to
            // the start of a report line, so a longer attribute name that merely ends in
            // XResolution does not match. A missing attribute gives 0 and fails the comparison.
            auto attribute = [&info] (const char* name) { return info.fromFirstOccurrenceOf (name, false, false).getFloatValue(); };
            EXPECT_NEAR (attribute ("\n    XResolution: "), 300.0f, 0.05f) << info;
            EXPECT_NEAR (attribute ("\n    YResolution: "), 150.0f, 0.05f) << info;
        }
        if (c.format == SaveFormat::jpeg || c.format == SaveFormat::tiff)
        {
            EXPECT_TRUE (info.contains ("DateTimeOriginal")) << info;
        }
    }
}

TEST (PhotoSave, EachFormatKeepsTheSourcesMetadataMadeTrueForTheUprightPicture)
{
    testsupport::TemporaryFolder folder;
    const auto source = folder.get().getChildFile ("tagged.jpg");
    ASSERT_TRUE (writeTaggedPhoto (source));
    // The source must really hold a thumbnail, or its absence from the saved files further down
    // would prove nothing.
    ASSERT_TRUE (metadataByExiv2 (source).count ("Exif.Thumbnail.JPEGInterchangeFormat"));
    LoadedPhoto photo;
    juce::String error;
    ASSERT_TRUE (testsupport::succeeded (photoLoader::load (source, photo)));
    // The loader hands over the picture already turned upright. The saves below pass 40 x 60 as
    // fixed numbers with this pixel buffer, so a different width has to stop the test here.
    ASSERT_EQ (photo.image->getWidth(), 40);

    // Keys and values are written as exiv2 prints them, rationals as fractions: the latitude 59/1
    // 19/1 0/1 is 59 degrees, 19 minutes, 0 seconds. Tags are expected in all four formats,
    // whichever of EXIF, IPTC or XMP they come from.
    const std::map<juce::String, juce::String> kept {
        { "Exif.Image.Make", "MurovelCam" }, { "Exif.Image.Model", "M-1" }, { "Exif.Image.Artist", "Ana Lind" },
        { "Exif.Image.Copyright", "(c) Ana Lind" }, { "Exif.Photo.ExposureTime", "1/250" },
        { "Exif.GPSInfo.GPSLatitudeRef", "N" }, { "Exif.GPSInfo.GPSLatitude", "59/1 19/1 0/1" },
        { "Iptc.Application2.Byline", "Ana Lind" }, { "Iptc.Application2.Copyright", "Ana Lind 2026" },
        { "Xmp.dc.creator", "Ana Lind" },
        // Made true for the saved picture: upright, 40 x 60, at its resolution.
        { "Exif.Image.Orientation", "1" }, { "Exif.Photo.PixelXDimension", "40" }, { "Exif.Photo.PixelYDimension", "60" },
        { "Xmp.tiff.Orientation", "1" }, { "Xmp.exif.PixelXDimension", "40" },
    };
    for (const char* name : { "out.jpg", "out.jp2", "out.png", "out.tiff" })
    {
        SCOPED_TRACE (name);
        const auto file = folder.get().getChildFile (name);
        platform::ImageWriteSettings settings;
        // The file extension carries its dot, which substring (1) drops: ".jp2" becomes "jp2". The
        // result is dereferenced unchecked, so a name added to this list needs an extension the
        // model knows.
        settings.format = *ImageSavePanelModel::formatForExtension (file.getFileExtension().substring (1));
        settings.dpiWidth = settings.dpiHeight = 300.0f;
        settings.exif = photo.exif;
        ASSERT_TRUE (platform::writeImageFile (platform::StraightArgbImage (photo.image->getPixels(), 40, 60), file, settings, error)) << error;

        const auto saved = metadataByExiv2 (file);
        // A missing key is compared as "(missing)", so the failure names the tag, where at() alone
        // would throw and end the test.
        for (const auto& [key, value] : kept)
            EXPECT_EQ (saved.count (key) ? saved.at (key) : "(missing)", value) << key;
        // The fallback 0/1 makes a missing resolution come out as 0, a plain mismatch. Dividing
        // the two parts accepts any fraction of equal value: 300/1 and 3000/10 both give 300.
        const auto resolution = saved.count ("Exif.Image.XResolution") ? saved.at ("Exif.Image.XResolution") : juce::String ("0/1");
        EXPECT_EQ (resolution.upToFirstOccurrenceOf ("/", false, false).getDoubleValue()
                       / resolution.fromFirstOccurrenceOf ("/", false, false).getDoubleValue(), 300.0) << resolution;
        // Looks through every saved key, since a thumbnail or maker note is spread over many tags
        // and none of them may remain.
        for (const auto& entry : saved)
            EXPECT_FALSE (entry.first.startsWith ("Exif.Thumbnail.") || entry.first.contains ("MakerNote")) << entry.first;

        LoadedPhoto reopened;
        ASSERT_TRUE (testsupport::succeeded (photoLoader::load (file, reopened)));
        // Opening the saved file must not turn the picture again, which would make it 60 wide.
        EXPECT_EQ (reopened.image->getWidth(), 40);
        // Row 2, column 20, byte 1 is the red channel of a pixel near the top edge, half-way
        // across.
        EXPECT_GT (reopened.image->getRowPointer (2)[20 * 4 + 1], 200); // the red quarter stays on top
    }
}

TEST (PhotoSave, AnXmpPacketTooLargeForJpegIsLeftOutAndTheRestKept)
{
    testsupport::TemporaryFolder folder;
    const auto source = folder.get().getChildFile ("long.tif");
    ASSERT_TRUE (runTool ({ "oiiotool", "--pattern", "constant:color=0.5,0.5,0.5", "30x20", "3", "-o", source.getFullPathName() }));
    // "word " repeated 16000 times is 80000 characters. A JPEG segment states its length in 16
    // bits, so it ends at 65535 bytes and cannot hold this packet whole.
    ASSERT_TRUE (runTool ({ "exiv2", "-M", "set Exif.Image.Make Ascii MurovelCam",
                            "-M", "set Xmp.dc.description lang=x-default " + juce::String::repeatedString ("word ", 16000),
                            source.getFullPathName() }));
    LoadedPhoto photo;
    juce::String error;
    ASSERT_TRUE (testsupport::succeeded (photoLoader::load (source, photo)));
    // Makes sure the long description came through the loader; with a short packet the save below
    // would not meet the limit at all.
    ASSERT_GT (photo.exif.xmpPacket.size(), 70000u);

    const auto file = folder.get().getChildFile ("out.jpg");
    platform::ImageWriteSettings settings;
    settings.exif = photo.exif;
    ASSERT_TRUE (platform::writeImageFile (platform::StraightArgbImage (photo.image->getPixels(), 30, 20), file, settings, error)) << error;
    const auto saved = metadataByExiv2 (file);
    // The oversized packet must cost neither the save nor the EXIF data, which travels separately
    // from it.
    EXPECT_EQ (saved.count ("Exif.Image.Make") ? saved.at ("Exif.Image.Make") : "(missing)", "MurovelCam");
}

TEST (PhotoSave, LossyJpeg2000ShrinksWithQualityAndAnOpaquePictureHasNoAlpha)
{
    testsupport::TemporaryFolder folder;
    // Noise in the colours leaves the encoder little to gain without loss, so each step down in
    // quality has to show in the file size. The fixed seed gives the same picture on every run.
    OwnedImage picture (new SxImageRgbaBytes (256, 256));
    juce::Random random (7);
    for (size_t i = 0; i < picture->getByteCount(); ++i)
        picture->getPixels()[i] = i % 4 == 0 ? 255 : (uint8_t) random.nextInt (256);
    platform::StraightArgbImage image (picture->getPixels(), 256, 256);

    int64_t previous = 0;
    // The order matters: qualities fall from 100 to 0, and each file must be strictly smaller than
    // the one before it.
    for (int quality : { 100, 90, 50, 0 })
    {
        platform::ImageWriteSettings settings;
        settings.format = SaveFormat::jpeg2000;
        settings.quality = quality;
        const auto file = folder.get().getChildFile ("q" + juce::String (quality) + ".jp2");
        juce::String error;
        ASSERT_TRUE (platform::writeImageFile (image, file, settings, error)) << error;
        // A previous size of 0 marks the first round, which has nothing to compare with.
        if (previous != 0)
        {
            EXPECT_LT (file.getSize(), previous) << quality;
        }
        previous = file.getSize();
    }
    // The picture in memory has four bytes a pixel, but every alpha is 255, so the file must not
    // spend a channel on it.
    EXPECT_FALSE (oiioInfo (folder.get().getChildFile ("q100.jp2")).contains ("4 channel"));
}

TEST (PhotoSave, TheLensModelOfASourceWrittenByOpenImageIOIsKept)
{
    // OpenImageIO's JPEG writer puts LensModel into the first image directory, beside Make,
    // and ExposureTime into the EXIF sub-directory: both must reach the saved file.
    testsupport::TemporaryFolder folder;
    const auto source = folder.get().getChildFile ("source.jpg");
    juce::ChildProcess tool;
    ASSERT_TRUE (tool.start (juce::StringArray { "oiiotool", "--pattern", "constant:color=0.6,0.4,0.2", "40x30", "3",
                                                 "--attrib", "Make", "MurovelCam", "--attrib", "Exif:LensModel", "Zoom 24-70",
                                                 "--attrib:type=float", "ExposureTime", "0.004",
                                                 "-o", source.getFullPathName() }));
    tool.waitForProcessToFinish (30000);
    ASSERT_TRUE (source.existsAsFile()) << tool.readAllProcessOutput();

    LoadedPhoto photo;
    juce::String error;
    ASSERT_TRUE (testsupport::succeeded (photoLoader::load (source, photo)));
    const auto* lens = photo.exif.find ("Exif.Photo.LensModel");
    ASSERT_NE (lens, nullptr);
    // EXIF text keeps its terminating zero: "Zoom 24-70" is 10 characters and is stored as 11
    // bytes. Passing the length 11 puts that zero into the expected string too.
    EXPECT_EQ (std::string (lens->data.begin(), lens->data.end()), std::string ("Zoom 24-70", 11));

    // The last field says whether the tool's report is checked as well; for PNG only the project's
    // own reader is used.
    const struct { SaveFormat format; const char* name; bool oiioReadsExif; } cases[] = {
        { SaveFormat::jpeg, "out.jpg", true },
        { SaveFormat::tiff, "out.tiff", true },
        { SaveFormat::png, "out.png", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        platform::ImageWriteSettings settings;
        settings.format = c.format;
        settings.dpiWidth = settings.dpiHeight = 72.0f;
        settings.exif = photo.exif;
        const auto file = folder.get().getChildFile (c.name);
        platform::StraightArgbImage image (photo.image->getPixels(), photo.image->getWidth(), photo.image->getHeight());
        ASSERT_TRUE (platform::writeImageFile (image, file, settings, error)) << error;

        // Read from the saved file afresh, so the comparison covers what reached the disk and not
        // what was handed to the writer.
        const auto saved = platform::readExifDictionary (file);
        for (const char* key : { "Exif.Photo.LensModel", "Exif.Photo.ExposureTime" })
        {
            ASSERT_NE (saved.find (key), nullptr) << key;
            EXPECT_EQ (*saved.find (key), *photo.exif.find (key)) << key;
        }
        if (c.oiioReadsExif)
        {
            const auto info = oiioInfo (file);
            EXPECT_TRUE (info.contains ("Exif:LensModel: \"Zoom 24-70\"")) << info;
            EXPECT_TRUE (info.contains ("ExposureTime: 0.004")) << info;
        }
    }
}

TEST (PhotoSave, AFailedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    testsupport::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("keep.png");
    // Plain text, not an image, so that loading this name successfully at the end proves the file
    // was replaced.
    file.replaceWithText ("the old file");

    // A picture without pixels, and a folder that is gone.
    platform::StraightArgbImage empty (nullptr, 0, 0);
    juce::String error;
    EXPECT_FALSE (platform::writeImageFile (empty, file, {}, error));
    EXPECT_TRUE (error.isNotEmpty());

    auto picture = gradient (20, 10, false);
    platform::StraightArgbImage image (picture->getPixels(), 20, 10);
    // The same error string is used again, so the check after this call also shows that the new
    // cause has taken the place of the old one.
    EXPECT_FALSE (platform::writeImageFile (image, folder.get().getChildFile ("gone/x.png"), {}, error));
    EXPECT_TRUE (error.contains ("does not exist"));

    // A read-only folder: the temporary file cannot be made, the old file stays.
    folder.get().setReadOnly (true, false);
    platform::ImageWriteSettings settings;
    settings.format = SaveFormat::png;
    // The result is only stored here. The folder must become writable again before anything is
    // checked, or the later save and the removal of the folder would fail as well.
    const bool written = platform::writeImageFile (image, file, settings, error);
    folder.get().setReadOnly (false, false);
    if (getuid() != 0) // root writes anywhere
    {
        EXPECT_FALSE (written);
        EXPECT_EQ (file.loadFileAsString(), "the old file");
    }

    // A save over the file replaces it whole, through a temporary file that does not stay.
    ASSERT_TRUE (platform::writeImageFile (image, file, settings, error)) << error;
    LoadedPhoto photo;
    EXPECT_TRUE (testsupport::succeeded (photoLoader::load (file, photo)));
    // Two counts are needed: this one leaves hidden files out and finds just the saved picture,
    // while the next looks only for names that begin with a dot, where a temporary would be.
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);
}

TEST (PhotoSave, LargePicturesReadBackExactlyAcrossBandsAndStrips)
{
    // Large enough for many compressed bands and strips in several rounds, with noise that
    // fills the compressor's code table again and again between smooth stretches.
    testsupport::TemporaryFolder folder;
    OwnedImage picture (new SxImageRgbaBytes (3000, 3300));
    juce::Random random (3);
    for (int y = 0; y < picture->getHeight(); ++y)
        for (int x = 0; x < picture->getWidth(); ++x)
        {
            uint8_t* p = picture->getRowPointer (y) + x * 4;
            // Stretches of 300 rows alternate: 0 to 299 are smooth, 300 to 599 noisy, and so on
            // through 3300 rows, which gives six smooth stretches and five noisy ones.
            const bool noisy = (y / 300) % 2 == 1;
            // Only the first 40 columns are transparent, by row. In row 256 their alpha is 0, yet
            // the exact comparison below still covers their colours, so a writer that multiplied
            // colour by alpha would fail.
            p[0] = x < 40 ? (uint8_t) (y % 256) : 255;
            // The divisors keep the ramps inside a byte: 2999 / 12 is 249, and 3299 / 13 in the
            // next line is 253, so neither wraps round.
            p[1] = noisy ? (uint8_t) random.nextInt (256) : (uint8_t) (x / 12);
            p[2] = noisy ? (uint8_t) random.nextInt (256) : (uint8_t) (y / 13);
            p[3] = (uint8_t) ((x ^ y) & 0xff);
        }
    platform::StraightArgbImage image (picture->getPixels(), picture->getWidth(), picture->getHeight());
    for (auto format : { SaveFormat::png, SaveFormat::tiff })
    {
        platform::ImageWriteSettings settings;
        settings.format = format;
        const auto file = folder.get().getChildFile (format == SaveFormat::png ? "large.png" : "large.tif");
        SCOPED_TRACE (file.getFileName());
        juce::String error;
        ASSERT_TRUE (platform::writeImageFile (image, file, settings, error)) << error;
        LoadedPhoto photo;
        ASSERT_TRUE (testsupport::succeeded (photoLoader::load (file, photo)));
        // Sizes must agree before the comparison, which reads the same number of bytes from both
        // buffers.
        ASSERT_EQ (photo.image->getByteCount(), picture->getByteCount());
        EXPECT_EQ (std::memcmp (photo.image->getPixels(), picture->getPixels(), picture->getByteCount()), 0);
    }

    // JPEG bands are encoded side by side and joined: every row of a smooth picture comes
    // back close, none shifted, darkened or lost at a join.
    OwnedImage smooth (new SxImageRgbaBytes (2000, 1700));
    for (int y = 0; y < smooth->getHeight(); ++y)
        for (int x = 0; x < smooth->getWidth(); ++x)
        {
            uint8_t* p = smooth->getRowPointer (y) + x * 4;
            p[0] = 255;
            // The wave runs between 28 and 228, away from the ends of the range, so clipping
            // cannot hide or add an error.
            p[1] = (uint8_t) (128 + 100 * std::sin (x * 0.01));
            p[2] = (uint8_t) (128 + 100 * std::cos (y * 0.013));
            p[3] = (uint8_t) ((x + y) / 15);
        }
    platform::ImageWriteSettings settings;
    settings.format = SaveFormat::jpeg;
    settings.quality = 90;
    const auto file = folder.get().getChildFile ("large.jpg");
    juce::String error;
    ASSERT_TRUE (platform::writeImageFile (platform::StraightArgbImage (smooth->getPixels(), 2000, 1700), file, settings, error)) << error;
    LoadedPhoto photo;
    ASSERT_TRUE (testsupport::succeeded (photoLoader::load (file, photo)));
    ASSERT_EQ (photo.image->getHeight(), smooth->getHeight());
    // Each row is judged by itself, because an average over the whole picture would dilute one bad
    // row among 1700.
    for (int y = 0; y < smooth->getHeight(); ++y)
    {
        int64_t total = 0;
        for (int i = 0; i < smooth->getWidth() * 4; ++i)
            total += std::abs ((int) photo.image->getRowPointer (y)[i] - (int) smooth->getRowPointer (y)[i]);
        // The divisor counts the three colour bytes; alpha is 255 on both sides and adds nothing.
        // The limit is 9000 for a row of 2000 pixels, so a row just 2 levels darker in every
        // colour totals 12000 and fails.
        ASSERT_LT ((double) total / (smooth->getWidth() * 3), 1.5) << "row " << y;
    }
}

TEST (PhotoSave, AFullDiskFailsWithItsCauseKeepsTheOldFileAndLeavesNoTemporary)
{
    testsupport::SmallDisk disk (1024);
    if (! disk.isMounted())
        GTEST_SKIP() << "a small file system cannot be mounted here";

    // Noise hardly compresses: no format fits in what is left.
    OwnedImage picture (new SxImageRgbaBytes (400, 300));
    juce::Random random (5);
    for (size_t i = 0; i < picture->getByteCount(); ++i)
        picture->getPixels()[i] = i % 4 == 0 ? 255 : (uint8_t) random.nextInt (256);
    platform::StraightArgbImage image (picture->getPixels(), 400, 300);

    // A long comment that does not compress, so that the EXIF data needs more than the last
    // page the pixels leave.
    auto exif = exifOfTheLargePhoto();
    std::vector<uint8_t> comment (20000);
    for (auto& b : comment)
        b = (uint8_t) random.nextInt (256);
    // Type 7 is EXIF's UNDEFINED, whose elements are one byte each, so the count equals the number
    // of bytes.
    exif.entries.push_back ({ "Exif.Photo.UserComment", 7, (uint32_t) comment.size(), comment });

    testsupport::TemporaryFolder elsewhere;
    juce::String error;
    // Each format runs twice: once with no space left, so the pixels already fail, and once with
    // room for the pixels alone, so the failure comes when the metadata is added.
    const struct { SaveFormat format; const char* name; bool roomForThePixels; } cases[] = {
        { SaveFormat::jpeg, "old.jpg", false },
        { SaveFormat::jpeg, "old.jpg", true },
        { SaveFormat::png, "old.png", false },
        { SaveFormat::png, "old.png", true },
        { SaveFormat::tiff, "old.tif", false },
        { SaveFormat::tiff, "old.tif", true },
        { SaveFormat::jpeg2000, "old.jp2", false },
        { SaveFormat::jpeg2000, "old.jp2", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + (c.roomForThePixels ? " with room for the pixels alone" : " on a full disk"));
        platform::ImageWriteSettings settings;
        settings.format = c.format;
        settings.quality = 100;
        int64_t leave = 0;
        if (c.roomForThePixels)
        {
            // A trial save on another disk measures the file without metadata. The EXIF data is
            // put into the settings only after it.
            const auto bare = elsewhere.get().getChildFile (c.name);
            ASSERT_TRUE (platform::writeImageFile (image, bare, settings, error)) << error;
            // Rounds up to whole 4096-byte pages: 10000 becomes 12288, and 8192 stays as it is.
            // The slack is at most 4095 bytes, far less than the 20000-byte comment.
            leave = (bare.getSize() + 4095) / 4096 * 4096;
        }
        settings.exif = exif;

        const auto file = disk.get().getChildFile (c.name);
        const std::vector<uint8_t> old (3000, 0x5a);
        // The old file must be there before the disk is filled, so that it has its space and the
        // filler leaves exactly the intended rest.
        writeBytes (file, old);
        disk.fill (leave);

        auto failure = platform::WriteFailure::none;
        EXPECT_FALSE (platform::writeImageFile (image, file, settings, error, &failure));
        // The cause must be the full disk in both variants, whether the space ran out in the
        // pixels or in the metadata.
        EXPECT_EQ (failure, platform::WriteFailure::diskFull) << error;
        EXPECT_TRUE (platform::describeWriteFailure (file, failure, error, "saved")
                         .startsWith ("There is not enough space on the disk to save \"" + file.getFileName() + "\"."));
        EXPECT_EQ (readBytes (file), old);
        juce::StringArray names;
        // Hidden files are not filtered out here, so a temporary whose name begins with a dot
        // would appear in the list.
        for (const auto& entry : juce::RangedDirectoryIterator (disk.get(), false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        // A directory is listed in no fixed order; sorted, "filler" comes before every name that
        // begins with "old".
        names.sort (false);
        EXPECT_EQ (names, juce::StringArray ({ "filler", c.name }));

        // Both files go, so that the next case starts with the disk empty again.
        disk.get().getChildFile ("filler").deleteFile();
        file.deleteFile();
    }

    // With room again the same save succeeds.
    platform::ImageWriteSettings settings;
    settings.format = SaveFormat::jpeg;
    EXPECT_TRUE (platform::writeImageFile (image, disk.get().getChildFile ("new.jpg"), settings, error)) << error;
}

TEST (PhotoSave, ASaveHasNoNamedTemporaryWhileEncodingAndClearsThoseOfEndedSaves)
{
    testsupport::TemporaryFolder folder;
    // Temporaries have names that begin with a dot, so this counts those that have been given one.
    auto countHidden = [&] { return folder.get().getNumberOfChildFiles (juce::File::findFiles, ".*"); };
    const auto target = folder.get().getChildFile ("x.png");
    {
        // Until the last steps the new file has no name, so a killed save leaves nothing.
        platform::ReplacingFile file (target);
        ASSERT_TRUE (file.isOpen());
        ASSERT_TRUE (platform::writeAllBytes (file.getDescriptor(), "bytes", 5));
        // The five bytes are written and the descriptor is open, yet no name shows in the folder,
        // not even a hidden one.
        EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFiles, "*"), 0);
        ASSERT_TRUE (file.giveName());
        EXPECT_EQ (countHidden(), 1);
    }
    // The new file was named but not put in the target's place, so leaving the scope removes it
    // and the target does not come into being.
    EXPECT_EQ (countHidden(), 0);
    EXPECT_FALSE (target.exists());

    // Named temporaries of a save whose process has ended go; a running process's stay.
    const pid_t ended = ::fork();
    // The child exists only to provide a process number that has ended. It leaves through _exit,
    // which skips the exit handlers and output buffers it copied from the test program.
    if (ended == 0)
        ::_exit (0);
    // Once the wait has collected the child, its number belongs to no process; until then an ended
    // child still counts as existing.
    ASSERT_GT (ended, 0);
    ::waitpid (ended, nullptr, 0);
    // The name holds the target's name, the number of the saving process and a counter. Only the
    // process number tells a leftover from a save still under way.
    const auto stale = folder.get().getChildFile (".x.png.saving-" + juce::String ((int) ended) + "-1");
    // Process 1 runs as long as the system does, so this file stands for the save of a living
    // process.
    const auto running = folder.get().getChildFile (".x.png.saving-1-1");
    // Has the same beginning but no process number, so it must not be taken for a temporary.
    const auto unrelated = folder.get().getChildFile (".x.png.saving-notes");
    for (const auto& f : { stale, running, unrelated })
        ASSERT_TRUE (f.replaceWithText ("partial"));

    auto picture = gradient (30, 20, false);
    platform::ImageWriteSettings settings;
    settings.format = SaveFormat::png;
    juce::String error;
    // This ordinary save does the clearing: no separate call is made for it.
    ASSERT_TRUE (platform::writeImageFile (platform::StraightArgbImage (picture->getPixels(), 30, 20), target, settings, error)) << error;
    EXPECT_FALSE (stale.exists());
    EXPECT_TRUE (running.exists());
    EXPECT_TRUE (unrelated.exists());
}

// Run by the next test in a process of its own, which it kills half-way through the save.
TEST (PhotoSave, SavesALargePictureIntoTheFolderItIsGiven)
{
    // The variable is set only by the test that starts this one, so a normal run of all tests
    // skips it and does not enter the endless loop.
    const char* folder = std::getenv ("MUROVEL_SAVE_INTO");
    if (folder == nullptr)
        GTEST_SKIP() << "run by AKilledSaveLeavesNothingBehind";
    // Twelve million pixels of noise keep the file large and the save long, which gives the parent
    // time to see it in progress.
    OwnedImage picture (new SxImageRgbaBytes (4000, 3000));
    juce::Random random (9);
    for (size_t i = 0; i < picture->getByteCount(); ++i)
        picture->getPixels()[i] = i % 4 == 0 ? 255 : (uint8_t) random.nextInt (256);
    platform::ImageWriteSettings settings;
    settings.format = SaveFormat::tiff;
    juce::String error;
    // Results are ignored, and the loop keeps the process from ending by itself, so that it is the
    // kill that stops it.
    for (;;) // until killed
        (void) platform::writeImageFile (platform::StraightArgbImage (picture->getPixels(), 4000, 3000),
                                         juce::File (folder).getChildFile ("old.tif"), settings, error);
}

TEST (PhotoSave, AKilledSaveLeavesNothingBehind)
{
    testsupport::SmallDisk disk (256 * 1024);
    if (! disk.isMounted())
        GTEST_SKIP() << "a small file system cannot be mounted here";
    const auto old = disk.get().getChildFile ("old.tif");
    const std::vector<uint8_t> oldBytes (3000, 0x5a);
    writeBytes (old, oldBytes);
    // Measured after the old file is written, so that the figure already includes it and can be
    // compared exactly at the end.
    const auto freeBefore = disk.freeBytes();

    // Starts this same test program again. Linux keeps a link to the running binary here, so the
    // path does not depend on how the tests were launched.
    const auto self = juce::File ("/proc/self/exe").getLinkedTarget().getFullPathName();
    const std::string filter = "--gtest_filter=PhotoSave.SavesALargePictureIntoTheFolderItIsGiven";
    const std::string into = "MUROVEL_SAVE_INTO=" + disk.get().getFullPathName().toStdString();
    // posix_spawn wants arrays of plain char pointers ended by a null. They point into the strings
    // above, which must therefore live until the call is made.
    char* arguments[] = { const_cast<char*> (self.toRawUTF8()), const_cast<char*> (filter.c_str()), nullptr };
    // This is the child's whole environment; it inherits no other variable from the parent.
    char* environment[] = { const_cast<char*> (into.c_str()), nullptr };
    pid_t child = 0;
    // posix_spawn returns the error number itself, and 0 means the child was started.
    ASSERT_EQ (::posix_spawn (&child, self.toRawUTF8(), nullptr, nullptr, arguments, environment), 0);

    // Killed once it has written a few megabytes of the new file.
    const auto deadline = juce::Time::getMillisecondCounter() + 120000;
    // The new file has no name while it is written, so falling free space is the one sign of
    // progress: 4 << 20 is 4194304 bytes. The deadline of two minutes ends the wait if the child
    // does not get that far.
    while (disk.freeBytes() > freeBefore - (4 << 20) && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (5);
    // Taken before the kill, because the space comes back once the child is gone. It is asserted
    // only after the child is killed and collected, so that a failure here does not leave it
    // running.
    const bool wasWriting = disk.freeBytes() <= freeBefore - (4 << 20);
    ::kill (child, SIGKILL);
    ::waitpid (child, nullptr, 0);
    ASSERT_TRUE (wasWriting);

    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (disk.get(), false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    EXPECT_EQ (names, juce::StringArray ({ "old.tif" }));
    EXPECT_EQ (readBytes (old), oldBytes);
    // The blocks of a file without a name are freed when its last descriptor closes, so the free
    // space must be exactly what it was before.
    EXPECT_EQ (disk.freeBytes(), freeBefore);
}

TEST (PhotoWriteThreads, SavesOverlapAndQuitWaitsForThem)
{
    testsupport::TemporaryFolder folder;
    auto picture = gradient (900, 700, true);
    // Atomic, so that callbacks may count from other threads. The callbacks hold references to
    // these two, which are therefore declared outside the queue's scope and outlive it.
    std::atomic<int> saved { 0 }, failed { 0 };
    {
        PhotoWriteQueue queue;
        for (int i = 0; i < 4; ++i)
        {
            platform::ImageWriteSettings settings;
            settings.format = i % 2 == 0 ? SaveFormat::png : SaveFormat::tiff;
            const auto name = "w" + juce::String (i) + (i % 2 == 0 ? ".png" : ".tiff");
            queue.write (std::make_unique<platform::StraightArgbImage> (picture->getPixels(), 900, 700),
                         folder.get().getChildFile (name), settings,
                         [&] (const FileResult& written) { ++(written ? saved : failed); });
        }
        // One save goes into a folder that does not exist: its failure must be reported through
        // the callback and must not disturb the four others.
        queue.write (std::make_unique<platform::StraightArgbImage> (picture->getPixels(), 900, 700),
                     folder.get().getChildFile ("missing/w.png"), {},
                     [&] (const FileResult& written) { ++(written ? saved : failed); });
        // Once this returns, nothing may be pending. The counts are read only after the queue
        // itself has been destroyed.
        queue.waitForAll();
        EXPECT_EQ (queue.getNumPending(), 0);
    }
    EXPECT_EQ (saved.load(), 4);
    EXPECT_EQ (failed.load(), 1);
    for (int i = 0; i < 4; ++i)
    {
        LoadedPhoto photo;
        EXPECT_TRUE (testsupport::succeeded (photoLoader::load (folder.get().getChildFile ("w" + juce::String (i) + (i % 2 == 0 ? ".png" : ".tiff")), photo)));
    }
}

TEST (SavePanelModel, FormatLabelsControlsAndExtensions)
{
    // The photo's name chooses the format the panel opens on.
    const struct { const char* photo; int index; const char* name; bool quality; const char* best; } opening[] = {
        { "beach.png", 2, "beach.png", false, "Best" },
        { "beach.JPG", 0, "beach.jpg", true, "Best" },
        { "beach.NEF", 0, "beach.jpg", true, "Best" },
        { "beach.psd", 0, "beach.jpg", true, "Best" },
        { "beach.jpeg", 0, "beach.jpg", true, "Best" },
        { "beach.tif", 3, "beach.tiff", false, "Best" },
        { "beach.jp2", 1, "beach.jp2", true, "Lossless" },
        { "beach", 0, "beach", true, "Best" },
    };
    for (const auto& o : opening)
    {
        ImageSavePanelModel model;
        EXPECT_EQ (model.getTitle(), "Save Image");
        model.setNameFieldStringValue (o.photo);
        // The name has to be set first, since it decides the format that is selected here.
        model.configure();
        EXPECT_EQ (model.getSelectedIndex(), o.index) << o.photo;
        EXPECT_EQ (model.getNameFieldStringValue(), o.name) << o.photo;
        EXPECT_EQ (model.areQualityControlsVisible(), o.quality) << o.photo;
        EXPECT_EQ (model.getBestLabel(), o.best) << o.photo;
    }

    // Choosing formats in turn: the right label changes only for the two lossy formats.
    ImageSavePanelModel model;
    model.setNameFieldStringValue ("beach.jpg");
    model.configure();
    // The order of the rows is part of the test, as one model goes through them all. "Lossless" is
    // set by JPEG 2000 and stays through TIFF and PNG, whose quality controls are hidden, until
    // JPEG sets "Best" again. Index -1, no selection, gives the same as JPEG.
    const struct { int index; const char* name; bool quality; const char* best; SaveFormat format; } choices[] = {
        { 1, "beach.jp2", true, "Lossless", SaveFormat::jpeg2000 },
        { 3, "beach.tiff", false, "Lossless", SaveFormat::tiff },
        { 2, "beach.png", false, "Lossless", SaveFormat::png },
        { 0, "beach.jpg", true, "Best", SaveFormat::jpeg },
        { -1, "beach.jpg", true, "Best", SaveFormat::jpeg },
    };
    for (const auto& c : choices)
    {
        model.selectFormatIndex (c.index);
        EXPECT_EQ (model.getNameFieldStringValue(), c.name) << c.index;
        EXPECT_EQ (model.areQualityControlsVisible(), c.quality) << c.index;
        EXPECT_EQ (model.getBestLabel(), c.best) << c.index;
        EXPECT_EQ (model.getFormat(), c.format) << c.index;
    }
}

TEST (SavePanelModel, ConfirmedNameAndQuality)
{
    testsupport::TemporaryFolder folder;
    // A typed extension wins over the selected format: "beach.tif" with JPEG selected is saved as
    // TIFF. An empty name becomes "Untitled", and a slash becomes a dash, so "a/b.png" stays a
    // file in the chosen folder and does not name a subfolder.
    const struct { const char* typed; int index; const char* file; SaveFormat format; } cases[] = {
        { "beach", 0, "beach.jpg", SaveFormat::jpeg },
        { "beach", 2, "beach.png", SaveFormat::png },
        { "beach.tif", 0, "beach.tif", SaveFormat::tiff },
        { "", 1, "Untitled.jp2", SaveFormat::jpeg2000 },
        { "a/b.png", 2, "a-b.png", SaveFormat::png },
    };
    for (const auto& c : cases)
    {
        ImageSavePanelModel model;
        model.setDirectory (folder.get());
        model.selectFormatIndex (c.index);
        // Typed after the format is chosen, because choosing a format can rewrite the extension of
        // the name.
        model.setTypedName (c.typed);
        const auto file = model.confirm();
        EXPECT_EQ (file, folder.get().getChildFile (c.file)) << c.typed;
        // Read after confirm, so that the format includes what the typed extension decided.
        EXPECT_EQ (model.getWriteSettings().format, c.format) << c.typed;
    }

    ImageSavePanelModel model;
    EXPECT_EQ (model.getQuality(), 80);
    model.setQuality (100);
    EXPECT_EQ (model.getWriteSettings().quality, 100);
    model.setQuality (140);
    // Values above the range are held at its upper end: 140 becomes 100.
    EXPECT_EQ (model.getQuality(), 100);
}
