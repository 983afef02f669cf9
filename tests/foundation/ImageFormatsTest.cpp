/*
 * Sends small pictures through the JRA, PNG and JPEG writers, takes the resulting bytes apart by
 * hand and reads them back through the decoders or the format lookup. Resolution and extra JPEG
 * markers travel as properties of the image, so a test sets them there and then looks for them in
 * the file. The other half feeds in headers that promise too much, cut files and damaged data,
 * where the decoders have to hand back a null image rather than crash or allocate what the header
 * claims.
 */
#include "foundation/ImageFormats.h"
#include "foundation/JPEGFileFormat.h"
#include "foundation/MemoryBlockText.h"
#include "foundation/PNGFileFormat.h"
#include "foundation/RAWJuceImageFormat.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// Covers an opaque, a half transparent and a fully transparent pixel. ARGB images hold
// premultiplied colour, so the last one keeps nothing of its 1, 2, 3. The software image type
// keeps the pixels in ordinary memory that can be compared byte by byte.
juce::Image smallArgbImage()
{
    juce::Image image (juce::Image::ARGB, 3, 2, true, juce::SoftwareImageType());
    image.setPixelAt (0, 0, juce::Colour::fromRGBA (10, 20, 30, 255));
    image.setPixelAt (1, 0, juce::Colour::fromRGBA (200, 100, 50, 128));
    image.setPixelAt (2, 1, juce::Colour::fromRGBA (1, 2, 3, 0));
    return image;
}

// A failed write is recorded as a test failure but the bytes so far are still returned. Tests that
// want the write to fail call writeImageToStream themselves.
Bytes written (juce::ImageFileFormat& format, const juce::Image& image)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (format.writeImageToStream (image, out));
    return testsupport::bytesOf (out.getMemoryBlock());
}

// Copies width * pixelStride bytes of a row and leaves out whatever padding follows, so two images
// compare equal even if their line strides differ.
Bytes pixelBytes (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    Bytes bytes;
    for (int y = 0; y < data.height; ++y)
        bytes.insert (bytes.end(), data.getLinePointer (y), data.getLinePointer (y) + data.width * data.pixelStride);
    return bytes;
}

// Three letters and three little-endian 32-bit numbers make 15 bytes; a width of 3 becomes 3, 0,
// 0, 0. The cast to unsigned lets a negative test value such as -1 shift out as plain bits, giving
// four 0xff bytes.
Bytes jraHeader (int32_t width, int32_t height, int32_t alpha)
{
    Bytes bytes { 'J', 'R', 'A' };
    for (int32_t value : { width, height, alpha })
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back ((uint8_t) ((uint32_t) value >> shift));
    return bytes;
}

/** A stream that does not know its length, like a network or pipe stream. */
class UnsizedStream : public juce::InputStream
{
public:
    explicit UnsizedStream (const Bytes& b) : bytes (b) {}
    // With -1 a decoder cannot compare the size in a header with the length of the data and has to
    // notice the shortage while reading.
    juce::int64 getTotalLength() override { return -1; }
    bool isExhausted() override { return position >= bytes.size(); }
    int read (void* destination, int maxBytes) override
    {
        // position never passes the end, so the subtraction cannot wrap; at the end n is 0 and the
        // read returns 0.
        const auto n = std::min ((size_t) maxBytes, bytes.size() - position);
        std::memcpy (destination, bytes.data() + position, n);
        position += n;
        return (int) n;
    }
    juce::int64 getPosition() override { return (juce::int64) position; }
    bool setPosition (juce::int64 p) override
    {
        // Clamping keeps position within the data, which read() relies on. A negative p turns into
        // a huge unsigned number and therefore lands at the end.
        position = std::min ((size_t) p, bytes.size());
        return true;
    }

private:
    Bytes bytes;
    size_t position = 0;
};

// One marker segment: code is the byte after 0xff, and payload leaves out both the marker and the
// two length bytes.
struct JpegSegment
{
    uint8_t code;
    Bytes payload;
};

/** The marker segments of a JPEG file up to the start of scan. */
std::vector<JpegSegment> segmentsOf (const Bytes& jpeg)
{
    std::vector<JpegSegment> segments;
    // Skips the two-byte start of image marker, which has no length field.
    size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xff && jpeg[at + 1] != 0xda)
    {
        // The stored length is big-endian and counts its own two bytes but not the marker. A
        // 10-byte payload has length 12: it runs from at + 4 to at + 14, and the next marker
        // starts at at + 2 + 12.
        const size_t length = (size_t) (jpeg[at + 2] << 8 | jpeg[at + 3]);
        segments.push_back ({ jpeg[at + 1], Bytes (jpeg.begin() + (long) at + 4, jpeg.begin() + (long) (at + 2 + length)) });
        at += 2 + length;
    }
    return segments;
}

struct Density
{
    int unit, x, y;
};

Density jfifDensity (const Bytes& jpeg)
{
    const auto segments = segmentsOf (jpeg);
    // The ASSERT macros need a function returning void, so this one records the failure and then
    // returns zeros before front() could be called on an empty vector.
    EXPECT_FALSE (segments.empty());
    if (segments.empty())
        return {};
    const auto& app0 = segments.front().payload;
    EXPECT_EQ (segments.front().code, 0xe0);
    EXPECT_EQ (Bytes (app0.begin(), app0.begin() + 5), (Bytes { 'J', 'F', 'I', 'F', 0 }));
    // After the five letters and two version bytes come the unit at 7 and two big-endian 16-bit
    // densities at 8 and 10; 300 is stored as 1, 44.
    return { app0[7], app0[8] << 8 | app0[9], app0[10] << 8 | app0[11] };
}

uint32_t bigEndian32 (const uint8_t* p)
{
    // The casts come before the shifts because a byte is promoted to signed int, where a value of
    // 128 or more shifted by 24 would not fit.
    return (uint32_t) p[0] << 24 | (uint32_t) p[1] << 16 | (uint32_t) p[2] << 8 | p[3];
}

/** The payload of the PNG chunk of that type, and whether it comes before the first IDAT. */
Bytes pngChunk (const Bytes& png, const char* type, bool& beforeImageData)
{
    beforeImageData = true;
    // Chunks start after the 8-byte signature. Each one is a length, a type, the data and a
    // checksum, so it takes 12 bytes more than its data: a pHYs chunk of 9 bytes moves the
    // position on by 21.
    for (size_t at = 8; at + 12 <= png.size();)
    {
        const auto length = bigEndian32 (&png[at]);
        const std::string chunkType (png.begin() + (long) at + 4, png.begin() + (long) at + 8);
        if (chunkType == type)
            return Bytes (png.begin() + (long) at + 8, png.begin() + (long) at + 8 + length);
        if (chunkType == "IDAT")
            beforeImageData = false;
        at += 12 + length;
    }
    // An empty result means the chunk was not found or has no data, so callers check the size
    // before they index into it.
    return {};
}

// Starts from a new picture because copies of a juce::Image share their properties. The var
// parameters let a test pass text where a number belongs.
juce::Image withResolution (const juce::var& resX, const juce::var& resY)
{
    auto image = smallArgbImage();
    image.getProperties()->set ("resX", resX);
    image.getProperties()->set ("resY", resY);
    return image;
}
} // namespace

TEST (RawImageFormat, WritesHeaderAndRowsAndReadsBackIdentical)
{
    const auto image = smallArgbImage();
    RAWJuceImageFormat raw;
    const auto bytes = written (raw, image);

    // 15 header bytes and 2 rows of 3 pixels at 4 bytes: 15 + 24 = 39.
    ASSERT_EQ (bytes.size(), 39u);
    EXPECT_EQ (Bytes (bytes.begin(), bytes.begin() + 15), jraHeader (3, 2, 1));
    EXPECT_EQ (Bytes (bytes.begin() + 15, bytes.end()), pixelBytes (image));
    // Native ARGB memory order: blue, green, red, alpha, premultiplied.
    EXPECT_EQ (Bytes (bytes.begin() + 15, bytes.begin() + 19), (Bytes { 30, 20, 10, 255 }));

    const auto back = imageFormats::loadFrom (bytes.data(), bytes.size());
    ASSERT_TRUE (back.isValid());
    EXPECT_EQ (back.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (back.getBounds(), image.getBounds());
    EXPECT_EQ (pixelBytes (back), pixelBytes (image));
}

TEST (RawImageFormat, RgbImagesAreWrittenAsArgbRowsThatReadBack)
{
    juce::Image rgb (juce::Image::RGB, 2, 1, true, juce::SoftwareImageType());
    rgb.setPixelAt (1, 0, juce::Colour (9, 8, 7));
    RAWJuceImageFormat raw;
    const auto bytes = written (raw, rgb);
    // An RGB picture still takes four bytes per pixel in the file, 2 x 4 = 8; only the third
    // header number, 0 here, tells that it had no alpha. The reader therefore cannot derive a
    // smaller pixel size from that number.
    ASSERT_EQ (bytes.size(), 15u + 8u);
    EXPECT_EQ (Bytes (bytes.begin(), bytes.begin() + 15), jraHeader (2, 1, 0));

    const auto back = imageFormats::loadFrom (bytes.data(), bytes.size());
    ASSERT_TRUE (back.isValid());
    EXPECT_EQ (back.getPixelAt (1, 0), juce::Colour (9, 8, 7));
    EXPECT_EQ (back.getPixelAt (0, 0), juce::Colour (0, 0, 0));
}

TEST (RawImageFormat, RefusesHeadersTheDataCannotBackBeforeAllocating)
{
    // Exactly what a 2 x 2 picture needs, 4 pixels of 4 bytes, so dropping one byte is the
    // smallest possible shortage. In the table below, a row of 0x40000000 pixels would take 2^32
    // bytes, which wraps to 0 in 32 bits.
    const Bytes fourPixels (16, 0x7f);
    const struct
    {
        const char* what;
        Bytes data;
    } cases[] = {
        { "zero width", jraHeader (0, 2, 1) },
        { "negative height", jraHeader (2, -1, 1) },
        { "huge size, no pixels", jraHeader (0x7fffffff, 0x7fffffff, 1) },
        { "row size beyond int", jraHeader (0x40000000, 1, 1) },
        { "header only", jraHeader (2, 2, 1) },
        { "one byte short", [&] {
              auto b = jraHeader (2, 2, 1);
              b.insert (b.end(), fourPixels.begin(), fourPixels.end() - 1);
              return b;
          }() },
        { "truncated header", Bytes { 'J', 'R', 'A', 2, 0, 0, 0, 2 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (imageFormats::loadFrom (c.data.data(), c.data.size()).isValid());
        // The same data goes in again without a known length, so the refusal must not depend on
        // the stream reporting its size.
        UnsizedStream unsized (c.data);
        EXPECT_FALSE (RAWJuceImageFormat().decodeImage (unsized).isValid());
    }

    // The counterpart to the refusals: with its pixels complete, the same header decodes from a
    // stream of unknown length.
    auto complete = jraHeader (2, 2, 1);
    complete.insert (complete.end(), fourPixels.begin(), fourPixels.end());
    UnsizedStream unsized (complete);
    const auto image = RAWJuceImageFormat().decodeImage (unsized);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (pixelBytes (image), fourPixels);
}

TEST (ImageFormatLookup, RecognisesEachFormatInOrderAndRestoresTheStream)
{
    PNGFileFormat png;
    const auto pngBytes = written (png, smallArgbImage());
    auto jraBytes = jraHeader (1, 1, 1);
    jraBytes.insert (jraBytes.end(), 4, 0);
    const Bytes garbage { 'N', 'O', 'P', 'E', '!', '!' };

    const struct
    {
        // Only a reference is kept, so the vectors have to be named variables that outlive the
        // table.
        const Bytes& data;
        const char* format;
    } cases[] = { { pngBytes, "PNG" }, { jraBytes, "JRA" }, { garbage, nullptr } };
    for (const auto& c : cases)
    {
        juce::MemoryInputStream in (c.data.data(), c.data.size(), false);
        in.setPosition (0);
        auto* format = imageFormats::findImageFormatForStream (in);
        // Recognising a format reads from the stream, so the position must be put back or the
        // decoder would start in the middle of the header.
        EXPECT_EQ (in.getPosition(), 0);
        if (c.format == nullptr)
        {
            EXPECT_EQ (format, nullptr);
        }
        else
        {
            ASSERT_NE (format, nullptr) << c.format;
            EXPECT_EQ (format->getFormatName(), c.format);
        }
    }

    const Bytes shortJra { 'J', 'R', 'A' };
    EXPECT_FALSE (imageFormats::loadFrom (shortJra.data(), shortJra.size()).isValid());
    // A null pointer is refused even though the size claims 100 bytes.
    EXPECT_FALSE (imageFormats::loadFrom (nullptr, 100).isValid());
    EXPECT_FALSE (imageFormats::loadFrom (garbage.data(), garbage.size()).isValid());
}

TEST (ImageFormatLookup, LoadsFilesAndRefusesMissingOnes)
{
    testsupport::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("picture.png");
    PNGFileFormat png;
    const auto bytes = written (png, smallArgbImage());
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

    const auto image = imageFormats::loadFrom (file);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 3);
    EXPECT_FALSE (imageFormats::loadFrom (folder.get().getChildFile ("missing.png")).isValid());
}

TEST (JpegWriter, WritesTheDensityOfTheImageProperties)
{
    // Without properties the density is 72. Fractions are cut off, text that is no number counts
    // as 0 rather than as the default, and only the low 16 bits fit the field: 65541 - 65536 = 5.
    const struct
    {
        juce::Image image;
        int x, y;
    } cases[] = {
        { smallArgbImage(), 72, 72 },
        { withResolution (300, 150), 300, 150 },
        { withResolution (299.9, "abc"), 299, 0 },
        { withResolution (65536 + 5, 96), 5, 96 },
    };
    for (const auto& c : cases)
    {
        JPEGFileFormat jpeg;
        const auto density = jfifDensity (written (jpeg, c.image));
        EXPECT_EQ (density.unit, 1);
        EXPECT_EQ (density.x, c.x);
        EXPECT_EQ (density.y, c.y);
    }
}

TEST (JpegWriter, WritesExtraMarkersAfterItsOwnJfifHeader)
{
    auto image = smallArgbImage();
    const Bytes exif { 'E', 'x', 'i', 'f', 0, 0, 1, 2, 3, 4 };
    const Bytes jfif { 'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1 };
    auto& properties = *image.getProperties();
    // Marker codes are decimal here: 225 is 0xe1, 224 is 0xe0 and 254 is 0xfe. The payloads are
    // binary, so they are stored in the properties as encoded text.
    properties.set ("markerCount", 3);
    properties.set ("Marker0", 225);
    properties.set ("MarkerData0", memoryBlockText::encode (exif.data(), exif.size()));
    properties.set ("Marker1", 224);
    properties.set ("MarkerData1", memoryBlockText::encode (jfif.data(), jfif.size()));
    properties.set ("Marker2", 254);
    properties.set ("MarkerData2", memoryBlockText::encode ("hi", 2));

    JPEGFileFormat jpeg;
    const auto bytes = written (jpeg, image);
    const auto segments = segmentsOf (bytes);
    ASSERT_GE (segments.size(), 3u);
    EXPECT_EQ (segments[0].code, 0xe0);
    EXPECT_EQ (segments[1].code, 0xe1);
    EXPECT_EQ (segments[1].payload, exif);
    EXPECT_EQ (segments[2].code, 0xfe);
    EXPECT_EQ (segments[2].payload, (Bytes { 'h', 'i' }));
    // The writer puts out its own JFIF header first, so the 0xe0 marker from the properties has to
    // be dropped; a count of 2 would mean that both were written.
    int app0Count = 0;
    for (const auto& s : segments)
        app0Count += s.code == 0xe0 ? 1 : 0;
    EXPECT_EQ (app0Count, 1);

    const auto back = imageFormats::loadFrom (bytes.data(), bytes.size());
    ASSERT_TRUE (back.isValid());
    EXPECT_EQ (back.getWidth(), 3);
}

TEST (JpegWriter, FailsInsteadOfEndingTheProcessOnAnImpossibleMarker)
{
    auto image = smallArgbImage();
    // A segment length has 16 bits and includes its own two bytes, so a payload can have at most
    // 65533 bytes; 70000 cannot be expressed.
    const Bytes tooLong (70000, 1);
    image.getProperties()->set ("markerCount", 1);
    image.getProperties()->set ("Marker0", 225);
    image.getProperties()->set ("MarkerData0", memoryBlockText::encode (tooLong.data(), tooLong.size()));
    JPEGFileFormat jpeg;
    juce::MemoryOutputStream out;
    EXPECT_FALSE (jpeg.writeImageToStream (image, out));
    EXPECT_FALSE (jpeg.writeImageToStream (juce::Image(), out));
}

TEST (PngWriter, AlwaysWritesPhysFromTheImageProperties)
{
    // pHYs counts pixels per metre, so dots per inch are divided by 0.0254 and cut off: 300 gives
    // 11811, 150 gives 5905 from 5905.5, and the default 72 gives 2834. Negative numbers and text
    // end up as 0.
    const struct
    {
        juce::Image image;
        uint32_t x, y;
    } cases[] = {
        { smallArgbImage(), 2834, 2834 },
        { withResolution (300, 150), 11811, 5905 },
        { withResolution (-5, "abc"), 0, 0 },
    };
    for (const auto& c : cases)
    {
        PNGFileFormat png;
        bool beforeImageData = false;
        const auto phys = pngChunk (written (png, c.image), "pHYs", beforeImageData);
        ASSERT_EQ (phys.size(), 9u);
        // PNG requires pHYs to stand before the first IDAT chunk.
        EXPECT_TRUE (beforeImageData);
        EXPECT_EQ (bigEndian32 (&phys[0]), c.x);
        EXPECT_EQ (bigEndian32 (&phys[4]), c.y);
        // Unit 1 is the metre; the chunk is two 4-byte densities and this one byte.
        EXPECT_EQ (phys[8], 1);
    }
}

TEST (PngWriter, KeepsStraightColoursAndWritesSingleChannelImagesSafely)
{
    juce::Image grey (juce::Image::SingleChannel, 5, 3, true, juce::SoftwareImageType());
    // The last pixel of the picture is the one to check: a writer that took the wrong pixel or
    // line stride would miss its alpha here.
    grey.setPixelAt (4, 2, juce::Colour::fromRGBA (0, 0, 0, 200));
    PNGFileFormat png;
    const auto bytes = written (png, grey);
    const auto back = imageFormats::loadFrom (bytes.data(), bytes.size());
    ASSERT_TRUE (back.isValid());
    EXPECT_EQ (back.getPixelAt (4, 2).getAlpha(), 200);

    const auto argb = written (png, smallArgbImage());
    const auto image = imageFormats::loadFrom (argb.data(), argb.size());
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour::fromRGBA (10, 20, 30, 255));
    juce::MemoryOutputStream out;
    EXPECT_FALSE (png.writeImageToStream (juce::Image(), out));
}

TEST (ImageDecoders, PngAndJpegRoundTripThroughOurWritersAndDecoders)
{
    PNGFileFormat png;
    const auto argb = written (png, smallArgbImage());
    juce::MemoryInputStream argbStream (argb.data(), argb.size(), false);
    const auto back = png.decodeImage (argbStream);
    ASSERT_TRUE (back.isValid());
    EXPECT_EQ (back.getFormat(), juce::Image::ARGB);
    // Straight colours are written and premultiplied again on reading, as the framework does:
    // opaque pixels come back exactly, translucent ones within a rounding step.
    const auto expected = pixelBytes (smallArgbImage());
    const auto actual = pixelBytes (back);
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1) << i;
    EXPECT_EQ (back.getPixelAt (0, 0), juce::Colour::fromRGBA (10, 20, 30, 255));

    juce::Image opaque (juce::Image::RGB, 4, 3, true, juce::SoftwareImageType());
    opaque.setPixelAt (3, 2, juce::Colour (9, 99, 199));
    const auto rgb = written (png, opaque);
    juce::MemoryInputStream rgbStream (rgb.data(), rgb.size(), false);
    const auto opaqueBack = png.decodeImage (rgbStream);
    EXPECT_EQ (opaqueBack.getFormat(), juce::Image::RGB);
    EXPECT_EQ (pixelBytes (opaqueBack), pixelBytes (opaque));

    // JPEG is lossy, so a single flat colour at full quality is used; that leaves little more than
    // the rounding of the colour conversion, covered by the tolerance of 2.
    juce::Image flat (juce::Image::RGB, 16, 16, false, juce::SoftwareImageType());
    flat.clear (flat.getBounds(), juce::Colour (120, 60, 30));
    JPEGFileFormat jpeg;
    jpeg.setQuality (1.0f);
    const auto jpg = written (jpeg, flat);
    juce::MemoryInputStream jpgStream (jpg.data(), jpg.size(), false);
    const auto decoded = jpeg.decodeImage (jpgStream);
    ASSERT_TRUE (decoded.isValid());
    EXPECT_EQ (decoded.getWidth(), 16);
    const auto c = decoded.getPixelAt (8, 8);
    EXPECT_NEAR (c.getRed(), 120, 2);
    EXPECT_NEAR (c.getGreen(), 60, 2);
    EXPECT_NEAR (c.getBlue(), 30, 2);
}

TEST (ImageDecoders, DamagedFilesGiveNullImagesInsteadOfEndingTheProcess)
{
    PNGFileFormat png;
    JPEGFileFormat jpeg;
    juce::Image picture (juce::Image::RGB, 40, 30, true, juce::SoftwareImageType());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixelAt (x, y, juce::Colour ((uint8_t) (x * 6), (uint8_t) (y * 8), (uint8_t) (x ^ y)));
    const auto goodPng = written (png, picture);
    const auto goodJpeg = written (jpeg, picture);

    // Both helpers take their bytes by value, so the good files stay intact for the other cases.
    // The XOR value is not zero, which means that a byte it touches really changes. Starting at 40
    // spares the PNG signature and IHDR, which end at byte 33.
    auto truncated = [] (Bytes b, size_t n) { b.resize (n); return b; };
    auto corrupted = [] (Bytes b, size_t from) { for (size_t i = from; i < b.size(); i += 7) b[i] ^= 0x5a; return b; };
    // An IHDR that promises 60000 x 60000 pixels, with a correct checksum.
    Bytes hugePng { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                    0, 0, 0xea, 0x60, 0, 0, 0xea, 0x60, 8, 2, 0, 0, 0 };
    // The checksum covers the chunk type and its 13 data bytes, 12 to 28, and not the length. It
    // has to be right here, or a decoder could refuse the file for the checksum and never come to
    // the size, which would need 60000 x 60000 x 3 bytes, over 10 GB.
    uint32_t crc = 0xffffffffu;
    for (size_t i = 12; i < 29; ++i)
    {
        crc ^= hugePng[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    // PNG stores numbers with the high byte first.
    for (int shift = 24; shift >= 0; shift -= 8)
        hugePng.push_back ((uint8_t) (crc >> shift));

    struct Case { const char* name; juce::ImageFileFormat* format; Bytes bytes; };
    const Case cases[] = {
        { "png signature only", &png, { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a } },
        { "png cut in the pixels", &png, truncated (goodPng, goodPng.size() / 2) },
        { "png with damaged data", &png, corrupted (goodPng, 40) },
        { "png promising 60000 x 60000", &png, hugePng },
        { "jpeg start marker only", &jpeg, { 0xff, 0xd8, 0xff } },
        { "jpeg cut in the header", &jpeg, truncated (goodJpeg, 100) },
        { "jpeg with damaged tables", &jpeg, corrupted (goodJpeg, 20) },
        { "empty", &png, {} },
    };
    for (const auto& c : cases)
    {
        juce::MemoryInputStream in (c.bytes.data(), c.bytes.size(), false);
        const auto image = c.format->decodeImage (in);
        // A damaged file either decodes to something of its own size or to nothing at all.
        if (image.isValid())
        {
            // A decoder may salvage part of a damaged file, so an image is accepted as long as it
            // has the size of the original picture. For the huge header this leaves only a null
            // image.
            EXPECT_TRUE (image.getWidth() == 40 && image.getHeight() == 30) << c.name;
        }
        EXPECT_FALSE (juce::String (c.name).contains ("signature") && image.isValid()) << c.name;
    }

    juce::MemoryInputStream in (hugePng.data(), hugePng.size(), false);
    EXPECT_FALSE (png.decodeImage (in).isValid());
}

TEST (ImageDecoders, ReducedJpegDecodesAtTheLargestReductionThatStillCoversTheSide)
{
    // 200 x 120 gives 100 x 60, 50 x 30 and 25 x 15 at 1/2, 1/4 and 1/8.
    juce::Image picture (juce::Image::RGB, 200, 120, true, juce::SoftwareImageType());
    // Red follows x and green follows 2 * y, so a place in the picture can be recognised by its
    // colour at any reduction. The largest values, 199 and 238, still fit a byte.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            picture.setPixelAt (x, y, juce::Colour ((uint8_t) x, (uint8_t) (y * 2), (uint8_t) 90));
    JPEGFileFormat jpeg;
    jpeg.setQuality (0.95f);
    const auto bytes = written (jpeg, picture);

    // The shorter side decides: 15 is still covered by 25 x 15, but 16 needs 50 x 30. A side of 0
    // stops at 1/8, and 5000 gives the full size since nothing is enlarged.
    const struct { int minimumSide, width, height; } cases[] = {
        { 0, 25, 15 }, { 15, 25, 15 }, { 16, 50, 30 }, { 30, 50, 30 }, { 31, 100, 60 }, { 60, 100, 60 },
        { 61, 200, 120 }, { 5000, 200, 120 },
    };
    for (const auto& c : cases)
    {
        const auto reduced = JPEGFileFormat::decodeReduced (bytes.data(), bytes.size(), c.minimumSide);
        ASSERT_TRUE (reduced.isValid()) << c.minimumSide;
        EXPECT_EQ (reduced.getWidth(), c.width) << c.minimumSide;
        EXPECT_EQ (reduced.getHeight(), c.height) << c.minimumSide;
        // Still the same picture: the colour at the middle of the first column matches.
        const auto colour = reduced.getPixelAt (c.width / 2, c.height / 2);
        // The centre of each size corresponds to (100, 60) in the original, hence red 100 and
        // green 2 * 60 = 120. The tolerance leaves room for averaging and compression.
        EXPECT_NEAR (colour.getRed(), 100, 6) << c.minimumSide;
        EXPECT_NEAR (colour.getGreen(), 120, 6) << c.minimumSide;
    }

    // Not a JPEG, or a JPEG cut off in its header: nothing.
    PNGFileFormat png;
    const auto pngBytes = written (png, picture);
    EXPECT_FALSE (JPEGFileFormat::decodeReduced (pngBytes.data(), pngBytes.size(), 10).isValid());
    EXPECT_FALSE (JPEGFileFormat::decodeReduced (nullptr, 0, 10).isValid());
    // 40 bytes end before the header is complete, so there is no size to choose a reduction from.
    EXPECT_FALSE (JPEGFileFormat::decodeReduced (bytes.data(), 40, 10).isValid());
}
