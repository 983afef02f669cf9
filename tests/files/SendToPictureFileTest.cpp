/*
 * Checks how the destination folder is made and how picture names are picked so that existing
 * files are kept. One test does both in sequence, since the names are tried inside the folder it
 * has just made.
 */
#include "files/SendToPictureFile.h"
#include "support/FileResultAssertions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST (SendTo, PictureNamesNeverOverwrite)
{
    testsupport::TemporaryFolder root;
    juce::File folder;
    ASSERT_TRUE (testsupport::succeeded (sendToPictureFile::folder (root.get().getChildFile ("Pictures"), "Tovanel", folder)));
    ASSERT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder, root.get().getChildFile ("Pictures/Tovanel"));

    // The order matters: each name found is created, so the next equal base must move on to (1),
    // then (2). The empty base and .. both fall back to Picture, and the slash is dropped.
    const struct { const char* base; const char* expected; } cases[] = {
        { "IMG_4711", "IMG_4711.png" }, { "IMG_4711", "IMG_4711(1).png" }, { "IMG_4711", "IMG_4711(2).png" },
        { "", "Picture.png" }, { "..", "Picture(1).png" }, { "a/b", "ab.png" },
    };
    for (const auto& c : cases)
    {
        const auto file = sendToPictureFile::firstFree (folder, c.base);
        EXPECT_EQ (file.getFileName(), c.expected);
        EXPECT_EQ (file.getParentDirectory(), folder);
        ASSERT_TRUE (file.create());
    }

    // A file where the folder should be: no folder.
    const auto blocked = root.get().getChildFile ("Blocked");
    ASSERT_TRUE (blocked.createDirectory());
    ASSERT_TRUE (blocked.getChildFile ("Tovanel").replaceWithText ("x"));
    EXPECT_TRUE (sendToPictureFile::folder (blocked, "Tovanel", folder).getMessage().contains ("could not be made"));
    // folder still held the earlier success, so the failure has to clear it.
    EXPECT_EQ (folder, juce::File());
}
