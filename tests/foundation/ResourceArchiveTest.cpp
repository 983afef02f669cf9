/*
 * Writes archive files into a temporary folder, makes them current and reads them back through
 * ResourceArchive's static functions. Well-formed archives come from ResourceArchiveWriter;
 * damaged ones are laid out by writeRaw, which can state a false directory offset or length, and
 * by categoryXml, whose counts, locations and sizes are free text. The current archive is shared
 * by the whole process, so the fixture resets it after each of its tests. The last test checks the
 * archive beside the executable instead, and so needs a finished build.
 */
#include "foundation/ResourceArchive.h"
#include "foundation/ResourceArchiveWriter.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
using testsupport::bytesOf;

using AlphaPtr = OwnedAlphaImage;

juce::MemoryBlock blockOf (std::initializer_list<uint8_t> bytes)
{
    const std::vector<uint8_t> v (bytes);
    return juce::MemoryBlock (v.data(), v.size());
}

// Also checks the output pointer on both outcomes: null after a failure, not null after success,
// even for an entry of zero bytes. Pass found to tell a missing entry from an empty one, as both
// return an empty vector.
std::vector<uint8_t> readBytes (const juce::String& category, const juce::String& name, bool* found = nullptr)
{
    std::unique_ptr<uint8_t[]> bytes;
    int size = -1;
    const bool ok = ResourceArchive::readEntry (category, name, bytes, size);
    if (found != nullptr)
        *found = ok;
    if (! ok)
    {
        EXPECT_EQ (bytes, nullptr);
        return {};
    }
    EXPECT_NE (bytes, nullptr);
    // The pointer pair selects the range constructor, which copies the bytes before the buffer is
    // released.
    return { bytes.get(), bytes.get() + size };
}

/** A PNG of opaque pixels given as (red, green, blue) triples, one row. */
juce::MemoryBlock pngOf (const std::vector<juce::Colour>& row)
{
    // Two equal rows high, so a check can read either one. PNG is lossless, so opaque colours come
    // back exactly.
    juce::Image image (juce::Image::ARGB, (int) row.size(), 2, true);
    for (int x = 0; x < (int) row.size(); ++x)
        for (int y = 0; y < 2; ++y)
            image.setPixelAt (x, y, row[(size_t) x]);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

class ResourceArchiveTest : public ::testing::Test
{
protected:
    // Runs before folder is destroyed, so the static archive no longer refers to a file in it by
    // then.
    void TearDown() override { ResourceArchive::setArchiveFile ({}); }

    // Makes the new file the current archive. The running number gives a test that writes several
    // archives a new name each time.
    juce::File write (const ResourceArchiveWriter& writer)
    {
        const auto file = folder.get().getChildFile ("archive" + juce::String (++written) + ".bin");
        EXPECT_TRUE (writer.writeToFile (file));
        ResourceArchive::setArchiveFile (file);
        return file;
    }

    /** An archive laid out by hand: header offset and directory length as given, the payload
        behind the header, the directory at the offset the payload ends at.
    */
    juce::File writeRaw (const juce::StringPairArray& directory, const juce::MemoryBlock& payload,
                         int64_t offsetOverride = -1, int64_t lengthOverride = -1)
    {
        // The directory is a property set in stream form, with one key per category and the
        // category's XML as its value.
        SxPropertySet set;
        set.getAllProperties().addArray (directory);
        juce::MemoryOutputStream directoryBytes;
        set.writeToStream (directoryBytes);

        // Three payload bytes, for example, put the directory's length field at 11. An override of
        // -1 means the true value, so -1 itself cannot be written.
        const int64_t offset = 8 + (int64_t) payload.getSize();
        juce::MemoryOutputStream out;
        out.writeInt64 (offsetOverride != -1 ? offsetOverride : offset);
        out << payload;
        // The length sits between payload and directory and counts the directory alone, without
        // its own eight bytes.
        out.writeInt64 (lengthOverride != -1 ? lengthOverride : (int64_t) directoryBytes.getDataSize());
        out << directoryBytes.getMemoryBlock();

        const auto file = folder.get().getChildFile ("raw" + juce::String (++written) + ".bin");
        EXPECT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
        ResourceArchive::setArchiveFile (file);
        return file;
    }

    /** The XML value of a category from Name/Location/Size triples. */
    static juce::String categoryXml (const juce::String& count, const std::vector<std::array<juce::String, 3>>& entries)
    {
        SxPropertySet set;
        // The count is passed apart from the entries so that a test can claim more than there are.
        // Locations count from the start of the file, so the first payload byte is at 8.
        set.setStringValue ("Count", count);
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const juce::String index ((int) i);
            set.setStringValue ("Name" + index, entries[i][0]);
            set.setStringValue ("Location" + index, entries[i][1]);
            set.setStringValue ("Size" + index, entries[i][2]);
        }
        return set.createXml()->toString();
    }

    testsupport::TemporaryFolder folder;
    int written = 0;
};

TEST_F (ResourceArchiveTest, EntriesRoundTripThroughTheWriterInBothVersions)
{
    for (int version : { 0, 1 })
    {
        SCOPED_TRACE (version);
        ResourceArchiveWriter writer (version);
        writer.addEntry ("Textures", "Grains/Grain-01.png", blockOf ({ 0x00, 0x5b, 0xff, 0x10 }));
        writer.addEntry ("Textures", "a/b.c.png", blockOf ({ 0xa4 }));
        writer.addEntry ("Textures", "empty.bin", {});
        writer.addEntry ("Other", "only", blockOf ({ 1, 2, 3 }));
        const auto file = write (writer);

        EXPECT_EQ (ResourceArchive::getEntryCount ("Textures"), 3);
        EXPECT_EQ (ResourceArchive::getEntryCount ("Other"), 1);
        EXPECT_EQ (ResourceArchive::getEntryNames ("Textures", true),
                   juce::StringArray ({ "Grains/Grain-01.png", "a/b.c.png", "empty.bin" }));
        // The short form drops the folder and only the last extension: a/b.c.png becomes b.c.
        EXPECT_EQ (ResourceArchive::getEntryNames ("Textures", false), juce::StringArray ({ "Grain-01", "b.c", "empty" }));

        EXPECT_EQ (readBytes ("Textures", "Grain-01"), std::vector<uint8_t> ({ 0x00, 0x5b, 0xff, 0x10 }));
        EXPECT_EQ (readBytes ("Textures", "Grain-01"), readBytes ("Textures", "Grains/Grain-01.png"));
        EXPECT_EQ (readBytes ("Textures", "b.c"), std::vector<uint8_t> ({ 0xa4 }));
        EXPECT_EQ (readBytes ("Other", "only"), std::vector<uint8_t> ({ 1, 2, 3 }));

        bool found = false;
        // The empty vector alone would also fit a missing entry, so found has to confirm that the
        // entry exists.
        EXPECT_TRUE (readBytes ("Textures", "empty", &found).empty());
        EXPECT_TRUE (found);

        // Version 1 stores every byte scrambled, the first and a one-byte entry's included.
        const auto stored = bytesOf (file);
        // XOR with 0 leaves a byte as it is, so one expectation serves both versions.
        const uint8_t key = version >= 1 ? ResourceArchive::scrambleByte : 0;
        // Entries follow one another without gaps from byte 8: four bytes of the first, then the
        // single byte of the second at 12. The assertion must stop the test before the iterators
        // below could run past the end.
        ASSERT_GT (stored.size(), 16u);
        EXPECT_EQ (std::vector<uint8_t> (stored.begin() + 8, stored.begin() + 13),
                   std::vector<uint8_t> ({ (uint8_t) (0x00 ^ key), (uint8_t) (0x5b ^ key), (uint8_t) (0xff ^ key),
                                           (uint8_t) (0x10 ^ key), (uint8_t) (0xa4 ^ key) }));
    }
}

// Two spellings reach an entry: the stored name, and the name without folder and extension.
// Grain-01.png is neither of them, and a difference in case is a miss for entries and categories
// alike.
TEST_F (ResourceArchiveTest, NamesMatchExactlyAsStoredOrAsBareFileName)
{
    ResourceArchiveWriter writer (1);
    writer.addEntry ("Murovel_Grains", "Grains/Grain-01.png", blockOf ({ 7 }));
    write (writer);

    const struct
    {
        const char* category;
        const char* name;
        bool found;
    } cases[] = {
        { "Murovel_Grains", "Grain-01", true },
        { "Murovel_Grains", "Grains/Grain-01.png", true },
        { "Murovel_Grains", "grain-01", false },
        { "Murovel_Grains", "Grain-01.png", false },
        { "Murovel_Grains", "", false },
        { "murovel_grains", "Grain-01", false },
        { "Missing", "Grain-01", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.category) + " / " + c.name);
        // Starts at the wrong answer, so a value that was never set would fail the check.
        bool found = ! c.found;
        readBytes (c.category, c.name, &found);
        EXPECT_EQ (found, c.found);
    }
    EXPECT_EQ (ResourceArchive::getEntryCount ("Missing"), 0);
    EXPECT_TRUE (ResourceArchive::getEntryNames ("Missing", false).isEmpty());
}

TEST_F (ResourceArchiveTest, PicturesDecodeAndTurnGrey)
{
    ResourceArchiveWriter writer (1);
    writer.addEntry ("Pictures", "colours.png", pngOf ({ juce::Colour (30, 60, 90), juce::Colour (255, 0, 1), juce::Colours::white }));
    writer.addEntry ("Pictures", "broken.png", blockOf ({ 'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e' }));
    write (writer);

    const auto image = ResourceArchive::loadImage ("Pictures", "colours");
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 3);
    EXPECT_EQ (image.getPixelAt (0, 1), juce::Colour (30, 60, 90));

    // Grey is the plain mean of the three channels. The usual luminance weights would turn (30,
    // 60, 90) into about 54 instead of 60.
    const AlphaPtr grey (ResourceArchive::loadGrayImage ("Pictures", "colours"));
    ASSERT_NE (grey, nullptr);
    ASSERT_EQ (grey->getWidth(), 3);
    ASSERT_EQ (grey->getHeight(), 2);
    EXPECT_EQ (grey->getPixel (0, 0), 60);  // (30 + 60 + 90) / 3
    EXPECT_EQ (grey->getPixel (1, 1), 85);  // 256 / 3, truncated
    EXPECT_EQ (grey->getPixel (2, 0), 255);

    EXPECT_FALSE (ResourceArchive::loadImage ("Pictures", "broken").isValid());
    EXPECT_EQ (ResourceArchive::loadGrayImage ("Pictures", "broken"), nullptr);
    EXPECT_FALSE (ResourceArchive::loadImage ("Pictures", "missing").isValid());
    EXPECT_EQ (ResourceArchive::loadGrayImage ("Pictures", "missing"), nullptr);

    // Filled beforehand to show both outcomes: a failed load leaves the block alone, a successful
    // one replaces the old bytes instead of appending to them.
    juce::MemoryBlock block = blockOf ({ 9, 9 });
    EXPECT_FALSE (ResourceArchive::loadEntry ("Pictures", "missing", block));
    EXPECT_EQ (bytesOf (block), std::vector<uint8_t> ({ 9, 9 }));
    EXPECT_TRUE (ResourceArchive::loadEntry ("Pictures", "broken", block));
    EXPECT_EQ (bytesOf (block), std::vector<uint8_t> ({ 'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e' }));
}

// The version key shares the directory with the categories, so asking for it as a category must
// give no entries. Neither it nor the plain text may spoil the valid category beside them.
TEST_F (ResourceArchiveTest, CategoriesThatAreNotXmlHaveNoEntries)
{
    juce::StringPairArray directory;
    directory.set ("binaryFileVersion", "0");
    directory.set ("Notes", "just some text");
    directory.set ("Grains", categoryXml ("1", { { "g.png", "8", "3" } }));
    writeRaw (directory, blockOf ({ 4, 5, 6 }));

    EXPECT_EQ (ResourceArchive::getEntryCount ("Notes"), 0);
    EXPECT_EQ (ResourceArchive::getEntryCount ("binaryFileVersion"), 0);
    EXPECT_EQ (readBytes ("Grains", "g"), std::vector<uint8_t> ({ 4, 5, 6 })); // version 0: as stored
}

TEST_F (ResourceArchiveTest, HostileDirectoryPlacementGivesAnEmptyArchive)
{
    juce::StringPairArray directory;
    directory.set ("Grains", categoryXml ("1", { { "g", "8", "1" } }));
    const auto payload = blockOf ({ 1 });

    // Offsets and lengths as stored; the real directory lies at 9 and is about 100 bytes long.
    const struct
    {
        const char* what;
        int64_t offset;
        int64_t length;
    } cases[] = {
        { "negative offset", -8, -1 },
        { "offset inside the header", 0, -1 },
        { "offset past the end", 1 << 20, -1 },
        { "offset whose low 32 bits are negative", 0x80000009ll, -1 },
        { "negative length", -1, (int64_t) 0xfffffff0u },
        { "length past the end", -1, 1000000 },
        { "huge length", -1, 0x7fffffff },
    };
    // A -1 keeps the true value, so each case falsifies one field only. 0x80000009 is 2147483657,
    // a positive 64-bit offset that turns negative if cut to 32 bits; the length 0xfffffff0 would
    // likewise become -16. Offset 0 points at the header itself.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeRaw (directory, payload, c.offset, c.length);
        EXPECT_EQ (ResourceArchive::getEntryCount ("Grains"), 0);
        EXPECT_TRUE (readBytes ("Grains", "g").empty());
    }

    // The third block holds a complete offset of 8 but only two of the length's eight bytes.
    for (const auto& bytes : { juce::MemoryBlock(), blockOf ({ 9, 0, 0 }), blockOf ({ 8, 0, 0, 0, 0, 0, 0, 0, 1, 0 }) })
    {
        SCOPED_TRACE ("truncated archive of " + juce::String ((int) bytes.getSize()) + " bytes");
        const auto file = folder.get().getChildFile ("short.bin");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        ResourceArchive::setArchiveFile (file);
        EXPECT_EQ (ResourceArchive::getEntryCount ("Grains"), 0);
    }
}

TEST_F (ResourceArchiveTest, EntriesOutsideTheFileCannotBeRead)
{
    // The file is 8 header bytes, 4 payload bytes (at 8 .. 11), then the directory.
    const struct
    {
        const char* location;
        const char* size;
    } bad[] = {
        { "-1", "2" },
        { "8", "-1" },
        { "2147483647", "4" },
        { "99999999999", "1" },
        { "8", "2147483647" },
        { "8", "4294967297" },
        { "0", "100000" },
    };

    // The bad entries fail for different reasons: 2147483647 + 4 overflows a 32-bit sum,
    // 99999999999 does not fit in 32 bits, and 4294967297 cut to 32 bits would pass for a size of
    // 1. The good entry shows that they do not spoil their category.
    std::vector<std::array<juce::String, 3>> entries;
    entries.push_back ({ "good", "9", "3" });
    for (size_t i = 0; i < std::size (bad); ++i)
        entries.push_back ({ "bad" + juce::String ((int) i), bad[i].location, bad[i].size });

    juce::StringPairArray directory;
    directory.set ("Grains", categoryXml (juce::String ((int) entries.size()), entries));
    writeRaw (directory, blockOf ({ 1, 2, 3, 4 }));

    // Location 9 is the second payload byte. This directory names no version, and the bytes come
    // back as stored.
    EXPECT_EQ (readBytes ("Grains", "good"), std::vector<uint8_t> ({ 2, 3, 4 }));
    for (size_t i = 0; i < std::size (bad); ++i)
    {
        SCOPED_TRACE (juce::String (bad[i].location) + " + " + bad[i].size);
        bool found = true;
        readBytes ("Grains", "bad" + juce::String ((int) i), &found);
        EXPECT_FALSE (found);
        EXPECT_FALSE (ResourceArchive::loadImage ("Grains", "bad" + juce::String ((int) i)).isValid());
    }

    // The last byte of the file is still inside; one more is not. Locations are written with a
    // fixed number of digits, so the file keeps its length when they change.
    const auto atEnd = [this] (int64_t fileLength)
    {
        const auto last = juce::String (fileLength - 1).paddedLeft ('0', 10);
        juce::StringPairArray d;
        d.set ("Grains", categoryXml ("2", { { "tail", last, "1" }, { "over", last, "2" } }));
        return writeRaw (d, blockOf ({ 1, 2, 3, 4 })).getSize();
    };
    // The first call only measures the file; the second writes the true last offset and leaves
    // that archive current. With a length of n, tail needs byte n - 1 alone and fits, while over
    // would also need byte n.
    const auto length = atEnd (100);
    ASSERT_EQ (atEnd (length), length);
    bool found = false;
    readBytes ("Grains", "tail", &found);
    EXPECT_TRUE (found);
    readBytes ("Grains", "over", &found);
    EXPECT_FALSE (found);
}

TEST_F (ResourceArchiveTest, CountBeyondTheDirectoryIsBounded)
{
    juce::StringPairArray directory;
    directory.set ("Grains", categoryXml ("2000000000", { { "g", "8", "1" } }));
    directory.set ("Negative", categoryXml ("-5", { { "g", "8", "1" } }));
    writeRaw (directory, blockOf ({ 42 }));

    // The set's keys are Count, Name0, Location0 and Size0, which makes four the upper limit
    // whatever number the file claims.
    const int count = ResourceArchive::getEntryCount ("Grains");
    EXPECT_GE (count, 1);
    EXPECT_LE (count, 4); // one per key the category's set holds
    EXPECT_EQ (readBytes ("Grains", "g"), std::vector<uint8_t> ({ 42 }));
    EXPECT_EQ (ResourceArchive::getEntryCount ("Negative"), 0);
}

TEST_F (ResourceArchiveTest, MissingArchiveIsEmptyAndLoadedOnceItAppears)
{
    const auto file = folder.get().getChildFile ("later.bin");
    ResourceArchive::setArchiveFile (file);
    EXPECT_EQ (ResourceArchive::getEntryCount ("Grains"), 0);
    EXPECT_TRUE (ResourceArchive::getEntryNames ("Grains", true).isEmpty());
    EXPECT_EQ (ResourceArchive::loadGrayImage ("Grains", "g"), nullptr);

    ResourceArchiveWriter writer (1);
    writer.addEntry ("Grains", "g", blockOf ({ 5 }));
    // Written directly, because write() would call setArchiveFile again. The lookup below must
    // find the file although the earlier ones came back empty.
    ASSERT_TRUE (writer.writeToFile (file));
    EXPECT_EQ (ResourceArchive::getEntryCount ("Grains"), 1);
}

TEST_F (ResourceArchiveTest, FirstLookupsFromSeveralThreadsAgree)
{
    ResourceArchiveWriter writer (1);
    for (int i = 0; i < 20; ++i)
        writer.addEntry ("Grains", "Grain-" + juce::String (i), blockOf ({ (uint8_t) i }));
    // No lookup is made before the threads start, so theirs are the first on this archive.
    write (writer);

    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&failures, t]
        {
            for (int i = 0; i < 20; ++i)
            {
                // The threads start at entries 0, 5, 10 and 15, and each still covers all twenty.
                const int index = (i + t * 5) % 20;
                std::unique_ptr<uint8_t[]> bytes;
                int size = 0;
                // The order of the conditions matters: bytes[0] is touched only after a successful
                // read of size 1. Entry n holds the byte n, so a mix-up between threads would
                // show.
                if (ResourceArchive::getEntryCount ("Grains") != 20
                    || ! ResourceArchive::readEntry ("Grains", "Grain-" + juce::String (index), bytes, size)
                    || size != 1 || bytes[0] != index)
                    ++failures;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ (failures.load(), 0);
}

TEST (BuiltResourceArchive, HoldsTheGrainTexturesAndTheirThumbnails)
{
    // An empty file brings back the default archive, whatever an earlier test had set.
    ResourceArchive::setArchiveFile ({});
    const auto file = ResourceArchive::getArchiveFile();
    EXPECT_EQ (file, juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("MurovelBW.bin"));
    ASSERT_TRUE (file.existsAsFile()) << "the build puts MurovelBW.bin beside the programs";

    const auto grains = ResourceArchive::getEntryNames ("Murovel_Grains", false);
    EXPECT_GE (grains.size(), 10);
    EXPECT_EQ (ResourceArchive::getEntryCount ("Murovel_Grains"), grains.size());
    // Names and order must agree, since the loop below fetches each thumbnail by its grain's name.
    EXPECT_EQ (ResourceArchive::getEntryNames ("Murovel_Thumbnail_Grains", false), grains);
    for (int i = 0; i < grains.size(); ++i)
    {
        SCOPED_TRACE (grains[i]);
        EXPECT_EQ (grains[i], juce::String::formatted ("Grain-%02d", i + 1));
        const auto thumbnail = ResourceArchive::loadImage ("Murovel_Thumbnail_Grains", grains[i]);
        EXPECT_EQ (thumbnail.getWidth(), 130);
        EXPECT_EQ (thumbnail.getHeight(), 130);
    }

    // Decoding a texture takes a while, so the finest, a middle and the coarsest stand for all.
    for (int i : { 0, grains.size() / 2, grains.size() - 1 })
    {
        SCOPED_TRACE (grains[i]);
        const AlphaPtr grain (ResourceArchive::loadGrayImage ("Murovel_Grains", grains[i]));
        ASSERT_NE (grain, nullptr);
        EXPECT_GE (grain->getWidth(), 512);
        EXPECT_EQ (grain->getWidth(), grain->getHeight());

        // Neutral on average, with real grain around it.
        double sum = 0.0, squares = 0.0;
        const size_t count = grain->getByteCount();
        for (size_t p = 0; p < count; ++p)
        {
            sum += grain->getPixels()[p];
            squares += (double) grain->getPixels()[p] * grain->getPixels()[p];
        }
        const double mean = sum / (double) count;
        EXPECT_NEAR (mean, 127.0, 1.5);
        // Standard deviation, as the root of the mean square minus the squared mean. A flat
        // picture of value 127 would pass the mean check but has a deviation of 0.
        EXPECT_GT (std::sqrt (squares / (double) count - mean * mean), 8.0);
    }
}
} // namespace
