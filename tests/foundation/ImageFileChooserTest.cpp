/*
 * Follows a confirmed folder into the stored settings and back out as the next start folder, with
 * the user's home folder as the answer when nothing usable is stored.
 */
#include "foundation/ImageFileChooser.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST (ImageFileChooser, ConfirmedFolderIsWhereTheNextPanelOpens)
{
    testsupport::TemporaryFolder support;
    const auto photos = support.get().getChildFile ("My Photos");
    ASSERT_TRUE (photos.createDirectory());

    platform::UserDefaults defaults (support.get());
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_EQ (imageFileChooser::startFolder (defaults), home);

    imageFileChooser::rememberFolder (defaults, photos);
    // A second settings object on the same support folder, opened while the first still lives, has
    // to find the value already stored.
    const platform::UserDefaults reopened (support.get());
    EXPECT_EQ (reopened.getString ("LastDirectory"), juce::URL (photos).toString (false));
    EXPECT_TRUE (reopened.getString ("LastDirectory").startsWith ("file://"));
    EXPECT_EQ (imageFileChooser::startFolder (reopened), photos);

    ASSERT_TRUE (photos.deleteRecursively());
    EXPECT_EQ (imageFileChooser::startFolder (reopened), home) << "a folder that is gone falls back home";

    EXPECT_EQ (imageFileChooser::fileTypes(),
               juce::StringArray ({ "NEF", "CR2", "jpeg", "jpg", "png", "tiff", "tif", "psd" }));
}
