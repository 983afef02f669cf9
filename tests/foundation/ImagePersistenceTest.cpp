/*
 * Checks how images are stored and read back as compressed or raw properties, as an older stream
 * form and as swap files. The helpers pack and unpack zlib payloads by hand, so a test can pin the
 * exact bytes a writer makes or feed a reader bytes that no writer would make. Images returned by
 * the readers are held in owning pointers. The swap file tests use fixed names in one folder, so a
 * file left by one step is seen by the next, and the order of their steps matters.
 */
#include "foundation/MemoryBlockText.h"
#include "foundation/ProductServices.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using RgbaPtr = OwnedImage;
using AlphaPtr = OwnedAlphaImage;

std::vector<uint8_t> inflate (const juce::MemoryBlock& zlib)
{
    // The stream refers to the caller's block instead of copying it, so the block has to outlive
    // the read.
    juce::MemoryInputStream memory (zlib, false);
    juce::GZIPDecompressorInputStream in (memory);
    juce::MemoryBlock out;
    in.readIntoMemoryBlock (out);
    return testsupport::bytesOf (out);
}

juce::MemoryBlock deflate (const std::vector<uint8_t>& bytes)
{
    juce::MemoryOutputStream memory;
    {
        // The inner scope ends the compressor before the block is taken. Its destructor writes out
        // what it still holds; without that the result would be a cut stream.
        juce::GZIPCompressorOutputStream zlib (memory, 9);
        zlib.write (bytes.data(), bytes.size());
    }
    return memory.getMemoryBlock();
}

juce::String asText (const juce::MemoryBlock& block)
{
    return memoryBlockText::encode (block.getData(), block.getSize());
}

SxImageRgbaBytes twoPixels()
{
    // In memory the pixels are 1, 2, 3, 4 and 255, 6, 7, 8, alpha first. No byte occurs twice, so
    // a swapped channel or pixel shows.
    SxImageRgbaBytes image (2, 1);
    image.setPixel (argb::pack (1, 2, 3, 4), 0, 0);
    image.setPixel (argb::pack (255, 6, 7, 8), 1, 0);
    return image;
}
} // namespace

TEST (MemoryBlockText, IsJuceOwnFormAndRefusesImpossibleCounts)
{
    const uint8_t data[] = { 0, 1, 2, 255 };
    const auto text = memoryBlockText::encode (data, sizeof (data));
    EXPECT_TRUE (text.startsWith ("4."));
    juce::MemoryBlock back;
    ASSERT_TRUE (memoryBlockText::decode (text, back));
    EXPECT_EQ (testsupport::bytesOf (back), std::vector<uint8_t> (data, data + 4));

    // Each text breaks the form in another way: a count too large for an integer, a negative one,
    // 100 bytes promised by two characters, no dot, a letter in the count, and nothing at all. The
    // block must stay empty too, not sized after the count.
    for (const char* hostile : { "999999999999999999999.AAAA", "-4.AAAA", "100.AB", "4", "x4.AAAA", "" })
    {
        juce::MemoryBlock block;
        EXPECT_FALSE (memoryBlockText::decode (hostile, block)) << hostile;
        EXPECT_EQ (block.getSize(), 0u) << hostile;
    }
}

TEST (ImagePersistence, CompressedFormIsOneZlibKey)
{
    SxPropertySet set;
    twoPixels().writeToPropertySet (set, "img", false);
    ASSERT_EQ (set.getAllProperties().getAllKeys(), juce::StringArray ({ "img_data" }));

    juce::MemoryBlock zlib;
    ASSERT_TRUE (memoryBlockText::decode (set.getValue ("img_data"), zlib));
    EXPECT_EQ (static_cast<const uint8_t*> (zlib.getData())[0], 0x78); // RFC 1950 header
    // The payload is a swap flag, then width and height as 16-bit little-endian numbers, then the
    // pixels: 0 | 2, 0 | 1, 0 | eight pixel bytes, 13 in all.
    EXPECT_EQ (inflate (zlib), (std::vector<uint8_t> { 0, 2, 0, 1, 0, 1, 2, 3, 4, 255, 6, 7, 8 }));

    RgbaPtr back (SxImageRgbaBytes::readFromPropertySet (set, "img", false));
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getWidth(), 2);
    EXPECT_EQ (back->getHeight(), 1);
    EXPECT_EQ (back->getPixel (1, 0), argb::pack (255, 6, 7, 8));
}

TEST (ImagePersistence, RawFormKeepsSizeAndBytes)
{
    SxPropertySet set;
    twoPixels().writeToPropertySet (set, "img", true);
    EXPECT_EQ (set.getAllProperties().getAllKeys(), juce::StringArray ({ "img_width", "img_height", "img_data" }));
    // The raw form stores its sizes as floating-point text, hence 2.0 and not 2.
    EXPECT_EQ (set.getValue ("img_width"), "2.0");

    RgbaPtr back (SxImageRgbaBytes::readFromPropertySet (set, "img", true));
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getPixel (0, 0), argb::pack (1, 2, 3, 4));
    EXPECT_EQ (back->getPixel (1, 0), argb::pack (255, 6, 7, 8));

    // Bytes missing at the end stay zero.
    set.setStringValue ("img_data", memoryBlockText::encode ("\x01\x02\x03\x04\x05", 5));
    // Two pixels need eight bytes and five are there: the first pixel is complete, the second gets
    // only its alpha of 5.
    RgbaPtr shortData (SxImageRgbaBytes::readFromPropertySet (set, "img", true));
    EXPECT_EQ (shortData->getPixel (0, 0), argb::pack (1, 2, 3, 4));
    EXPECT_EQ (shortData->getPixel (1, 0), argb::pack (5, 0, 0, 0));
}

TEST (ImagePersistence, AlphaImageRoundTripsInBothForms)
{
    SxImageAlphaByte image (3, 2);
    // The marked pixel is the last of the six, at index 1 * 3 + 2 = 5, so a lost last byte or
    // exchanged width and height would miss it.
    image.setPixel (9, 2, 1);
    for (bool raw : { false, true })
    {
        SxPropertySet set;
        image.writeToPropertySet (set, "m", raw);
        AlphaPtr back (SxImageAlphaByte::readFromPropertySet (set, "m", raw));
        ASSERT_NE (back, nullptr);
        EXPECT_EQ (back->getWidth(), 3);
        EXPECT_EQ (back->getHeight(), 2);
        EXPECT_EQ (back->getPixel (2, 1), 9);
    }
}

TEST (ImagePersistence, StoredSwapFlagReversesEachPixel)
{
    SxPropertySet set;
    // The leading 1 is the swap flag, followed by a size of 1 x 1. The pixel 1, 2, 3, 4 must come
    // out as 4, 3, 2, 1.
    set.setStringValue ("img_data", asText (deflate ({ 1, 1, 0, 1, 0, 1, 2, 3, 4 })));
    RgbaPtr image (SxImageRgbaBytes::readFromPropertySet (set, "img", false));
    ASSERT_NE (image, nullptr);
    const uint8_t* p = image->getPixels();
    EXPECT_EQ (std::vector<uint8_t> (p, p + 4), (std::vector<uint8_t> { 4, 3, 2, 1 }));
}

TEST (ImagePersistence, MissingDataGivesNoCompressedImageAndAnEmptyRawOne)
{
    SxPropertySet set;
    // The two forms report a missing key differently: the compressed reader returns null, the raw
    // one an image of size 0. A caller has to test for both.
    EXPECT_EQ (SxImageRgbaBytes::readFromPropertySet (set, "none", false), nullptr);
    EXPECT_EQ (SxImageAlphaByte::readFromPropertySet (set, "none", false), nullptr);
    RgbaPtr raw (SxImageRgbaBytes::readFromPropertySet (set, "none", true));
    ASSERT_NE (raw, nullptr);
    EXPECT_TRUE (raw->isEmpty());
    EXPECT_EQ (raw->getWidth(), 0);
}

TEST (ImagePersistence, HostileCompressedPayloadsEndCleanly)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> payload;
        int width, height;
        PackedArgb firstPixel;
    };
    // Sizes are signed: 0xff, 0xff reads as -1 and 0xff, 0x7f as 32767, which squared and times
    // four would need about 4.3 GB. A header that ends after the width gives height 0 but keeps
    // the width of 5, while a width of zero also drops the stored height of 7.
    const Case cases[] = {
        { "short pixels stay zero", { 0, 2, 0, 1, 0, 9, 9 }, 2, 1, argb::pack (9, 9, 0, 0) },
        { "width only", { 0, 5, 0 }, 5, 0, 0 },
        { "zero width", { 0, 0, 0, 7, 0 }, 0, 0, 0 },
        { "negative width", { 0, 0xff, 0xff, 1, 0, 1, 2, 3, 4 }, 0, 0, 0 },
        { "negative height", { 0, 1, 0, 0xff, 0xff, 1, 2, 3, 4 }, 0, 0, 0 },
        { "huge size, few bytes", { 0, 0xff, 0x7f, 0xff, 0x7f, 1, 2, 3 }, 0, 0, 0 },
        { "truncated header", { 0, 2 }, 0, 0, 0 },
        { "nothing", {}, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SxPropertySet set;
        set.setStringValue ("img_data", asText (deflate (c.payload)));
        RgbaPtr image (SxImageRgbaBytes::readFromPropertySet (set, "img", false));
        ASSERT_NE (image, nullptr) << c.name;
        EXPECT_EQ (image->getWidth(), c.width) << c.name;
        EXPECT_EQ (image->getHeight(), c.height) << c.name;
        // For the empty images this also relies on getPixel giving 0 for a position outside.
        EXPECT_EQ (image->getPixel (0, 0), c.firstPixel) << c.name;
    }

    // Corrupt zlib reads as a short stream.
    SxPropertySet garbage;
    // The first two bytes are a valid zlib header. The 0xff after them opens a deflate block of
    // the reserved type, so decoding fails before it yields a byte.
    garbage.setStringValue ("img_data", memoryBlockText::encode ("\x78\x9c\xff\xff\xff", 5));
    RgbaPtr image (SxImageRgbaBytes::readFromPropertySet (garbage, "img", false));
    ASSERT_NE (image, nullptr);
    EXPECT_TRUE (image->isEmpty());

    // A raw image whose size keys promise far more than its data is refused.
    SxPropertySet raw;
    // This would be 30000 * 30000 * 4 = 3.6 GB of pixels for a single byte of data. Unlike the
    // two-pixel image above, which is filled up with zeros, it comes back empty.
    raw.setStringValue ("img_width", "30000");
    raw.setStringValue ("img_height", "30000");
    raw.setStringValue ("img_data", memoryBlockText::encode ("\x01", 1));
    RgbaPtr rawImage (SxImageRgbaBytes::readFromPropertySet (raw, "img", true));
    EXPECT_TRUE (rawImage->isEmpty());
}

TEST (ImagePersistence, WritersRefuseSizesTheirSixteenBitFieldsCannotHold)
{
    // 40000 and 33000 both exceed 32767 and would read back as negative sizes. The writer must
    // leave no key and no file behind, not a damaged one.
    SxImageAlphaByte wide (40000, 1);
    SxPropertySet set;
    wide.writeToPropertySet (set, "w", false);
    EXPECT_FALSE (set.containsKey ("w_data"));

    SxImageRgbaBytes tall (1, 33000);
    EXPECT_FALSE (tall.writeSwapFile ("tall.tmp"));
    EXPECT_FALSE (SxImageRgbaBytes::swapFileFor ("tall.tmp").exists());
}

TEST (ImagePersistence, OlderImageStreamWithAndWithoutMark)
{
    const auto zlib = deflate ({ 0, 1, 0, 1, 0, 10, 20, 30, 40 });

    juce::MemoryOutputStream marked;
    // The marked form is the four letters, the length of the zlib data as a 32-bit number, then
    // that data. The bytes after it belong to something else and must not disturb the image.
    marked.write ("IMAG", 4);
    marked.writeInt ((int) zlib.getSize());
    marked << zlib;
    marked.write ("tail", 4);
    {
        // This stream keeps its own copy, since getMemoryBlock returns a temporary. The unmarked
        // case below can refer to zlib directly.
        juce::MemoryInputStream in (marked.getMemoryBlock(), true);
        RgbaPtr image (SxImageRgbaBytes::readFromStream (in));
        ASSERT_NE (image, nullptr);
        EXPECT_EQ (image->getPixel (0, 0), argb::pack (10, 20, 30, 40));
    }
    {
        juce::MemoryInputStream in (zlib, false);
        RgbaPtr image (SxImageRgbaBytes::readFromStream (in));
        ASSERT_NE (image, nullptr);
        EXPECT_EQ (image->getPixel (0, 0), argb::pack (10, 20, 30, 40));
    }

    // A stored size of zero is answered differently by the two forms: without the mark an empty
    // image, with it null.
    const auto zeroWidth = deflate ({ 0, 0, 0, 0, 0 });
    {
        juce::MemoryInputStream in (zeroWidth, false);
        RgbaPtr image (SxImageRgbaBytes::readFromStream (in));
        ASSERT_NE (image, nullptr);
        EXPECT_EQ (image->getWidth(), 0);
    }
    {
        juce::MemoryOutputStream withMark;
        withMark.write ("IMAG", 4);
        withMark.writeInt ((int) zeroWidth.getSize());
        withMark << zeroWidth;
        juce::MemoryInputStream in (withMark.getMemoryBlock(), true);
        EXPECT_EQ (SxImageRgbaBytes::readFromStream (in), nullptr);
    }
}

TEST (ImagePersistence, HostileImageStreamLengthsReadNothing)
{
    // Two bytes follow the length. A negative, a zero and a far too large length must all end in
    // null, without a buffer of the promised size being needed.
    for (int length : { -1, 0, 0x7fffffff })
    {
        juce::MemoryOutputStream out;
        out.write ("IMAG", 4);
        out.writeInt (length);
        out.write ("\x78\x9c", 2);
        juce::MemoryInputStream in (out.getMemoryBlock(), true);
        EXPECT_EQ (SxImageRgbaBytes::readFromStream (in), nullptr) << length;
    }
}

TEST (SwapFile, RoundTripsInTheProductFolder)
{
    SxImageRgbaBytes image (3, 2);
    image.setPixel (argb::pack (255, 1, 2, 3), 2, 1);
    ASSERT_TRUE (image.writeSwapFile ("origBeforeEdit.tmp"));

    const auto file = ProductServices::get().getApplicationSupportFolder().getChildFile ("origBeforeEdit.tmp");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Murovel Zezor & Vurud");
    const auto bytes = testsupport::bytesOf (file);
    // Four header bytes and 3 * 2 pixels of four bytes make 28. The header is width 3 and height
    // 2, little-endian, with no swap flag in front.
    ASSERT_EQ (bytes.size(), 28u);
    EXPECT_EQ (std::vector<uint8_t> (bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t> { 3, 0, 2, 0 }));

    SxImageRgbaBytes back;
    // The second argument asks for the file to be deleted after a successful read. It must survive
    // this read, because the next one needs it.
    ASSERT_TRUE (back.readSwapFile ("origBeforeEdit.tmp", false));
    EXPECT_TRUE (file.exists());
    EXPECT_TRUE (back.getSwapName().isEmpty());
    EXPECT_EQ (back.getWidth(), 3);
    EXPECT_EQ (back.getPixel (2, 1), argb::pack (255, 1, 2, 3));

    SxImageRgbaBytes again;
    ASSERT_TRUE (again.readSwapFile ("origBeforeEdit.tmp", true));
    EXPECT_FALSE (file.exists());

    SxImageRgbaBytes::deleteSwapFile ("origBeforeEdit.tmp"); // a missing file is no error
}

TEST (SwapFile, SucceedsOnlyWhenEveryPixelByteWasRead)
{
    const auto file = SxImageRgbaBytes::swapFileFor ("broken.tmp");
    struct Case { const char* name; std::vector<uint8_t> content; };
    const Case cases[] = {
        { "short pixels", { 2, 0, 1, 0, 1, 2, 3, 4, 5 } },
        { "huge size", { 0xff, 0x7f, 0xff, 0x7f, 1, 2, 3, 4 } },
        { "negative size", { 0xfe, 0xff, 1, 0, 1, 2, 3, 4 } },
        { "zero width", { 0, 0, 1, 0 } },
        { "header only", { 1 } },
        { "empty", {} },
    };
    for (const auto& c : cases)
    {
        // Failed reads leave the file in place, and appendData adds to the end, so the content of
        // the case before has to go first. Creating the file keeps the empty case different from a
        // missing file.
        file.deleteFile();
        file.create();
        file.appendData (c.content.data(), c.content.size());
        // The image starts with a size, so isEmpty proves that a failed read drops the old
        // content. The file must stay even though its deletion is asked for.
        SxImageRgbaBytes image (4, 4);
        EXPECT_FALSE (image.readSwapFile ("broken.tmp", true)) << c.name;
        EXPECT_TRUE (image.isEmpty()) << c.name;
        EXPECT_TRUE (file.exists()) << c.name;
    }
    file.deleteFile();

    SxImageRgbaBytes image (1, 1);
    EXPECT_FALSE (image.readSwapFile ("missing.tmp", false));
}
