/*
 * Pins the byte format that photosSidecar writes and the rules by which it reads: a four-byte tag,
 * a little-endian pair count, then keys and values as zero-terminated UTF-8. One test writes a
 * real file, checks its raw bytes and reads it back; another feeds hand-built streams to the
 * reader; the last checks what the writer may replace on disk. SxPropertySet carries the pairs in
 * both directions, so comparing its contents shows what survived.
 */
#include "files/PhotosSidecar.h"
#include "foundation/SxPropertySet.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// The count is passed apart from the parts, so a case can claim more or fewer pairs than follow.
// Each part keeps its terminator, so an empty string still takes one zero byte: { "a", "1" } gives
// 4 + 4 + 2 + 2 = 12 bytes.
juce::MemoryBlock bytesOf (std::initializer_list<const char*> parts, int count)
{
    juce::MemoryOutputStream out;
    out.write ("VER2", 4);
    out.writeInt (count);
    for (const char* part : parts)
        out.write (part, std::strlen (part) + 1);
    return out.getMemoryBlock();
}
} // namespace

TEST (PhotosSidecar, WrittenFileIsTagCountAndPairsAndReadsBack)
{
    testsupport::TemporaryFolder folder;
    // Neither parent folder exists yet, so the write has to create both.
    const auto file = folder.get().getChildFile ("deep/er/x.photosData");

    SxPropertySet settings;
    settings.setValue ("Contrast", "0.25");
    settings.setValue (juce::String::fromUTF8 ("T\xc3\xb6n"), "rot");
    ASSERT_TRUE (photosSidecar::write (file, settings).wasOk());

    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    const auto* b = static_cast<const uint8_t*> (written.getData());
    ASSERT_GE (written.getSize(), 8u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) b, 4), "VER2");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (b + 4), 2u);
    // 8 bytes, then for each pair the UTF-8 lengths of key and value plus two terminators.
    EXPECT_EQ (written.getSize(), 8u + (8 + 4 + 2) + (4 + 3 + 2));

    SxPropertySet back;
    ASSERT_TRUE (photosSidecar::read (file, back));
    EXPECT_EQ (back.getAllProperties(), settings.getAllProperties());
}

TEST (PhotosSidecar, ReaderSkipsEmptyKeysStopsAtTheEndAndRefusesOtherFiles)
{
    const struct
    {
        juce::MemoryBlock bytes;
        bool accepted;
        // The pairs kept, joined in the set's order. In the first case the value "lost" must be
        // consumed along with its empty key, or it would become the next key and "b" its value.
        const char* pairs;
    } cases[] = {
        { bytesOf ({ "a", "1", "", "lost", "b", "2" }, 3), true, "a=1;b=2" },
        { bytesOf ({ "a", "1" }, 40), true, "a=1" },          // count larger than the pairs
        { bytesOf ({ "a", "1" }, -5), true, "" },             // negative count
        { bytesOf ({ "a" }, 1), true, "a=" },                 // value cut off by the end
        { juce::MemoryBlock ("VER2", 4), true, "" },
        { juce::MemoryBlock ("VER3\0\0\0\0", 8), false, "" },
        { juce::MemoryBlock ("VE", 2), false, "" },
        { juce::MemoryBlock(), false, "" },
    };

    for (const auto& c : cases)
    {
        juce::MemoryInputStream stream (c.bytes, false);
        SxPropertySet set;
        // The tag decides acceptance: a wrong count or a missing one still reads as success, with
        // whatever pairs could be found.
        EXPECT_EQ (photosSidecar::read (stream, set).wasOk(), c.accepted) << c.pairs;
        juce::StringArray pairs;
        for (int i = 0; i < set.getAllProperties().size(); ++i)
            pairs.add (set.getAllProperties().getAllKeys()[i] + "=" + set.getAllProperties().getAllValues()[i]);
        EXPECT_EQ (pairs.joinIntoString (";"), c.pairs);
    }
}

TEST (PhotosSidecar, OnlyARegularFileIsReplaced)
{
    testsupport::TemporaryFolder folder;
    SxPropertySet settings;
    settings.setValue ("k", "v");

    const auto dir = folder.get().getChildFile ("a.photosData");
    ASSERT_TRUE (dir.getChildFile ("inside.txt").create());
    EXPECT_TRUE (photosSidecar::write (dir, settings).failed());
    EXPECT_TRUE (dir.getChildFile ("inside.txt").existsAsFile());

    const auto target = folder.get().getChildFile ("target.txt");
    ASSERT_TRUE (target.replaceWithText ("keep"));
    const auto link = folder.get().getChildFile ("b.photosData");
    ASSERT_EQ (symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    EXPECT_TRUE (photosSidecar::write (link, settings).failed());
    EXPECT_EQ (target.loadFileAsString(), "keep");
    // Both checks are needed: writing through the link would change the target, while renaming a
    // new file over the link would spare the target but lose the link.
    EXPECT_TRUE (link.isSymbolicLink());

    const auto existing = folder.get().getChildFile ("c.photosData");
    // This text has no valid tag, so the read below succeeds only if the write replaced its
    // beginning.
    ASSERT_TRUE (existing.replaceWithText ("old old old old old old"));
    ASSERT_TRUE (photosSidecar::write (existing, settings).wasOk());
    SxPropertySet back;
    ASSERT_TRUE (photosSidecar::read (existing, back));
    EXPECT_EQ (back.getValue ("k"), "v");
}
