// Outside bytes that once hung, crashed or overran the readers, and what the readers do now.

#include "foundation/ImageFormats.h"
#include "foundation/JPEGFileFormat.h"
#include "foundation/MemoryBlockText.h"
#include "foundation/ResourceArchive.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/BlobStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zlib.h>

#include <cstring>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

Bytes bytesOfText (const char* text, size_t n)
{
    // The length is passed in rather than measured, so zero bytes inside the text are kept. The
    // binary set test depends on that.
    return Bytes (reinterpret_cast<const uint8_t*> (text), reinterpret_cast<const uint8_t*> (text) + n);
}

juce::Image decoded (const Bytes& bytes)
{
    return imageFormats::loadFrom (bytes.data(), bytes.size());
}

//==============================================================================
/** An archive of one category whose value is the given text, written byte by byte. */
void writeArchiveWithCategory (const juce::File& file, const std::string& category, const std::string& value)
{
    // The directory is a pair count followed by zero-terminated key and value strings. The lengths
    // 18 and 2 include the terminator: "binaryFileVersion" has 17 characters and "1" has one. The
    // same goes for the size() + 1 below.
    juce::MemoryOutputStream directory;
    directory.writeInt (2);
    directory.write ("binaryFileVersion", 18);
    directory.write ("1", 2);
    directory.write (category.c_str(), category.size() + 1);
    directory.write (value.c_str(), value.size() + 1);

    // The directory's length and bytes follow the first 64-bit field, which is itself eight bytes
    // long, so the value 8 is also the offset where that length begins.
    juce::MemoryOutputStream archive;
    archive.writeInt64 (8);
    archive.writeInt64 ((juce::int64) directory.getDataSize());
    archive.write (directory.getData(), directory.getDataSize());
    // A fatal assertion needs a function that returns void, and a failure leaves only this helper,
    // not the test that called it.
    ASSERT_TRUE (file.replaceWithData (archive.getData(), archive.getDataSize()));
}

std::string deeplyNested (int depth)
{
    // Depth 2 gives "<a><a></a></a>". Each level costs seven bytes, so the depth of 100000 used
    // below makes a text of 700000 bytes, built in loops so that only the parser's own handling of
    // depth is put to the test.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

TEST (HostileXml, ArchiveDirectoriesThatHungOrOverranTheParserReadNoEntries)
{
    testsupport::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("hostile.bin");
    // Each text is malformed, extremely deep or dependent on a document type declaration. In the
    // entity case b stands for eight times the ten letters of a, 80 characters in all, placed
    // where an entry count would be. In the outside entity case an entry name would come from
    // another file.
    const struct
    {
        const char* what;
        std::string xml;
    } cases[] = {
        { "processing instruction before text", "<plist><?x?>b</plist>" },
        { "truncated UTF-8 lead byte", "<plist>\xf4" },
        { "unterminated character reference", "<s>&#x" },
        { "nesting 100000 deep", deeplyNested (100000) },
        { "entity expansion", "<!DOCTYPE p [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                              "<plist><dict><key>Count</key><string>&b;</string></dict></plist>" },
        { "outside entity", "<!DOCTYPE p [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                            "<plist><dict><key>Name0</key><string>&e;</string></dict></plist>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The same file is rewritten for each case, so setArchiveFile has to follow the write
        // every time. Reading the count and the names separately shows that neither path yields an
        // entry.
        writeArchiveWithCategory (file, "grains", c.xml);
        ResourceArchive::setArchiveFile (file);
        EXPECT_EQ (ResourceArchive::getEntryCount ("grains"), 0);
        EXPECT_TRUE (ResourceArchive::getEntryNames ("grains", true).isEmpty());
    }
    // The archive file is static state shared by the whole process. It is put back so that later
    // tests do not read from the temporary folder, which goes away with this test.
    ResourceArchive::setArchiveFile ({});
}

//==============================================================================
// A 3 x 5 interlaced GIF89a from giflib's encoder: palette red, green, blue, white; pixel (x, y)
// has index (x + y) % 4, and index 3 is transparent.
const Bytes interlacedGif {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x05, 0x00, 0x91, 0x00, 0x00, 0xff, 0x00, 0x00,
    0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x03,
    0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x05, 0x00, 0x40, 0x02, 0x07, 0x44, 0x64, 0x22,
    0x93, 0xc3, 0x51, 0x00, 0x00, 0x3b,
};

TEST (HostileGif, DecodesThroughTheLookupWithTransparencyAndInterlacing)
{
    const auto image = decoded (interlacedGif);
    ASSERT_TRUE (image.isValid());
    ASSERT_EQ (image.getWidth(), 3);
    ASSERT_EQ (image.getHeight(), 5);
    EXPECT_FALSE (imageFormats::isIncomplete (image));
    // Green is spelled out because juce::Colours::green is the darker 0, 128, 0. The table has no
    // fourth colour: index 3 is handled as transparent below and must not be looked up here.
    const juce::Colour palette[] = { juce::Colours::red, juce::Colour (0, 255, 0), juce::Colours::blue };
    // Interlacing stores the five rows in the order 0, 4, 2, 1, 3. A decoder that ignored this
    // would put row 4, which starts with index 0 (red), where row 1, which starts with index 1
    // (green), belongs.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
        {
            const int index = (x + y) % 4;
            const auto expected = index == 3 ? juce::Colours::transparentBlack : palette[index];
            EXPECT_EQ (image.getPixelAt (x, y).getARGB(), expected.getARGB()) << x << "," << y;
        }

    // Pixel data cut short gives a picture marked incomplete.
    Bytes cut (interlacedGif.begin(), interlacedGif.begin() + 46);
    // 46 of the 54 bytes remain. The result is still a valid image, so a caller that needs the
    // whole picture has to ask isIncomplete as well as isValid.
    const auto partial = decoded (cut);
    ASSERT_TRUE (partial.isValid());
    EXPECT_TRUE (imageFormats::isIncomplete (partial));
}

TEST (HostileGif, CraftedHeadersNeitherOverrunNorAllocate)
{
    // 24 bytes: a 1 x 1 picture whose code size would make the framework's decoder clear a
    // table of a million entries inside its fixed one.
    const Bytes overrun { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0,
                          ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 20 };
    // The size is pinned because the test is about a file this short: an edit to the list that
    // adds or drops a byte would shift the fields after it.
    ASSERT_EQ (overrun.size(), 24u);
    EXPECT_FALSE (decoded (overrun).isValid());

    // 43 bytes promising 65535 x 65535 pixels (17 GB).
    Bytes huge { 'G', 'I', 'F', '8', '9', 'a', 0xff, 0xff, 0xff, 0xff, 0x80, 0, 0,
                 0, 0, 0, 255, 255, 255,
                 ',', 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 2, 2, 0x4c, 0x01, 0 };
    // The list above has 34 bytes. Eight zeros go in before its last byte, and the closing ';'
    // brings the total to 43.
    while (huge.size() < 42)
        huge.insert (huge.end() - 1, 0);
    huge.push_back (';');
    ASSERT_EQ (huge.size(), 43u);
    EXPECT_FALSE (decoded (huge).isValid());
}

//==============================================================================
Bytes jpegOf (int width, int height)
{
    // Red and green follow x and y, so a misplaced pixel shows. At 64 x 48 they reach 63 * 3 = 189
    // and 47 * 5 = 235, which still fit a byte; from x = 86 or y = 52 on they would wrap.
    juce::Image picture (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelAt (x, y, juce::Colour ((uint8_t) (x * 3), (uint8_t) (y * 5), (uint8_t) 90));
    JPEGFileFormat jpeg;
    jpeg.setQuality (0.95f);
    juce::MemoryOutputStream out;
    EXPECT_TRUE (jpeg.writeImageToStream (picture, out));
    return testsupport::bytesOf (out.getMemoryBlock());
}

size_t markerOffset (const Bytes& jpeg, uint8_t code)
{
    // The search starts behind the two-byte start-of-image marker, so 0 can only mean that the
    // code was not found. It is a plain byte scan that returns the first match and does not step
    // from segment to segment.
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == code)
            return i;
    return 0;
}

TEST (HostileJpeg, DataThatEndsEarlyIsMarkedIncompleteNotPaddedSilently)
{
    const auto whole = jpegOf (64, 48);
    const auto complete = decoded (whole);
    ASSERT_TRUE (complete.isValid());
    EXPECT_FALSE (imageFormats::isIncomplete (complete));

    // Sixty percent of the file keeps the headers and the upper part of the picture, since the
    // rows are coded from top to bottom.
    Bytes cut (whole.begin(), whole.begin() + (long) (whole.size() * 6 / 10));
    const auto partial = decoded (cut);
    ASSERT_TRUE (partial.isValid());
    EXPECT_TRUE (imageFormats::isIncomplete (partial));
    // Row 2 belongs to the first row of coded blocks, well before the cut, so it has to match the
    // complete picture exactly. Being incomplete must not alter what did arrive.
    EXPECT_EQ (partial.getPixelAt (10, 2).getARGB(), complete.getPixelAt (10, 2).getARGB());

    // A 285-byte file whose header claims 11585 x 11585 pixels.
    auto claim = jpegOf (16, 16);
    const auto sof = markerOffset (claim, 0xc0);
    ASSERT_GT (sof, 0u);
    // After the start-of-frame marker come two bytes of marker, two of length and one of
    // precision, so the height is at offset 5 and the width at 7, high byte first. 11585 is
    // written as 45 and 65, because 45 * 256 + 65 = 11585.
    for (size_t at : { sof + 5, sof + 7 })
    {
        claim[at] = 11585 >> 8;
        claim[at + 1] = 11585 & 0xff;
    }
    // Only 20 bytes from the start-of-scan marker on are kept, next to nothing of the 134 million
    // pixels claimed. The minimum keeps resize from lengthening the file with zeros.
    claim.resize (std::min<size_t> (claim.size(), markerOffset (claim, 0xda) + 20));
    const auto big = decoded (claim);
    // Refusing the file and returning a marked picture are both accepted. What must not come back
    // is a valid picture that passes for complete.
    EXPECT_TRUE (! big.isValid() || imageFormats::isIncomplete (big));
}

//==============================================================================
/** The compressed set form of an image of the given size whose pixels are all zero: a zlib
    stream made of one full-flushed megabyte of zeros repeated, so a gigabyte costs a megabyte.
*/
juce::String compressedZeros (int width, int height)
{
    z_stream z {};
    deflateInit (&z, 1);
    Bytes head, chunk, out (1 << 16);
    // Compresses one input and appends the output to the given buffer. A full output buffer means
    // deflate may have more to hand over, so it is called again with the same flush until space is
    // left. The full flush ends on a byte boundary and forgets earlier data, which is what lets a
    // chunk be repeated on its own.
    const auto run = [&] (const uint8_t* in, size_t n, Bytes& into) {
        z.next_in = const_cast<uint8_t*> (in);
        z.avail_in = (uInt) n;
        do
        {
            z.next_out = out.data();
            z.avail_out = (uInt) out.size();
            deflate (&z, Z_FULL_FLUSH);
            into.insert (into.end(), out.data(), out.data() + (out.size() - z.avail_out));
        } while (z.avail_out == 0);
    };
    // A zero byte, then width and height as 16-bit numbers, low byte first: 16000 becomes 128, 62.
    // Sizes above 65535 do not fit.
    const uint8_t header[] = { 0, (uint8_t) width, (uint8_t) (width >> 8), (uint8_t) height, (uint8_t) (height >> 8) };
    run (header, sizeof (header), head);
    const Bytes megabyte ((size_t) 1 << 20, 0);
    run (megabyte.data(), megabyte.size(), chunk);
    // The stream is not finished with a final block and checksum. The chunk is still to be
    // repeated, so a trailer written here would end up in the middle of the data.
    deflateEnd (&z);

    // The count is rounded up to whole megabytes: 16000 x 16000 x 4 is 1024000000 bytes, which
    // takes 977 chunks.
    const auto pixelBytes = (size_t) width * (size_t) height * 4;
    for (size_t done = 0; done < pixelBytes; done += megabyte.size())
        head.insert (head.end(), chunk.begin(), chunk.end());
    return memoryBlockText::encode (head.data(), head.size());
}

TEST (HostileSets, ImagesBeyondThePixelLimitAreRefusedBeforeDecoding)
{
    SxPropertySet set;
    set.setStringValue ("i_data", compressedZeros (16000, 16000)); // 256 MP, a gigabyte
    const auto image = SxImageRgbaBytes::readFromPropertySet (set, "i", false);
    // A refused image comes back as an object without pixels, not as null, so callers tell it by
    // its size.
    ASSERT_NE (image, nullptr);
    EXPECT_EQ (image->getWidth(), 0);
    EXPECT_EQ (image->getByteCount(), 0u);
}

TEST (HostileSets, ImagesInsideSetsWaitUntilAskedForAndTravelUnchanged)
{
    SxPropertySet stored;
    stored.setStringValue ("propertyImageCount", "1");
    stored.setStringValue ("propertyImage0_data", "12.not-a-picture");
    stored.setStringValue ("propertyPath0", "p");

    SxPropertySet set;
    set.restoreFromXml (*stored.createXml());
    ASSERT_EQ (set.getNumImages(), 1);
    // The set has to be written before getImage is first called. Only then does the check show
    // that the undecoded text itself is passed on.
    const auto again = set.createXml();
    // The children of the dict alternate between key and value, so index 3 is the value of the
    // second pair, propertyImage0_data.
    EXPECT_EQ (again->getChildByName ("dict")->getChildElement (3)->getAllSubText(), "12.not-a-picture");

    // Asked for, it reads as an empty picture.
    ASSERT_NE (set.getImage (0), nullptr);
    EXPECT_EQ (set.getImage (0)->getWidth(), 0);
}

TEST (HostileSets, RawFormWithSizesButNoBytesReadsAsZeroPixels)
{
    SxPropertySet set;
    set.setFloatValue ("i_width", 2.0f);
    set.setFloatValue ("i_height", 3.0f);
    const auto colour = SxImageRgbaBytes::readFromPropertySet (set, "i", true);
    const auto grey = SxImageAlphaByte::readFromPropertySet (set, "i", true);
    ASSERT_TRUE (colour != nullptr && grey != nullptr);
    EXPECT_EQ (colour->getWidth(), 2);
    // (1, 2) is the last pixel of a 2 x 3 image, so reading it also shows that the buffer has the
    // full size and not just its start.
    EXPECT_EQ (colour->getPixel (1, 2), 0u);
    EXPECT_EQ (grey->getPixel (1, 2), 0);
}

//==============================================================================
TEST (HostileText, BinarySetsSkipPairsThatAreNotUtf8AndKeepTheRest)
{
    juce::MemoryOutputStream out;
    out.writeInt (4);
    // The second pair has a bad key, a lead byte with nothing after it, and the third a bad value,
    // where \x28 cannot continue \xc3. The literals are split after \0 because a digit right
    // behind it would join the escape: \01 is one character. The last value is ended by the
    // literal's own terminator, which sizeof counts.
    const char pairs[] = "a\0" "1\0" "b\xf4\0" "2\0" "c\0" "\xc3\x28\0" "d\0" "4";
    out.write (pairs, sizeof (pairs));

    SxPropertySet set;
    // getMemoryBlock returns a temporary, so the stream is told to keep its own copy. Without it
    // the stream would read freed memory.
    juce::MemoryInputStream in (out.getMemoryBlock(), true);
    set.readFromStream (in);
    EXPECT_EQ (set.getAllProperties().getAllKeys(), juce::StringArray ({ "a", "d" }));
    EXPECT_EQ (set.getValue ("d"), "4");
}

TEST (HostileText, BinaryWriterEndsEveryStringWhateverItHolds)
{
    SxPropertySet set;
    // The key is a lone continuation byte, put straight into the underlying array instead of
    // through setStringValue.
    set.getAllProperties().set (juce::String::fromUTF8 ("\x80", 1), "x");
    set.setStringValue ("after", "kept");

    juce::MemoryOutputStream out;
    set.writeToStream (out);
    // The count is four bytes, low byte first, then come four strings, each with its zero, 19
    // bytes in all. A missing zero after the odd key would run it into "x" and shift every string
    // that follows.
    const char expected[] = { 2, 0, 0, 0, '\x80', 0, 'x', 0, 'a', 'f', 't', 'e', 'r', 0, 'k', 'e', 'p', 't', 0 };
    EXPECT_EQ (testsupport::bytesOf (out.getMemoryBlock()), bytesOfText (expected, sizeof (expected)));

    SxPropertySet back;
    juce::MemoryInputStream in (out.getMemoryBlock(), true);
    back.readFromStream (in);
    EXPECT_EQ (back.getValue ("after"), "kept");
}

TEST (HostileText, MemoryBlockTextRefusesBytesThatAreNotUtf8)
{
    // In turn: a lead byte cut off in the data, a bad byte as the size, one after the size's
    // digit, zeros in the overlong two-byte form, and an encoded surrogate. None contains a zero
    // byte, so strlen covers each whole text.
    for (const char* raw : { "5.\xf4", "\xf4.AAAA", "1\xf4..AB", "9.\xc0\x80\xc0\x80", "3.AA\xed\xa0\x80" })
    {
        const auto text = juce::String::fromUTF8 (raw, (int) std::strlen (raw));
        // The block starts with four bytes so that the size check below proves a failed decode
        // empties it, rather than leaving old content for the caller to use.
        juce::MemoryBlock block ("junk", 4);
        EXPECT_FALSE (memoryBlockText::decode (text, block)) << raw;
        EXPECT_EQ (block.getSize(), 0u);
    }

    const uint8_t bytes[] = { 0, 1, 254, 255, 7 };
    juce::MemoryBlock block;
    ASSERT_TRUE (memoryBlockText::decode (memoryBlockText::encode (bytes, sizeof (bytes)), block));
    EXPECT_EQ (testsupport::bytesOf (block), Bytes (std::begin (bytes), std::end (bytes)));
}

class HostileStore : public ::testing::Test
{
protected:
    // Runs after a failed assertion too, so a database left by one run cannot add rows to the
    // next.
    void TearDown() override { blobStoreDatabaseFile (file).deleteFile(); }
    const juce::String file { "hostile-store.db" };
};

TEST_F (HostileStore, KeysThatAreNotUtf8AreLeftOut)
{
    {
        // The rows are inserted through SQLite directly, since it stores text without checking
        // that it is UTF-8. This puts the bad keys in the table whatever the store's own writer
        // does.
        sqlite3* database = nullptr;
        sqlite3_open (blobStoreDatabaseFile (file).getFullPathName().toRawUTF8(), &database);
        blobStoreCreateTable (database, "Thumbs");
        for (const char* key : { "good", "\xf4", "a\xc3", "also good" })
        {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2 (database, "INSERT INTO Thumbs VALUES (?, x'00')", -1, &statement, nullptr);
            // The length -1 takes the key up to its zero byte, and SQLITE_TRANSIENT makes SQLite
            // keep its own copy.
            sqlite3_bind_text (statement, 1, key, -1, SQLITE_TRANSIENT);
            EXPECT_EQ (sqlite3_step (statement), SQLITE_DONE);
            sqlite3_finalize (statement);
        }
        // Every statement has been finalized by now. sqlite3_close refuses to close a connection
        // that still has open statements.
        sqlite3_close (database);
    }
    // "also good" was inserted after both bad keys, so its presence shows that the listing passes
    // over them and does not stop there.
    EXPECT_EQ (blobStoreListKeys ("Thumbs", file), juce::StringArray ({ "good", "also good" }));
}
} // namespace
