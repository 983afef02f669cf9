/*
 * Tests the preset file as bytes, as settings and as a thumbnail. A written preset is a 12-byte
 * header (tag, thumbnail offset, thumbnail length), then the settings, then a JPEG that ends the
 * file. The helpers build known settings and a picture with known colour bands, and also forge
 * files with chosen header values. The tests then go through presetContainer to check layout,
 * replacement, thumbnail geometry, damaged headers and the older or textual forms the reader
 * accepts.
 */
#include "files/PresetContainer.h"
#include "foundation/PackedArgb.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "layers/OwnedImage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// The grainFileName value serves as a probe: later tests look for "Grain-07" to tell whether the
// settings were read. Each extra key adds a value of 200 characters, so 50 of them make the file
// over 10,000 bytes longer.
SxPropertySet sampleSettings (int extraKeys = 0)
{
    SxPropertySet set;
    set.setStringValue ("ClassName", "BlackWhite");
    set.setFloatValue ("redSlider", 0.25f);
    set.setStringValue ("grainFileName", "Grain-07");
    for (int i = 0; i < extraKeys; ++i)
        set.setStringValue ("extra" + juce::String (i), juce::String::repeatedString ("x", 200));
    return set;
}

/** Left half red, right half blue, a green column band in the middle third. */
OwnedImage bandedPicture (int width, int height)
{
    OwnedImage picture (new SxImageRgbaBytes (width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Integer division sets the band: at width 1300 it covers columns 433 to 865. Outside
            // it, the half-width test at 650 separates red from blue.
            const bool middle = x >= width / 3 && x < 2 * width / 3;
            picture->setPixel (middle ? argb::pack (255, 0, 255, 0) : (x < width / 2 ? argb::pack (255, 255, 0, 0)
                                                                                      : argb::pack (255, 0, 0, 255)),
                               x, y);
        }
    return picture;
}

// A failed load leaves the block empty, so callers should check the size before they index into
// it.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

int intAt (const juce::MemoryBlock& bytes, size_t offset)
{
    return (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + offset);
}

// Writes the integers little-endian with no gaps, then the tail, replacing any earlier contents. A
// loop can therefore reuse one file name without bytes of the previous case remaining.
void writeBytes (const juce::File& file, std::initializer_list<int> ints, const juce::MemoryBlock& tail = {})
{
    juce::MemoryOutputStream out;
    for (int v : ints)
        out.writeInt (v);
    out.write (tail.getData(), tail.getSize());
    file.replaceWithData (out.getData(), out.getDataSize());
}
} // namespace

TEST (PresetContainer, ByteLayoutAndRoundTrip)
{
    testsupport::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Presets/Deep/Soft.pre"); // parent folders made
    const auto settings = sampleSettings();
    auto preview = bandedPicture (1300, 866);
    ASSERT_TRUE (presetContainer::write (file, settings, preview.get()));

    // The expected settings bytes come from SxPropertySet itself, so this test fixes where they
    // sit in the file, not how they are encoded.
    juce::MemoryOutputStream settingsBytes;
    settings.writeToStream (settingsBytes);

    const auto bytes = bytesOf (file);
    ASSERT_GT (bytes.getSize(), 12u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), 4), "VER3");
    const int offset = intAt (bytes, 4), length = intAt (bytes, 8);
    EXPECT_EQ (offset, 12 + (int) settingsBytes.getDataSize());
    // The thumbnail is the last part, so its end must be the end of the file. A gap or trailing
    // bytes would break this sum.
    EXPECT_EQ ((size_t) offset + (size_t) length, bytes.getSize());
    EXPECT_EQ (0, std::memcmp (static_cast<const char*> (bytes.getData()) + 12, settingsBytes.getData(), settingsBytes.getDataSize()));

    // The thumbnail bytes are one whole JPEG of 400 x 400.
    const auto* jpeg = static_cast<const uint8_t*> (bytes.getData()) + offset;
    // A JPEG stream starts with the marker FF D8 and ends with FF D9. Finding both at the exact
    // ends shows that offset and length enclose the stream without a byte too many or too few.
    EXPECT_EQ (jpeg[0], 0xFF);
    EXPECT_EQ (jpeg[1], 0xD8);
    EXPECT_EQ (jpeg[length - 2], 0xFF);
    EXPECT_EQ (jpeg[length - 1], 0xD9);
    const auto thumbnail = presetContainer::readThumbnail (file);
    ASSERT_TRUE (thumbnail.isValid());
    EXPECT_EQ (thumbnail.getWidth(), 400);
    EXPECT_EQ (thumbnail.getHeight(), 400);

    SxPropertySet back;
    juce::StringArray lines;
    EXPECT_EQ (presetContainer::readPresetFile (file, back, lines), presetContainer::PresetForm::binary);
    EXPECT_EQ (back.getAllProperties(), settings.getAllProperties());
}

TEST (PresetContainer, SavingAgainReplacesALongerFileCompletely)
{
    testsupport::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Same.pre");
    // The first save is deliberately the longer one: if the second merely overwrote the start, the
    // old tail would remain and the offset and length sum below would not match the size.
    ASSERT_TRUE (presetContainer::write (file, sampleSettings (50), nullptr));
    const auto longSize = file.getSize();
    ASSERT_TRUE (presetContainer::write (file, sampleSettings(), nullptr));

    const auto bytes = bytesOf (file);
    EXPECT_LT ((juce::int64) bytes.getSize(), longSize);
    EXPECT_EQ ((size_t) intAt (bytes, 4) + (size_t) intAt (bytes, 8), bytes.getSize());
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFiles), 1); // no temporary left

    // A target that cannot be written (a folder stands there) is refused and left alone.
    const auto blocked = folder.get().getChildFile ("Blocked.pre");
    ASSERT_TRUE (blocked.createDirectory());
    EXPECT_FALSE (presetContainer::write (blocked, sampleSettings(), nullptr));
    EXPECT_TRUE (blocked.isDirectory());
}

TEST (PresetContainer, ThumbnailCoversTheSquareCentredWithTheLongerSideCut)
{
    // Edges are positions of the first and last pixel, hence the minus one on the right and
    // bottom. For 1300 x 866 the scale is 400 / 866, giving a width of 600.46; left is (400 -
    // 600.46) / 2 = -100.23 and right is -100.23 + 600.46 - 1 = 499.23. For 1000 x 1 the width is
    // 400,000, so left is -199,800.
    const struct { int w, h; float left, top, right, bottom; } cases[] = {
        { 1300, 866, -100.23094f, 0.0f, 499.23094f, 399.0f }, // 600.46 x 400
        { 866, 1300, 0.0f, -100.23094f, 399.0f, 499.23094f }, // 400 x 600.46
        { 512, 512, 0.0f, 0.0f, 399.0f, 399.0f },
        { 1000, 1, -199800.0f, 0.0f, 200199.0f, 399.0f },
    };
    for (const auto& c : cases)
    {
        const auto r = presetContainer::thumbnailDestination (c.w, c.h);
        EXPECT_NEAR (r.left, c.left, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR (r.top, c.top, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR (r.right, c.right, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR (r.bottom, c.bottom, 1e-2) << c.w << "x" << c.h;
    }

    // Landscape: the red left and blue right parts are cut equally, the green middle stays.
    auto landscape = bandedPicture (1300, 866);
    const auto thumbnail = presetContainer::makeThumbnail (landscape.get());
    EXPECT_EQ (thumbnail.getPixelAt (200, 200), juce::Colour (0, 255, 0));
    EXPECT_EQ (thumbnail.getPixelAt (0, 200), juce::Colour (255, 0, 0));
    EXPECT_EQ (thumbnail.getPixelAt (399, 200), juce::Colour (0, 0, 255));
    // The green band is 1/3 of 600.46 wide and centred: about 100 cut on each side.
    EXPECT_EQ (thumbnail.getPixelAt (100 - 2, 200), juce::Colour (255, 0, 0));
    // Source columns 433 to 866 map to about 99.8 to 299.8 after scaling and cutting. The probes
    // at 98, 102 and 302 keep about two pixels away from those edges, where scaling may mix the
    // colours.
    EXPECT_EQ (thumbnail.getPixelAt (100 + 2, 200), juce::Colour (0, 255, 0));
    EXPECT_EQ (thumbnail.getPixelAt (300 + 2, 200), juce::Colour (0, 0, 255));

    // Transparent pixels show the grey 127 underneath; no picture leaves black.
    OwnedImage clear (new SxImageRgbaBytes (50, 50));
    // The fill is white with zero alpha, so code that ignored alpha would show 255 here instead of
    // 127.
    clear->fill (argb::pack (0, 255, 255, 255));
    EXPECT_EQ (presetContainer::makeThumbnail (clear.get()).getPixelAt (10, 10), juce::Colour (127, 127, 127));
    EXPECT_EQ (presetContainer::makeThumbnail (nullptr).getPixelAt (10, 10), juce::Colour (0, 0, 0));
}

TEST (PresetContainer, HostileHeadersGiveNoThumbnailAndReadNothingPastTheFile)
{
    testsupport::TemporaryFolder folder;
    const auto good = folder.get().getChildFile ("good.pre");
    ASSERT_TRUE (presetContainer::write (good, sampleSettings(), nullptr));
    const auto bytes = bytesOf (good);
    const int offset = intAt (bytes, 4), length = intAt (bytes, 8);
    const auto size = (int) bytes.getSize();
    // Everything after the good header. Since writeBytes puts a new 12-byte header in front, the
    // offset and length taken from the good file still fit this body, and each case spoils just
    // the fields it names.
    juce::MemoryBlock body (static_cast<const char*> (bytes.getData()) + 12, bytes.getSize() - 12);

    // The last case guards the range check itself: INT_MAX + INT_MAX wraps to -2 in 32 bits, which
    // would pass a plain "offset + length <= size" test. The case before it starts exactly at the
    // end of the file, where not even one byte is left.
    const struct { const char* what; int offset, length; } cases[] = {
        { "offset inside the header", 4, length },
        { "negative offset", -1, length },
        { "negative length", offset, -5 },
        { "zero length", offset, 0 },
        { "length past the end", offset, length + 1 },
        { "offset past the end", size, 1 },
        { "sum overflowing 32 bits", INT_MAX, INT_MAX },
    };
    for (const auto& c : cases)
    {
        const auto file = folder.get().getChildFile ("hostile.pre");
        writeBytes (file, { presetContainer::ver3Magic, c.offset, c.length }, body);
        EXPECT_FALSE (presetContainer::readThumbnail (file).isValid()) << c.what;
        SxPropertySet set;
        juce::StringArray lines;
        // A bad thumbnail position must not change the form that is reported, so a preset with a
        // damaged picture can still be applied.
        EXPECT_EQ (presetContainer::readPresetFile (file, set, lines), presetContainer::PresetForm::binary) << c.what;
        EXPECT_EQ (set.getValue ("grainFileName"), "Grain-07") << c.what; // the settings never need the header
    }

    // A header cut short and a settings count far beyond the bytes.
    const auto cut = folder.get().getChildFile ("cut.pre");
    // Six bytes hold the tag and half of the offset field; the length is absent altogether.
    cut.replaceWithData ("VER3\x10\0", 6);
    EXPECT_FALSE (presetContainer::readThumbnail (cut).isValid());
    // Sixteen bytes in all: the header and a settings count of INT_MAX with no pairs behind it.
    // The reader has to stop at the end of the data and not trust the count for a loop or an
    // allocation.
    writeBytes (cut, { presetContainer::ver3Magic, 0, 0, INT_MAX });
    SxPropertySet set;
    juce::StringArray lines;
    EXPECT_EQ (presetContainer::readPresetFile (cut, set, lines), presetContainer::PresetForm::binary);
    EXPECT_EQ (set.getAllProperties().size(), 0);

    // A JPEG cut in the middle decodes to nothing whole but never reads past the length.
    const auto broken = folder.get().getChildFile ("broken.pre");
    juce::MemoryBlock junk (200);
    junk.fillWith (0xFF);
    // Offset 12 plus length 200 is exactly the file size of 212, so the header gives no reason to
    // refuse and the bad bytes are left to the JPEG decoder.
    writeBytes (broken, { presetContainer::ver3Magic, 12, 200 }, junk);
    EXPECT_NO_FATAL_FAILURE (presetContainer::readThumbnail (broken));
}

TEST (PresetContainer, EveryAcceptedPresetForm)
{
    testsupport::TemporaryFolder folder;
    const auto settings = sampleSettings();
    juce::MemoryOutputStream settingsBytes;
    settings.writeToStream (settingsBytes);

    const auto ver2 = folder.get().getChildFile ("old.pre");
    // In this form the settings follow the four-byte tag directly, with no offset or length
    // between them, so a reader that skipped 12 bytes would start in the middle of the settings.
    writeBytes (ver2, { presetContainer::ver2Magic },
                juce::MemoryBlock (settingsBytes.getData(), settingsBytes.getDataSize()));
    const auto xml = folder.get().getChildFile ("builtin.pre");
    xml.replaceWithText (settings.createXml()->toString());
    const auto text = folder.get().getChildFile ("legacy.pre");
    text.replaceWithText ("red 0.5\ngreen 0.25");
    const auto empty = folder.get().getChildFile ("empty.pre");
    empty.create();
    const auto invalidUtf8 = folder.get().getChildFile ("binary.pre");
    // C3 announces a two-byte UTF-8 character, but 28 is no continuation byte, so this is neither
    // a tagged file nor text.
    invalidUtf8.replaceWithData ("\xC3\x28\xFF\xFE", 4);
    // An overlong form of a line break passes the framework's own check.
    const auto overlong = folder.get().getChildFile ("overlong.pre");
    // C0 8A would decode to 0A, a line break, if overlong forms were let through, and the file
    // would then count as two lines of text. The length of 20 includes the literal's own
    // terminator.
    overlong.replaceWithData ("red 0.5\xC0\x8Agreen 0.25", 20);
    const auto zeroEnded = folder.get().getChildFile ("zero.pre");
    // The text ends at the first zero byte, after 18 characters. The invalid bytes behind it must
    // not make the file unreadable as text, unlike those in binary.pre.
    zeroEnded.replaceWithData ("red 0.5\ngreen 0.25\0\xFF\xFE", 22);

    using F = presetContainer::PresetForm;
    // The columns hold the expected form, whether the settings must arrive, and the number of text
    // lines. Settings and lines exclude each other: tagged and XML files fill the set, plain text
    // fills the lines, and a missing file gives neither.
    const struct { juce::File file; F form; bool hasSettings; int lines; } cases[] = {
        { ver2, F::binary, true, 0 },   { xml, F::xml, true, 0 },       { text, F::text, false, 2 },
        { empty, F::nothing, false, 0 }, { invalidUtf8, F::nothing, false, 0 },
        { overlong, F::nothing, false, 0 }, { zeroEnded, F::text, false, 2 },
        { folder.get().getChildFile ("missing.pre"), F::nothing, false, 0 },
    };
    for (const auto& c : cases)
    {
        SxPropertySet set;
        juce::StringArray lines;
        EXPECT_EQ (presetContainer::readPresetFile (c.file, set, lines), c.form) << c.file.getFileName();
        EXPECT_EQ (set.getValue ("grainFileName") == "Grain-07", c.hasSettings) << c.file.getFileName();
        EXPECT_EQ (lines.size(), c.lines) << c.file.getFileName();
        // None of these forms yields a thumbnail, including the older tagged one, whose settings
        // are otherwise read in full.
        EXPECT_FALSE (presetContainer::readThumbnail (c.file).isValid()) << c.file.getFileName();
    }
}
