/*
 * Checks that a file is either replaced whole or left as it was. Each test works in its own
 * temporary folder and, apart from the one for exact bytes, ends by listing that folder, so a
 * leftover working file shows up as an extra name.
 */
#include "foundation/AtomicFileWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// Folders are listed too, and sorting removes the dependence on the order in which the file system
// returns entries.
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}

TEST (AtomicFileWriter, ReplacesContentKeepingPermissionsAndLeavesNoTemporary)
{
    testsupport::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("settings.xml");
    ASSERT_TRUE (file.replaceWithText ("old"));
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0640), 0);

    ASSERT_TRUE (AtomicFileWriter::writeText (file, "new content").wasOk());

    EXPECT_EQ (file.loadFileAsString(), "new content");
    struct stat info {};
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file-type bits that st_mode also carries and leaves the permission bits.
    EXPECT_EQ (info.st_mode & 07777, 0640u);
    EXPECT_EQ (namesIn (folder.get()), juce::StringArray ("settings.xml"));
}

TEST (AtomicFileWriter, FailedOrAbandonedWriteKeepsTheOldFile)
{
    testsupport::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("photo.png");
    ASSERT_TRUE (file.replaceWithText ("old"));

    // Returning false after some output reports a failure midway, when part of the new content has
    // already been written.
    const auto failed = AtomicFileWriter::write (file, [] (juce::OutputStream& out) {
        out.writeText ("partial", false, false, nullptr);
        return false;
    });
    EXPECT_TRUE (failed.failed());
    EXPECT_TRUE (failed.getErrorMessage().contains ("photo.png"));

    {
        // The block ends the writer's life without a commit, so its destructor has run before the
        // folder is listed.
        AtomicFileWriter abandoned (file);
        ASSERT_NE (abandoned.getStream(), nullptr);
        abandoned.getStream()->writeText ("never committed", false, false, nullptr);
    }

    EXPECT_EQ (file.loadFileAsString(), "old");
    EXPECT_EQ (namesIn (folder.get()), juce::StringArray ("photo.png"));
}

TEST (AtomicFileWriter, RefusesFolderTargetsAndMissingFolders)
{
    testsupport::TemporaryFolder folder;
    // An empty folder can be deleted without an error, so a writer that removed its target first
    // would replace it unnoticed.
    const auto emptyFolder = folder.get().getChildFile ("out.png");
    ASSERT_TRUE (emptyFolder.createDirectory().wasOk());

    const auto atFolder = AtomicFileWriter::writeText (emptyFolder, "x");
    EXPECT_TRUE (atFolder.failed());
    EXPECT_TRUE (atFolder.getErrorMessage().contains ("folder"));
    EXPECT_TRUE (emptyFolder.isDirectory());

    const auto missing = AtomicFileWriter::writeText (folder.get().getChildFile ("no/such/file.txt"), "x");
    EXPECT_TRUE (missing.failed());

    // Also shows that the missing parent folder was not created on the way.
    EXPECT_EQ (namesIn (folder.get()), juce::StringArray ("out.png"));
}

TEST (AtomicFileWriter, NewFileGetsTheBytesExactly)
{
    testsupport::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("archive.bin");
    // Zeros at both ends and bytes that are not valid UTF-8 would expose handling as text.
    const uint8_t bytes[] = { 0, 1, 0xff, 0x80, 0 };

    ASSERT_TRUE (AtomicFileWriter::writeBytes (file, bytes, sizeof (bytes)).wasOk());
    EXPECT_EQ (testsupport::bytesOf (file), std::vector<uint8_t> (std::begin (bytes), std::end (bytes)));
}
} // namespace
