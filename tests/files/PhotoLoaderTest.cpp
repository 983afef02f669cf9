/*
 * Checks how photos are opened: recognising the format, decoding to alpha, red, green, blue bytes,
 * turning the picture upright, carrying over resolution and EXIF, and refusing bad files. Inputs
 * come from installed photos, small files kept beside the tests, pictures made on the spot by
 * command-line tools, and PNG or JPEG bytes assembled by the helpers below. Most tests follow one
 * path: write or find a file, load it into a LoadedPhoto, assert that this worked, and only then
 * read its pixels. The rest check sizes, format sniffing and accepted file endings without
 * decoding a picture.
 */
#include "support/FileResultAssertions.h"
#include "files/PhotoLoader.h"
#include "platform/ImageFileReader.h"
#include "support/TestSupport.h"
#include "PhotoFixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <functional>

using namespace photofixtures;

#if defined(MUROVEL_ADDRESS_SANITIZER)
// OpenImageIO's PNG reader formats its error message into a string and then libpng longjmps
// over that string's destructor when a file ends early: a few bytes per damaged PNG, inside
// the library. Matching it needs the full stack of each allocation (the library has no frame
// pointers).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:OpenImageIO_v2_4::PNGInput::PngReadCallback\n";
}
// The sanitizer runtime finds these hooks by their exact C names. Turning off the fast unwinder
// costs time on each allocation but gives stacks that do not depend on frame pointers.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
#endif

namespace
{
void appendBigEndian (std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back ((uint8_t) (value >> shift));
}

/** A PNG signature and header chunk (with a correct CRC) claiming the given size, no data. */
std::vector<uint8_t> pngHeaderOnly (uint32_t width, uint32_t height)
{
    std::vector<uint8_t> bytes { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    // Type and data are gathered apart from the length, because the CRC covers the first two and
    // not the third.
    std::vector<uint8_t> chunk { 'I', 'H', 'D', 'R' };
    appendBigEndian (chunk, width);
    appendBigEndian (chunk, height);
    // Bit depth 8, colour type 6 (red, green, blue and alpha), then zeros for compression, filter
    // and interlace.
    chunk.insert (chunk.end(), { 8, 6, 0, 0, 0 });
    appendBigEndian (bytes, 13);
    bytes.insert (bytes.end(), chunk.begin(), chunk.end());
    appendBigEndian (bytes, (uint32_t) crc32 (0, chunk.data(), (uInt) chunk.size()));
    return bytes;
}

/** A grey-and-alpha PNG of the given (grey, alpha) pairs, rows of the given width. */
std::vector<uint8_t> greyAlphaPng (uint32_t width, const std::vector<uint8_t>& pairs)
{
    // Two bytes make a pixel: 12 bytes in rows of 3 give a height of 2. The width must not be 0,
    // and the division drops an incomplete last row.
    const uint32_t height = (uint32_t) pairs.size() / 2 / width;
    auto bytes = pngHeaderOnly (width, height);
    bytes[8 + 8 + 9] = 4; // colour type: grey with alpha
    // The changed byte makes the old CRC wrong. The new one covers the 17 bytes of type and data,
    // which start after the 8-byte signature and the 4-byte length, and it replaces the last four
    // bytes.
    const auto headerCrc = (uint32_t) crc32 (0, bytes.data() + 12, 17);
    bytes.resize (bytes.size() - 4);
    appendBigEndian (bytes, headerCrc);

    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < height; ++y)
    {
        // Each PNG row starts with its filter type; 0 means the bytes are stored unfiltered.
        raw.push_back (0);
        raw.insert (raw.end(), pairs.begin() + y * width * 2, pairs.begin() + (y + 1) * width * 2);
    }
    // compressBound gives the worst case; compress then sets packedSize to what it used, and only
    // that much goes into the chunk.
    std::vector<uint8_t> packed (compressBound ((uLong) raw.size()));
    uLongf packedSize = (uLongf) packed.size();
    compress (packed.data(), &packedSize, raw.data(), (uLong) raw.size());
    std::vector<uint8_t> chunk { 'I', 'D', 'A', 'T' };
    chunk.insert (chunk.end(), packed.begin(), packed.begin() + (long) packedSize);
    appendBigEndian (bytes, (uint32_t) packedSize);
    bytes.insert (bytes.end(), chunk.begin(), chunk.end());
    appendBigEndian (bytes, (uint32_t) crc32 (0, chunk.data(), (uInt) chunk.size()));
    // The closing chunk has no data, so its length, type and CRC are the same for any picture and
    // can be spelled out.
    for (int b : { 0, 0, 0, 0, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82 }) // IEND
        bytes.push_back ((uint8_t) b);
    return bytes;
}

/** The start of a real JPEG with its frame header's size replaced. */
std::vector<uint8_t> jpegClaimingSize (const std::vector<uint8_t>& real, uint16_t width, uint16_t height)
{
    auto bytes = real;
    // Starts after the two-byte start marker and looks for a baseline (C0) or progressive (C2)
    // frame header. After the marker come two length bytes and one precision byte, so the height
    // sits at offset 5 and the width at 7; 65000 (0xFDE8) is stored as FD, E8. The loop bound
    // keeps offset 8 inside the data.
    for (size_t i = 2; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2))
        {
            bytes[i + 5] = (uint8_t) (height >> 8);
            bytes[i + 6] = (uint8_t) height;
            bytes[i + 7] = (uint8_t) (width >> 8);
            bytes[i + 8] = (uint8_t) width;
            break;
        }
    bytes.resize (std::min<size_t> (bytes.size(), 4096));
    return bytes;
}

/** Loads one of the small photos kept beside the tests and checks its size. */
::testing::AssertionResult loadTestData (const char* name, int width, int height, LoadedPhoto& photo)
{
    // The failure carries the loader's message or the real size. Callers assert on the result
    // before reading pixels, since their coordinates rely on the size given here.
    if (const auto loaded = photoLoader::load (juce::File (MUROVEL_FILES_TEST_DATA).getChildFile (name), photo); loaded.failed())
        return ::testing::AssertionFailure() << name << ": " << loaded.getMessage();
    if (photo.image->getWidth() != width || photo.image->getHeight() != height)
        return ::testing::AssertionFailure() << name << " is " << photo.image->getWidth() << " x " << photo.image->getHeight();
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (PhotoLoader, FitsEachPictureIntoTheWorkingFrame)
{
    const juce::Rectangle<float> frame (0.0f, 0.0f, 1300.0f, 1300.0f);
    // The long side comes out at 1301 for a frame of 1300, and small pictures are enlarged too:
    // 1000 x 500 becomes 1301 x 650. The pictures one pixel wide or high keep their size, as 1 x
    // 500 does.
    const struct { int w, h, fitW, fitH; } cases[] = {
        { 4000, 3000, 1301, 975 }, { 3000, 4000, 975, 1301 }, { 1000, 500, 1301, 650 },
        { 1300, 1300, 1301, 1301 }, { 5640, 3172, 1301, 732 }, { 1, 500, 1, 500 },
        { 700, 1, 700, 1 }, { 2, 2, 1301, 1301 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (photoLoader::fitSize (c.w, c.h, frame), juce::Point<int> (c.fitW, c.fitH)) << c.w << " x " << c.h;
}

TEST (PhotoLoader, OpensTheLargePhotoWithItsExifAndResolution)
{
    LoadedPhoto photo;
    ASSERT_TRUE (testsupport::succeeded (photoLoader::load (elephants(), photo)));
    ASSERT_EQ (photo.image->getWidth(), 5640);
    ASSERT_EQ (photo.image->getHeight(), 3172);
    EXPECT_EQ (photo.dpiWidth, 350.0f);
    EXPECT_EQ (photo.dpiHeight, 350.0f);

    ASSERT_NE (photo.exif.find ("Exif.Photo.DateTimeOriginal"), nullptr);
    EXPECT_NE (photo.exif.find ("Exif.Photo.ExposureTime"), nullptr);
    // find returns null for a missing key. The maker note is expected to be left out while the
    // ordinary camera tags are kept.
    EXPECT_EQ (photo.exif.find ("Exif.Photo.MakerNote"), nullptr);
    EXPECT_NE (photo.exif.find ("Exif.Image.Make"), nullptr);
    EXPECT_NE (photo.exif.find ("Exif.Image.Model"), nullptr);
    // What describes the stored pixels is made anew for each saved file, never carried.
    for (const auto& entry : photo.exif.entries)
    {
        const juce::String key (entry.key);
        EXPECT_TRUE (key.startsWith ("Exif.Photo.") || key.startsWith ("Exif.Image.") || key.startsWith ("Exif.GPSInfo.")) << key;
        // These are matched as parts of a key, so Resolution covers the horizontal, vertical and
        // unit tags alike.
        for (const char* structural : { "Orientation", "Resolution", "YCbCrPositioning", "ExifTag" })
            EXPECT_FALSE (key.contains (structural)) << key;
    }

    // Opaque JPEG pixels, and the working copy of the whole picture.
    EXPECT_EQ (photo.image->getPixels()[0], 255);
    auto working = photoLoader::makeWorkingCopy (*photo.image, { 0.0f, 0.0f, 1300.0f, 1300.0f }, 0);
    EXPECT_EQ (working->getWidth(), 1301);
    EXPECT_EQ (working->getHeight(), 732);
    EXPECT_EQ (working->getPixel (0, 0), photo.image->getPixel (0, 0));
}

TEST (PhotoLoader, RecognisesTheFormatFromTheContent)
{
    testsupport::TemporaryFolder folder;
    const auto pngNamedJpeg = folder.get().getChildFile ("picture.jpg");
    const auto noExtension = folder.get().getChildFile ("picture");
    ASSERT_TRUE (smallPng().copyFileTo (pngNamedJpeg));
    ASSERT_TRUE (smallJpeg().copyFileTo (noExtension));

    for (const auto& file : { pngNamedJpeg, noExtension })
    {
        LoadedPhoto photo;
        EXPECT_TRUE (testsupport::succeeded (photoLoader::load (file, photo))) << file.getFileName();
    }

    // TIFF and many camera files share the same first bytes, so the name or the CR mark at offset
    // 8 decides between them: the same eight bytes are TIFF as a.tif and raw as a.NEF. For JPEG
    // data called a.png the content wins. The empty case passes size 0, so no byte may be read.
    const struct { std::vector<uint8_t> bytes; const char* name; platform::PhotoFormat format; } sniffs[] = {
        { { 0xFF, 0xD8, 0xFF, 0xE0 }, "a.png", platform::PhotoFormat::jpeg },
        { { 'I', 'I', '*', 0, 8, 0, 0, 0 }, "a.tif", platform::PhotoFormat::tiff },
        { { 'I', 'I', '*', 0, 8, 0, 0, 0 }, "a.NEF", platform::PhotoFormat::cameraRaw },
        { { 'I', 'I', '*', 0, 16, 0, 0, 0, 'C', 'R', 2, 0 }, "a.tif", platform::PhotoFormat::cameraRaw },
        { { 'M', 'M', 0, '*', 0, 0, 0, 8 }, "a.cr2", platform::PhotoFormat::cameraRaw },
        { { '8', 'B', 'P', 'S', 0, 1 }, "a", platform::PhotoFormat::psd },
        { { 0, 0, 0, 12, 'j', 'P', ' ', ' ', '\r', '\n', 0x87, '\n' }, "a.jp2", platform::PhotoFormat::jpeg2000 },
        { { 'G', 'I', 'F', '8', '9', 'a' }, "a.jpg", platform::PhotoFormat::unknown },
        { {}, "a.jpg", platform::PhotoFormat::unknown },
    };
    for (const auto& s : sniffs)
        EXPECT_EQ (platform::sniffPhotoFormat (s.bytes.data(), s.bytes.size(), s.name), s.format) << s.name;
}

TEST (PhotoLoader, OpensALayeredPsdByItsCompositeWithItsResolution)
{
    // Written by ImageMagick from a 6 x 4 picture whose pixel (x, y) is
    // (x * 40 + 10, y * 60 + 5, (x * y * 17 + 100) mod 256), at 300 x 150 dpi: one layer and the
    // composite.
    LoadedPhoto photo;
    ASSERT_TRUE (loadTestData ("layered-6x4-300x150dpi.psd", 6, 4, photo));
    EXPECT_FLOAT_EQ (photo.dpiWidth, 300.0f);
    EXPECT_FLOAT_EQ (photo.dpiHeight, 150.0f);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
        {
            const auto* p = photo.image->getRowPointer (y) + x * 4;
            // For the last pixel (5, 3) this gives red 210, green 185 and blue 5 x 3 x 17 + 100 =
            // 355, which wraps to 99.
            const std::array<int, 4> expected { 255, x * 40 + 10, y * 60 + 5, (x * y * 17 + 100) % 256 };
            EXPECT_EQ ((std::array<int, 4> { p[0], p[1], p[2], p[3] }), expected) << x << ", " << y;
        }
}

TEST (PhotoLoader, DevelopsACameraRawThroughTheRawReader)
{
    // A 32 x 32 mosaic (RGGB, 12 bits) of 8 x 8 squares alternating between two greys, made by
    // make-checker-raw.py: grey squares come out grey, the brighter ones brighter.
    LoadedPhoto photo;
    ASSERT_TRUE (loadTestData ("checker-32x32.NEF", 32, 32, photo));
    // Samples the middle of a square, away from the edges where interpolating the mosaic mixes
    // neighbours; square (1, 0) is read at pixel (12, 4).
    const auto centreOf = [&] (int squareX, int squareY) { return photo.image->getRowPointer (squareY * 8 + 4) + (squareX * 8 + 4) * 4; };
    for (auto [sx, sy] : { std::pair { 0, 0 }, { 1, 0 }, { 2, 2 }, { 3, 2 } })
    {
        const auto* p = centreOf (sx, sy);
        EXPECT_EQ (p[0], 255);
        EXPECT_NEAR (p[1], p[2], 3) << sx << ", " << sy;
        EXPECT_NEAR (p[3], p[2], 3) << sx << ", " << sy;
    }
    EXPECT_GT (centreOf (1, 0)[2], centreOf (0, 0)[2] + 20);
}

TEST (PhotoLoader, TurnsEachExifOrientationUpright)
{
    // A 40 x 20 picture stored as four 20 x 10 quarters, red, green / blue, white, and the
    // orientation tag set by exiv2's own tool: the shown corners follow each orientation.
    testsupport::TemporaryFolder folder;
    const auto stored = [&folder] (const char* name) { return folder.get().getChildFile (name); };
    for (const char* name : { "stored.jpg", "stored.png", "stored.tif" })
        ASSERT_TRUE (runTool ({ "oiiotool", "--pattern", "constant:color=1,0,0", "40x20", "3",
                                "--fill:color=0,1,0", "20x10+20+0", "--fill:color=0,0,1", "20x10+0+10",
                                "--fill:color=1,1,1", "20x10+20+10", "-o", stored (name).getFullPathName() }));
    {
        // oiiotool made the other three files; the JPEG 2000 one comes from the program's own
        // writer, fed with the PNG loaded here.
        LoadedPhoto png;
        juce::String error;
        ASSERT_TRUE (testsupport::succeeded (photoLoader::load (stored ("stored.png"), png)));
        platform::ImageWriteSettings settings;
        settings.format = platform::SaveFormat::jpeg2000;
        settings.quality = 100;
        ASSERT_TRUE (platform::writeImageFile (platform::StraightArgbImage (png.image->getPixels(), 40, 20),
                                               stored ("stored.jp2"), settings, error)) << error;
    }

    enum Colour { red, green, blue, white };
    // Three corners are enough to tell the eight orientations apart. For 6 the stored picture is
    // turned a quarter clockwise: the stored bottom left (blue) arrives at the top left, the top
    // left (red) at the top right, and the bottom right (white) at the bottom left.
    const struct { int orientation; Colour topLeft, topRight, bottomLeft; } cases[] = {
        { 1, red, green, blue }, { 2, green, red, white }, { 3, white, blue, green }, { 4, blue, white, red },
        { 5, red, blue, green }, { 6, blue, red, white }, { 7, white, green, blue }, { 8, green, white, red },
    };
    const auto colourAt = [] (const SxImageRgbaBytes& image, int x, int y)
    {
        const auto* p = image.getRowPointer (y) + x * 4;
        // Halfway thresholds absorb the small colour errors of JPEG; a mixture that matches none
        // of the four gives -1, which equals no expected corner.
        const bool r = p[1] > 128, g = p[2] > 128, b = p[3] > 128;
        return r && g && b ? white : r && ! g && ! b ? red : ! r && g && ! b ? green : ! r && ! g && b ? blue : Colour (-1);
    };
    for (const char* format : { "jpg", "png", "tif", "jp2" })
        for (const auto& c : cases)
        {
            const auto name = juce::String (c.orientation) + "." + format;
            SCOPED_TRACE (name);
            const auto file = stored (name.toRawUTF8());
            ASSERT_TRUE (stored ((juce::String ("stored.") + format).toRawUTF8()).copyFileTo (file));
            ASSERT_TRUE (runTool ({ "exiv2", "-M", "set Exif.Image.Orientation Short " + juce::String (c.orientation),
                                    "-M", "set Exif.Image.XResolution 300/1", "-M", "set Exif.Image.YResolution 100/1",
                                    file.getFullPathName() }));

            LoadedPhoto photo;
            ASSERT_TRUE (testsupport::succeeded (photoLoader::load (file, photo)));
            // Orientations 5 to 8 swap the sides, so width and height change places and so do the
            // two resolutions: 300 x 100 is expected as 100 x 300.
            const bool sideways = c.orientation >= 5;
            ASSERT_EQ (photo.image->getWidth(), sideways ? 20 : 40);
            ASSERT_EQ (photo.image->getHeight(), sideways ? 40 : 20);
            const int right = photo.image->getWidth() - 3, bottom = photo.image->getHeight() - 3;
            EXPECT_EQ (colourAt (*photo.image, 2, 2), c.topLeft);
            EXPECT_EQ (colourAt (*photo.image, right, 2), c.topRight);
            EXPECT_EQ (colourAt (*photo.image, 2, bottom), c.bottomLeft);
            // PNG and TIFF keep the resolution of their own header, not the EXIF one.
            if (std::string (format) == "jpg" || std::string (format) == "jp2")
            {
                EXPECT_EQ (photo.dpiWidth, sideways ? 100.0f : 300.0f);
                EXPECT_EQ (photo.dpiHeight, sideways ? 300.0f : 100.0f);
            }
        }
}

TEST (PhotoLoader, RefusesDamagedAndOversizedFilesWithAReason)
{
    testsupport::TemporaryFolder folder;
    const auto jpeg = readBytes (smallJpeg());
    const auto png = readBytes (smallPng());
    // Guards the damage below: corruption starts at byte 600, so a tiny file would come through
    // unchanged.
    ASSERT_GT (jpeg.size(), 10000u);

    auto truncated = [] (std::vector<uint8_t> bytes, size_t keep) { bytes.resize (std::min (keep, bytes.size())); return bytes; };
    auto corrupted = [] (std::vector<uint8_t> bytes)
    {
        // The first 600 bytes stay intact, so the file still starts as a JPEG; XOR with a nonzero
        // value changes each byte it touches.
        for (size_t i = 600; i < bytes.size(); i += 97)
            bytes[i] ^= 0x5A;
        return bytes;
    };

    // The made-up headers claim far more than the files hold: huge.png asks for 3.6 billion pixels
    // in 33 bytes, too-wide.png for 400,000 pixels with one long side. The TIFF places its first
    // directory at 0x7FFFFFFF, far past its eight bytes, and the PSD claims a height of 0x7FFFFFFF
    // and ends inside its width.
    const struct { const char* name; std::vector<uint8_t> bytes; } cases[] = {
        { "empty.jpg", {} },
        { "text.jpg", { 'h', 'e', 'l', 'l', 'o' } },
        { "signature-only.png", truncated (png, 8) },
        { "truncated.jpg", truncated (jpeg, jpeg.size() / 3) },
        { "truncated.png", truncated (png, png.size() / 2) },
        { "corrupted.jpg", corrupted (jpeg) },
        { "huge.png", pngHeaderOnly (60000, 60000) },
        { "too-wide.png", pngHeaderOnly (40000, 10) },
        { "huge.jpg", jpegClaimingSize (jpeg, 65000, 65000) },
        { "tiff-header.tif", { 'I', 'I', '*', 0, 0xFF, 0xFF, 0xFF, 0x7F } },
        { "psd-header.psd", { '8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF } },
    };
    for (const auto& c : cases)
    {
        const auto file = folder.get().getChildFile (c.name);
        writeBytes (file, c.bytes);
        LoadedPhoto photo;
        EXPECT_TRUE (photoLoader::load (file, photo).failed()) << c.name;
        EXPECT_EQ (photo.image, nullptr) << c.name;
    }

    LoadedPhoto photo;
    EXPECT_TRUE (photoLoader::load (folder.get().getChildFile ("missing.jpg"), photo).getMessage().contains ("does not exist"));
}

// Case does not matter, and the ending is compared without its dot, so /a/bpng passes. The second
// argument supplies the project ending. A .jp2 file is turned away here although the loader can
// open one.
TEST (PhotoLoader, DropAcceptsPhotoAndProjectEndings)
{
    const struct { const char* path; bool accepted; } cases[] = {
        { "/a/b.JPG", true }, { "/a/b.jpeg", true }, { "/a/b.Tiff", true }, { "/a/b.nef", true },
        { "/a/b.cr2", true }, { "/a/b.psd", true }, { "/a/b.bmp", true }, { "/a/b.png", true },
        { "/a/b.jhp", true }, { "/a/bpng", true }, { "/a/b.gif", false }, { "/a/b.jp2", false },
        { "/a/b.txt", false }, { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (photoLoader::isDroppablePhotoPath (c.path, "jhp"), c.accepted) << c.path;
}

TEST (PhotoLoader, ReadsEachLayoutOfChannelsIntoAlphaRedGreenBlue)
{
    testsupport::TemporaryFolder folder;
    auto oiiotool = [&folder] (juce::StringArray arguments)
    {
        arguments.insert (0, "oiiotool");
        juce::ChildProcess tool;
        // A bare file name, with a dot but no slash or leading dash, is placed in the folder;
        // 64x40, uint16 and R pass through as they are.
        for (auto& a : arguments)
            if (! a.startsWith ("-") && ! a.contains ("/") && a.contains ("."))
                a = folder.get().getChildFile (a).getFullPathName();
        return tool.start (arguments) && tool.waitForProcessToFinish (20000) && tool.getExitCode() == 0;
    };
    ASSERT_TRUE (oiiotool ({ smallJpeg().getFullPathName(), "--resize", "64x40", "-o", "base.png" }));
    ASSERT_TRUE (oiiotool ({ "base.png", "-o", "base.bmp" }));
    ASSERT_TRUE (oiiotool ({ "base.png", "-d", "uint16", "-o", "deep.tif" }));
    ASSERT_TRUE (oiiotool ({ "base.png", "--ch", "R", "-o", "grey.png" }));

    // The reference is the loader's own reading of base.png, so the other files are compared with
    // that and not with the JPEG they came from.
    LoadedPhoto base;
    ASSERT_TRUE (testsupport::succeeded (photoLoader::load (folder.get().getChildFile ("base.png"), base)));

    // Expected pixel from the base picture's bytes a, r, g, b.
    const struct { const char* name; std::function<std::array<int, 4> (const uint8_t*)> expected; } cases[] = {
        { "base.bmp", [] (const uint8_t* p) { return std::array<int, 4> { 255, p[1], p[2], p[3] }; } },
        { "deep.tif", [] (const uint8_t* p) { return std::array<int, 4> { 255, p[1], p[2], p[3] }; } },
        { "grey.png", [] (const uint8_t* p) { return std::array<int, 4> { 255, p[1], p[1], p[1] }; } },
    };
    for (const auto& c : cases)
    {
        LoadedPhoto photo;
        ASSERT_TRUE (testsupport::succeeded (photoLoader::load (folder.get().getChildFile (c.name), photo))) << c.name;
        // The loop below indexes both pictures by the same count, so equal sizes are a
        // precondition.
        ASSERT_EQ (photo.image->getByteCount(), base.image->getByteCount()) << c.name;
        int mismatches = 0;
        for (size_t i = 0; i < base.image->getByteCount(); i += 4)
        {
            const auto want = c.expected (base.image->getPixels() + i);
            for (int k = 0; k < 4; ++k)
                mismatches += photo.image->getPixels()[i + (size_t) k] != want[(size_t) k] ? 1 : 0;
        }
        EXPECT_EQ (mismatches, 0) << c.name;
    }

    // Grey with straight alpha: the grey in red, green and blue, the alpha untouched.
    const auto greyAlpha = folder.get().getChildFile ("greyalpha.png");
    // Grey 10 with alpha 0 and grey 200 with alpha 1 would lose their value if colours were
    // multiplied by alpha; they must survive.
    writeBytes (greyAlpha, greyAlphaPng (3, { 10, 0, 20, 128, 30, 255, 200, 1, 250, 64, 0, 0 }));
    LoadedPhoto photo;
    ASSERT_TRUE (testsupport::succeeded (photoLoader::load (greyAlpha, photo)));
    const std::vector<uint8_t> expected { 0, 10, 10, 10, 128, 20, 20, 20, 255, 30, 30, 30,
                                          1, 200, 200, 200, 64, 250, 250, 250, 0, 0, 0, 0 };
    EXPECT_EQ (std::vector<uint8_t> (photo.image->getPixels(), photo.image->getPixels() + 24), expected);
}
