/*
 * Puts five file writers through the same two failures, a target path that runs through a file and
 * a full disk, and expects a failed result with a message each time. The writers come from a
 * table, and its atomic flag decides whether the old file must also survive the full disk. All of
 * them share one small mounted disk, which is emptied after each writer; where it cannot be
 * mounted the test is skipped.
 */
#include "files/FileResult.h"
#include "files/HostExchange.h"
#include "files/PhotosSidecar.h"
#include "files/PresetContainer.h"
#include "files/ProjectFile.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "support/FileResultAssertions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct Writer
{
    const char* name;
    // Hides the writers' differing arguments, so that the test has to supply only the target.
    std::function<FileResult (const juce::File&)> write;
    bool atomic; ///< written beside the target and renamed over it, so a failure keeps the old file
};

std::vector<Writer> writers()
{
    SxPropertySet settings;
    settings.setStringValue ("name", "A 01");
    const auto photo = std::make_shared<SxImageRgbaBytes> (40, 30);
    // The functions outlive this call, so they hold settings by value and share ownership of the
    // photo.
    return {
        { "preset", [settings] (const juce::File& f) { return presetContainer::write (f, settings, nullptr); }, true },
        { "project", [settings, photo] (const juce::File& f) { return projectFile::write (f, settings, *photo, 72.0f, 72.0f, photo.get()); }, true },
        { "sidecar", [settings] (const juce::File& f) { return photosSidecar::write (f, settings); }, true },
        { "host picture", [] (const juce::File& f) {
              return hostExchange::writeHostImageFile (f.getFullPathName(), "Murovel", "<plist/>", juce::MemoryBlock (8192, true));
          }, false },
        { "host done flag", [] (const juce::File& f) { return hostExchange::writeDoneFlag (f.getFullPathName()); }, false },
    };
}
} // namespace

TEST (FileWrites, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    testsupport::SmallDisk disk (256);
    if (! disk.isMounted())
        GTEST_SKIP() << "a small file system cannot be mounted here";

    for (const auto& writer : writers())
    {
        SCOPED_TRACE (writer.name);
        const auto target = disk.get().getChildFile ("target");

        // A folder path that runs through a file.
        const auto underAFile = target.getChildFile ("x");
        // target is a plain file here, so nothing can be created at target/x.
        ASSERT_TRUE (target.replaceWithText ("old"));
        const auto refused = writer.write (underAFile);
        EXPECT_TRUE (refused.failed());
        EXPECT_TRUE (refused.getMessage().isNotEmpty());
        EXPECT_EQ (target.loadFileAsString(), "old");
        ASSERT_TRUE (target.deleteFile());

        // A full disk. The host's files are written anew where the host's own file was removed.
        if (writer.atomic)
        {
            // Written while there is still room, to give the full-disk attempt an old file to
            // preserve.
            ASSERT_TRUE (testsupport::succeeded (writer.write (target)));
        }
        // Compared only for atomic writers; for the others the target does not exist at this
        // point.
        const auto before = testsupport::bytesOf (target);
        disk.fill();
        const auto full = writer.write (target);
        EXPECT_TRUE (full.failed());
        EXPECT_TRUE (full.getMessage().isNotEmpty());
        if (writer.atomic)
        {
            EXPECT_EQ (testsupport::bytesOf (target), before);
            // The target and what filling the disk added make two; a third entry would be left
            // over from the failed write.
            EXPECT_EQ (disk.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 2);
            EXPECT_EQ (disk.get().getNumberOfChildFiles (juce::File::findFiles, ".*"), 0) << "a temporary file stayed";
        }

        // Hidden files go too, and the space taken by filling the disk is free again for the next
        // writer.
        for (const auto& file : disk.get().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            file.deleteRecursively();
    }
}
