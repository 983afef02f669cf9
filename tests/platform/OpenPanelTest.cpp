/*
 * Checks that file types match whatever their case, and that a stored setting survives from one
 * UserDefaults instance to the next through its file.
 */
#include "platform/OpenPanel.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST (OpenPanel, FileTypesMatchIgnoringCase)
{
    const juce::StringArray types { "NEF", "jpg", "tiff" };
    // Each type yields a lower-case and an upper-case pattern, however it was spelled.
    EXPECT_EQ (platform::OpenPanel::wildcardsFor (types), "*.nef;*.NEF;*.jpg;*.JPG;*.tiff;*.TIFF");

    // A mixed spelling such as "Jpg" is in neither pattern but is still allowed here. Only the
    // last extension counts, and it must match whole: "tif" is not "tiff".
    const struct
    {
        const char* name;
        bool allowed;
    } cases[] = {
        { "/photos/a.NEF", true },  { "/photos/a.nef", true },   { "/photos/a.Jpg", true },
        { "/photos/a.tiff", true }, { "/photos/a.tif", false },  { "/photos/jpg", false },
        { "/photos/a.jpg.txt", false }, { "/photos/a.", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (platform::OpenPanel::hasAllowedType (juce::File (c.name), types), c.allowed) << c.name;
}

TEST (UserDefaults, KeepsValuesInItsFileAcrossInstances)
{
    testsupport::TemporaryFolder folder;
    {
        platform::UserDefaults defaults (folder.get());
        // A key that was never set reads as an empty string.
        EXPECT_EQ (defaults.getString ("LastDirectory"), "");
        defaults.setString ("LastDirectory", "file:///home/someone/Pictures");
        EXPECT_TRUE (defaults.synchronise());
    }
    EXPECT_TRUE (folder.get().getChildFile (platform::UserDefaults::fileName).existsAsFile());
    const platform::UserDefaults again (folder.get());
    EXPECT_EQ (again.getString ("LastDirectory"), "file:///home/someone/Pictures");
}
