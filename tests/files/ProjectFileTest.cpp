/*
 * Exercises saving and opening of project files and compares the photo byte for byte. The helpers
 * build a picture, a one-layer property set and, by hand, the byte layout of the oldest form;
 * readBytes feeds raw memory to projectFile::read, so hand-made layouts can be tried without a
 * file. The tests go from a full save and reload through the two older forms to input that must be
 * refused, a saved file cut at many lengths, and a picture too wide to be written.
 */
#include "files/PresetContainer.h"
#include "files/ProjectFile.h"
#include "foundation/MemoryBlockText.h"
#include "foundation/PackedArgb.h"
#include "foundation/SxImageRgbaBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The three colour channels follow different functions of x and y, so swapped channels, shifted
// rows or a transposed picture change the bytes. The casts wrap: at x = 40 the second argument is
// 280, stored as 24.
OwnedImage patterned (int width, int height)
{
    OwnedImage picture (new SxImageRgbaBytes (width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture->setPixel (argb::pack (255, (uint8_t) (x * 7), (uint8_t) (y * 13), (uint8_t) (x ^ y)), x, y);
    return picture;
}

// The sizes are compared first and && stops there, so memcmp runs only over buffers of equal
// dimensions.
bool sameBytes (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight()
           && std::memcmp (a.getPixels(), b.getPixels(), a.getByteCount()) == 0;
}

SxPropertySet stackSettings()
{
    SxPropertySet set;
    set.setIntValue ("LayerCount", 1);
    set.setStringValue ("ClassName1", "BlackWhite");
    return set;
}

bool readBytes (const juce::MemoryBlock& bytes, projectFile::Contents& contents)
{
    // false makes the stream read bytes in place instead of copying them; the block outlives the
    // stream here.
    juce::MemoryInputStream in (bytes, false);
    return projectFile::read (in, contents).wasOk();
}

/** The oldest layout: an ignored int32, the set's XML text and a zero, then an "IMAG" stream. */
juce::MemoryBlock legacyProject (const juce::String& text, const SxImageRgbaBytes* picture)
{
    juce::MemoryOutputStream out;
    out.writeInt (7);
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    if (picture != nullptr)
    {
        // The picture is stored as text in a throwaway set and decoded back to binary, because the
        // old layout holds the raw compressed stream behind a tag and its length.
        SxPropertySet holder;
        picture->writeToPropertySet (holder, "p", false);
        juce::MemoryBlock compressed;
        memoryBlockText::decode (holder.getValue ("p_data"), compressed);
        out.write ("IMAG", 4);
        out.writeInt ((int) compressed.getSize());
        out << compressed;
    }
    return out.getMemoryBlock();
}
} // namespace

TEST (ProjectFile, SavedProjectReadsBackPhotoResolutionAndStack)
{
    testsupport::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("edit.jhp");
    auto photo = patterned (41, 29);
    auto preview = patterned (20, 14);
    ASSERT_TRUE (projectFile::write (file, stackSettings(), *photo, 300.0f, 150.0f, preview.get()));

    projectFile::Contents contents;
    ASSERT_TRUE (projectFile::read (file, contents));
    EXPECT_EQ (contents.form, projectFile::Form::ver3);
    EXPECT_TRUE (sameBytes (*contents.source, *photo));
    EXPECT_EQ (contents.dpiWidth, 300.0f);
    EXPECT_EQ (contents.dpiHeight, 150.0f);
    EXPECT_EQ (contents.settings.getValue ("ClassName1"), "BlackWhite");
    // The preview handed in is 20 pixels wide, yet the stored thumbnail is expected to be 400
    // wide.
    EXPECT_EQ (presetContainer::readThumbnail (file).getWidth(), 400);
}

TEST (ProjectFile, Ver2AndLegacyFormsOpenWithTheDefaultResolution)
{
    auto photo = patterned (5, 3);
    SxPropertySet set = stackSettings();
    ASSERT_TRUE (projectFile::writeDocumentProperties (set, *photo, 240.0f, 240.0f));
    // Only the width entry goes, so width must fall back to 72 while height keeps its 240: the two
    // defaults apply separately.
    set.removeValue (projectFile::widthDpiKey);

    juce::MemoryOutputStream ver2;
    // Here the set follows the magic number at once; the ver3 header built in the next test has
    // two more integers in between.
    ver2.writeInt (presetContainer::ver2Magic);
    set.writeToStream (ver2);
    projectFile::Contents contents;
    ASSERT_TRUE (readBytes (ver2.getMemoryBlock(), contents));
    EXPECT_EQ (contents.form, projectFile::Form::ver2);
    EXPECT_EQ (contents.dpiWidth, 72.0f);
    EXPECT_EQ (contents.dpiHeight, 240.0f);
    EXPECT_TRUE (sameBytes (*contents.source, *photo));

    const auto xml = stackSettings().createXml()->toString();
    // contents still holds the ver2 result, so the form check also shows that a second read
    // replaces the earlier values.
    ASSERT_TRUE (readBytes (legacyProject (xml, photo.get()), contents));
    EXPECT_EQ (contents.form, projectFile::Form::legacy);
    EXPECT_EQ (contents.settings.getValue ("ClassName1"), "BlackWhite");
    EXPECT_EQ (contents.dpiWidth, 72.0f);
    EXPECT_TRUE (sameBytes (*contents.source, *photo));
}

TEST (ProjectFile, HostileFilesAreRefusedWhole)
{
    auto photo = patterned (5, 3);
    const auto xml = stackSettings().createXml()->toString();

    SxPropertySet noPhoto = stackSettings();
    SxPropertySet badPhoto = stackSettings();
    badPhoto.setStringValue ("ORIG_IMAGE_data", "999999.abcdefgh");
    SxPropertySet nanDpi = stackSettings();
    ASSERT_TRUE (projectFile::writeDocumentProperties (nanDpi, *photo, 1, 1));
    // Neither value is a usable resolution. This set still has to open, at the end of the test,
    // with 72 in place of both.
    nanDpi.setStringValue (projectFile::widthDpiKey, "nan");
    nanDpi.setStringValue (projectFile::heightDpiKey, "-5");

    // Builds a ver3 container whose two header integers point far beyond its end. The last check
    // opens such a container successfully, so a refusal in the table comes from the contents and
    // not from this header.
    auto container = [] (const SxPropertySet& set) {
        juce::MemoryOutputStream out;
        out.writeInt (presetContainer::ver3Magic);
        out.writeInt (0x7fffffff);
        out.writeInt (0x7fffffff);
        set.writeToStream (out);
        return out.getMemoryBlock();
    };

    // A 32767 x 32767 picture promised by a few bytes, behind a valid text.
    juce::MemoryOutputStream huge;
    {
        // The extra scope destroys the compressor before the size is taken, which flushes its
        // remaining output into huge.
        juce::GZIPCompressorOutputStream zlib (huge, 9);
        zlib.writeByte (0);
        zlib.writeShort (32767);
        zlib.writeShort (32767);
    }
    // A null picture leaves the data ending after the zero byte, so tag, length and stream can be
    // appended by hand in legacyProject's order.
    auto hugeLegacy = legacyProject (xml, nullptr);
    hugeLegacy.append ("IMAG", 4);
    const int hugeLength = (int) huge.getDataSize();
    hugeLegacy.append (&hugeLength, 4);
    hugeLegacy.append (huge.getData(), huge.getDataSize());

    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
    } cases[] = {
        { "empty", {} },
        { "magic only", juce::MemoryBlock ("VER3", 4) },
        { "settings without a photo", container (noPhoto) },
        { "photo text that is not an image", container (badPhoto) },
        { "legacy text that is not XML", legacyProject ("not xml at all", photo.get()) },
        { "legacy without its image", legacyProject (xml, nullptr) },
        { "legacy text without its zero", juce::MemoryBlock (xml.toRawUTF8(), xml.getNumBytesAsUTF8()) },
        { "legacy image larger than its bytes", hugeLegacy },
    };
    for (const auto& c : cases)
    {
        // A new Contents for each case keeps one outcome from leaking into the next.
        projectFile::Contents contents;
        EXPECT_FALSE (readBytes (c.bytes, contents)) << c.name;
    }

    projectFile::Contents contents;
    ASSERT_TRUE (readBytes (container (nanDpi), contents));
    EXPECT_EQ (contents.dpiWidth, 72.0f);
    EXPECT_EQ (contents.dpiHeight, 72.0f);
}

// Before the thumbnail a cut file may be refused or may open, but an opened one must hold the
// complete photo. From the thumbnail's offset on it must open, since only the thumbnail is
// damaged.
TEST (ProjectFile, EveryTruncationOfAProjectIsRefusedOrWhole)
{
    auto photo = patterned (9, 7);
    testsupport::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("p.jhp");
    ASSERT_TRUE (projectFile::write (file, stackSettings(), *photo, 72.0f, 72.0f, nullptr));
    juce::MemoryBlock whole;
    ASSERT_TRUE (file.loadFileAsData (whole));

    // The thumbnail ends the file: the settings end where it starts.
    juce::MemoryInputStream header (whole, false);
    // The first integer is the magic number and is skipped; the second is the position where the
    // thumbnail starts.
    header.readInt();
    const auto thumbnailOffset = (size_t) header.readInt();
    // Within the settings every length is tried, as a single byte can matter there; over the
    // thumbnail a step of 97 keeps the number of reads down.
    for (size_t length = 0; length < whole.getSize(); length += (length < thumbnailOffset ? 1 : 97))
    {
        projectFile::Contents contents;
        const bool opened = readBytes (juce::MemoryBlock (whole.getData(), length), contents);
        if (opened)
            ASSERT_TRUE (sameBytes (*contents.source, *photo)) << length;
        if (length >= thumbnailOffset)
            ASSERT_TRUE (opened) << length;
    }
}

TEST (ProjectFile, PhotosTooLargeToKeepAreNotWritten)
{
    testsupport::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("wide.jhp");
    ASSERT_TRUE (file.replaceWithText ("old"));
    // 32768 is one more than a signed 16-bit side can hold. The refused write must leave the
    // earlier text in place.
    SxImageRgbaBytes wide (32768, 1);
    EXPECT_FALSE (projectFile::write (file, stackSettings(), wide, 72.0f, 72.0f, nullptr));
    EXPECT_EQ (file.loadFileAsString(), "old");
}
