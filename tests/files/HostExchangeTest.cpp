/*
 * Checks the files exchanged with a host program: reading a picture file, converting its pixels
 * and mask, packing them back, writing the answer and its done flag, joining paths and applying a
 * colour profile. The reading tests build bytes, pass them through a real file in a temporary
 * folder, and the picture tests then convert the contents that were read. Packing takes the record
 * that came with the picture, because it decides the layout of the bytes going back. Pixels are
 * held as alpha, red, green, blue, in that byte order.
 */
#include "files/HostExchange.h"
#include "HostExchangeFixtures.h"
#include "foundation/PackedArgb.h"
#include "foundation/SxImageRgbaBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <lcms2.h>

using namespace hostExchange;

using hostfixtures::ImgBuilder;

namespace
{
struct ExchangeFolder
{
    testsupport::TemporaryFolder folder;
    juce::String path (const char* name) const { return folder.get().getChildFile (name).getFullPathName(); }

    // Each call replaces the same file, so one folder serves a whole table of cases. A reader
    // failure comes back as false, without its message.
    bool read (const juce::MemoryBlock& bytes, HostImageFile& contents, bool headerOnly = false)
    {
        juce::File (path (imgFileName)).replaceWithData (bytes.getData(), bytes.getSize());
        return readHostImageFile (path (imgFileName), headerOnly, contents).wasOk();
    }
};

juce::MemoryBlock bytesOf (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (int v : values)
    {
        const auto b = (uint8_t) v;
        block.append (&b, 1);
    }
    return block;
}

// Stores each value low byte first: 16384 (0x4000) becomes 0, 64.
juce::MemoryBlock samples16 (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (int v : values)
    {
        const uint8_t b[2] = { (uint8_t) v, (uint8_t) (v >> 8) };
        block.append (b, 2);
    }
    return block;
}

juce::String argbOf (const SxImageRgbaBytes& image, int x, int y)
{
    const auto* p = image.getRowPointer (y) + 4 * x;
    return juce::String (p[0]) + " " + juce::String (p[1]) + " " + juce::String (p[2]) + " " + juce::String (p[3]);
}
} // namespace

// Sixteen-bit samples are read with 32768 as full scale and cut to 8 bits, so going there and back
// loses detail: 16384 x 255 / 32768 gives 127. Mode 10 returns 127 x 128 = 16256, while mode 11
// returns 127 x 32768 / 255 = 16319. Values above full scale, such as 40000 or 65535, are held at
// 255.
TEST (HostExchange, EveryLayoutReadsAndWritesBackAsTheHostKeepsIt)
{
    // One pixel per layout: the bytes the host sends, the A R G B read, the mask byte kept
    // (255 = keep the source), and the bytes written back for that same pixel.
    const struct
    {
        int extra, mode;
        juce::MemoryBlock in;
        const char* argb;
        // The fifth plane is kept inverted: 200 sent becomes 255 - 200 = 55 here, and 200 again on
        // the way back.
        int mask;
        juce::MemoryBlock back;
    } cases[] = {
        { 0, 1, bytesOf ({ 90 }), "255 90 90 90", 0, bytesOf ({ 90 }) },
        { 1, 1, bytesOf ({ 90, 128 }), "128 90 90 90", 0, bytesOf ({ 90, 128 }) },
        { 0, 10, samples16 ({ 32768 }), "255 255 255 255", 0, samples16 ({ 255 * 128 }) },
        { 0, 10, samples16 ({ 16384 }), "255 127 127 127", 0, samples16 ({ 127 * 128 }) },
        { 0, 10, samples16 ({ 65535 }), "255 255 255 255", 0, samples16 ({ 255 * 128 }) },
        { 2, 3, bytesOf ({ 1, 2, 3 }), "255 1 2 3", 0, bytesOf ({ 1, 2, 3 }) },
        { 3, 3, bytesOf ({ 1, 2, 3, 128 }), "128 1 2 3", 0, bytesOf ({ 1, 2, 3, 128 }) },
        { 4, 3, bytesOf ({ 1, 2, 3, 4, 200 }), "4 1 2 3", 55, bytesOf ({ 1, 2, 3, 4, 200 }) },
        { 2, 11, samples16 ({ 32768, 16384, 0 }), "255 255 127 0", 0, samples16 ({ 32768, 16319, 0 }) },
        { 3, 11, samples16 ({ 40000, 0, 0, 32768 }), "255 255 0 0", 0, samples16 ({ 32768, 0, 0, 32768 }) },
        { 4, 11, samples16 ({ 0, 0, 0, 32768, 32768 }), "255 0 0 0", 0, samples16 ({ 0, 0, 0, 32768, 32768 }) },
    };

    ExchangeFolder folder;
    for (const auto& c : cases)
    {
        ImgBuilder img;
        img.record[0] = c.extra;
        img.record[4] = 1;
        img.record[6] = c.mode;
        img.record[7] = (int) c.in.getSize();
        img.pixels = c.in;
        HostImageFile contents;
        ASSERT_TRUE (folder.read (img.bytes(), contents)) << c.extra << "/" << c.mode;

        const auto picture = convertHostPixels (contents);
        EXPECT_EQ (argbOf (*picture.image, 0, 0), c.argb) << c.extra << "/" << c.mode;
        EXPECT_EQ (picture.mask->getPixel (0, 0), c.mask) << c.extra << "/" << c.mode;
        EXPECT_EQ (packHostPixels (contents.record, *picture.image, picture.mask.get()), c.back)
            << c.extra << "/" << c.mode;
    }
}

TEST (HostExchange, WriteBackScalesColourByAlphaWhereTheLayoutHasNoAlpha)
{
    HostPictureRecord rgb;
    // A three-byte pixel in a four-byte row leaves one byte of padding. This layout has no mask
    // plane, so a null mask is passed below.
    rgb.hiPlane = 2, rgb.right = 1, rgb.bottom = 1, rgb.imageMode = 3, rgb.rowBytes = 4;
    SxImageRgbaBytes pixel (1, 1);
    pixel.setPixel (argb::pack (128, 200, 100, 7), 0, 0);
    // 200 x 128 / 255 = 100, 100 x 128 / 255 = 50, 7 x 128 / 255 = 3; the row's spare byte stays 0.
    EXPECT_EQ (packHostPixels (rgb, pixel, nullptr), bytesOf ({ 100, 50, 3, 0 }));
}

TEST (HostExchange, MaskBlockSelectsWhereTheEffectShows)
{
    ImgBuilder img;
    img.record[8] = 0x100 | 1; // only the low byte counts
    // Mask rows are 3 bytes long for a picture 2 pixels wide, so the 9 is row padding and not a
    // pixel.
    img.record[13] = 3;
    img.mask = bytesOf ({ 255, 0, 9 });
    ExchangeFolder folder;
    HostImageFile contents;
    ASSERT_TRUE (folder.read (img.bytes(), contents));
    EXPECT_EQ (contents.categoryName, "Murovel");
    const auto picture = convertHostPixels (contents);
    EXPECT_EQ (picture.mask->getPixel (0, 0), 0);   // selected: the effect
    EXPECT_EQ (picture.mask->getPixel (1, 0), 255); // not selected: the source
    EXPECT_EQ (argbOf (*picture.image, 1, 0), "255 64 80 96");
}

// Apart from the empty file, the cases start from the builder's 2 x 1 picture and spoil what their
// names say. A height of 2, for example, asks for 2 x 6 = 12 pixel bytes while the block holds 6.
TEST (HostExchange, HostileFilesCannotBeOpened)
{
    auto with = [] (std::function<void (ImgBuilder&)> change) {
        ImgBuilder img;
        change (img);
        return img.bytes();
    };
    // The cuts count back from the end: 4 bytes of mask length, 4 + 6 of pixels and 4 of profile
    // length make 18. Taking off 45 therefore removes the last 27 bytes of the 56-byte record too,
    // while 5 takes the mask length and one pixel byte.
    auto truncatedBy = [] (size_t n) {
        auto bytes = ImgBuilder().bytes();
        bytes.setSize (bytes.getSize() - n);
        return bytes;
    };
    auto stringLength = [] (int n) {
        juce::MemoryBlock bytes = ImgBuilder().bytes();
        std::memcpy (bytes.getData(), &n, 4);
        return bytes;
    };

    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
    } cases[] = {
        { "empty", {} },
        { "name length negative", stringLength (-1) },
        { "name longer than the file", stringLength (1 << 30) },
        { "unknown layout", with ([] (ImgBuilder& i) { i.record[6] = 4; }) },
        { "extra planes without a layout", with ([] (ImgBuilder& i) { i.record[0] = 7; }) },
        { "zero width", with ([] (ImgBuilder& i) { i.record[4] = 0; }) },
        { "negative height", with ([] (ImgBuilder& i) { i.record[5] = -3; }) },
        { "rows shorter than their pixels", with ([] (ImgBuilder& i) { i.record[7] = 5; }) },
        { "pixel block shorter than its rows", with ([] (ImgBuilder& i) { i.record[5] = 2; }) },
        { "huge rows, few bytes", with ([] (ImgBuilder& i) { i.record[7] = 0x7fffffff; }) },
        { "beyond the pixel limit", with ([] (ImgBuilder& i) { i.record[4] = 32767; i.record[5] = 32767; i.record[7] = 32767 * 3; }) },
        { "mask rows narrower than the picture", with ([] (ImgBuilder& i) { i.record[8] = 1; i.record[13] = 1; i.mask = bytesOf ({ 1, 2 }); }) },
        { "mask block shorter than its rows", with ([] (ImgBuilder& i) { i.record[8] = 1; i.record[13] = 4; i.mask = bytesOf ({ 1, 2 }); }) },
        { "ends inside the record", truncatedBy (30 + 6 + 4 + 4 + 1) },
        { "ends inside the pixels", truncatedBy (4 + 1) },
        { "mask length missing", truncatedBy (1) },
    };

    ExchangeFolder folder;
    for (const auto& c : cases)
    {
        HostImageFile contents;
        EXPECT_FALSE (folder.read (c.bytes, contents)) << c.name;
    }

    // A name that is not UTF-8, and a negative action-data length, are refused by the header read.
    juce::MemoryOutputStream notUtf8;
    // The name is a lone lead byte followed by the terminator. Only the header is read, so the
    // file can stop after the action-data length and the name is the one thing wrong with it.
    notUtf8.writeInt (2);
    notUtf8.write ("\xc3", 2);
    notUtf8.writeInt (0);
    HostImageFile header;
    EXPECT_FALSE (folder.read (notUtf8.getMemoryBlock(), header, true));

    // Nor is an overlong form, which the framework's own check lets through.
    juce::MemoryOutputStream overlong;
    overlong.writeInt (4);
    // C0 8A spells a line feed in two bytes, although one is enough.
    overlong.write ("a\xc0\x8a", 4);
    overlong.writeInt (0);
    EXPECT_FALSE (folder.read (overlong.getMemoryBlock(), header, true));

    juce::MemoryOutputStream negative;
    // An empty name is still one byte, its terminator, so the length of -4 is the only fault.
    negative.writeInt (1);
    negative.writeByte (0);
    negative.writeInt (-4);
    HostImageFile contents;
    EXPECT_FALSE (folder.read (negative.getMemoryBlock(), contents, true));
    EXPECT_FALSE (readHostImageFile (folder.path ("missing.dat"), true, contents));
}

TEST (HostExchange, WrittenFilesHoldNameActionDataPixelsAndTheDoneFlag)
{
    ExchangeFolder folder;
    const auto img = folder.path (imgFileName), data = folder.path (dataFileName);
    // Old content in the flag file shows that writing the flag replaces it: the result is exactly
    // four bytes, not seven.
    ASSERT_TRUE (juce::File (data).replaceWithText ("old"));
    ASSERT_TRUE (writeHostImageFile (img, "Murovel", "<plist/>", bytesOf ({ 7, 8, 9 })));
    ASSERT_TRUE (writeDoneFlag (data));

    // The answer holds no record, profile or mask, just name, action data and pixels, each behind
    // its length. The two texts count their terminator, so 7 and 8 characters give 8 and 9.
    juce::MemoryOutputStream expected;
    expected.writeInt (8);
    expected.write ("Murovel", 8);
    expected.writeInt (9);
    expected.write ("<plist/>", 9);
    expected.writeInt (3);
    expected << bytesOf ({ 7, 8, 9 });
    juce::MemoryBlock written;
    juce::File (img).loadFileAsData (written);
    EXPECT_EQ (written, expected.getMemoryBlock());
    juce::MemoryBlock done;
    juce::File (data).loadFileAsData (done);
    EXPECT_EQ (done, bytesOf ({ 32, 0, 0, 0 }));
}

// The name is taken relative to the base even when it starts with a slash. Dot segments are
// resolved, so ../x.dat climbs from /a/b to /a/x.dat, and a backslash counts as a separator.
TEST (HostExchange, ExchangePathsJoinAsTheHostNamesThem)
{
    const struct
    {
        const char* base;
        const char* name;
        const char* expected;
    } cases[] = {
        { "/a/b/", ".TovaImg.dat", "/a/b/.TovaImg.dat" },
        { "/a/b", ".TovaImg.dat", "/a/b/.TovaImg.dat" },
        { "/a/b/", "./x.dat", "/a/b/x.dat" },
        { "/a/b/", "../x.dat", "/a/x.dat" },
        { "/a/b/", "sub\\x.dat", "/a/b/sub/x.dat" },
        { "/a/b/", "/x.dat", "/a/b/x.dat" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (normaliseExchangePath (c.base, c.name), c.expected) << c.base << " + " << c.name;
}

TEST (HostExchange, ProfileConversionKeepsAlphaAndRefusesBadProfiles)
{
    SxImageRgbaBytes picture (2, 1);
    picture.setPixel (argb::pack (77, 200, 100, 50), 0, 0);
    picture.setPixel (argb::pack (255, 10, 220, 130), 1, 0);
    OwnedImage original (picture.clone());

    // An empty profile and one that cannot be parsed must both fail without touching the picture;
    // the 8 bytes compared are its two pixels.
    EXPECT_FALSE (convertWithProfile (picture, {}, true));
    EXPECT_FALSE (convertWithProfile (picture, juce::MemoryBlock ("not a profile", 13), true));
    EXPECT_EQ (std::memcmp (picture.getPixels(), original->getPixels(), 8), 0);

    // An sRGB profile both ways leaves colours within a step; a grey-only profile would not
    // even make a colour transform.
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    // The first call, with no buffer, only reports the size needed; the second fills the block.
    cmsSaveProfileToMem (srgb, nullptr, &size);
    juce::MemoryBlock profile (size);
    cmsSaveProfileToMem (srgb, profile.getData(), &size);
    cmsCloseProfile (srgb);

    ASSERT_TRUE (convertWithProfile (picture, profile, true));
    ASSERT_TRUE (convertWithProfile (picture, profile, false));
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (picture.getPixels()[i], original->getPixels()[i], 1) << i;
    EXPECT_EQ (picture.getPixels()[0], 77);
    EXPECT_EQ (picture.getPixels()[4], 255);
}
