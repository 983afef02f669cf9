/*
 * Opens the preference panel in the program's window, works its controls by calling their handlers
 * directly and checks the effect in three places: the panel, the main component and the settings
 * file read afresh from disk. The fixture's open() shows the panel and waits until its animation
 * ends. Closing goes through the main component and takes time too, so a test waits for the panel
 * to be gone before it opens another.
 */
#include "app/MurovelBWAppComponent.h"
#include "app/SxPreferenceComponent.h"
#include "app/TovaMainWindow.h"
#include "platform/SettingsFile.h"
#include "uikit/SxCheckbox.h"
#include "uikit/SxLabelColorPicker.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using apptest::pumpUntil;

struct PreferencesFixture : apptest::WindowFixture
{
    /** The settings as a fresh reader of the file on the disk sees them. */
    std::unique_ptr<juce::PropertiesFile> settingsOnDisk()
    {
        // The new object parses the file itself, so a value the program merely holds in memory
        // would not show up. The cast to a reference throws if the component uses another kind of
        // settings.
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return std::make_unique<juce::PropertiesFile> (dynamic_cast<platform::SettingsFile&> (*component->getUserSettings()).getFile(), options);
    }

    SxPreferenceComponent& open()
    {
        component->showPreferences();
        auto* panel = component->getPreferencePanel();
        EXPECT_NE (panel, nullptr);
        // The panel slides in, so its bounds are final when the animation is over.
        pumpUntil ([&] { return ! component->getGeneralAnimator().isAnimating (panel); });
        return *panel;
    }

    /** A click on a check box: it toggles itself and reports. */
    static void click (SxCheckbox& box) { box.buttonClicked (nullptr); }
};
} // namespace

TEST_F (PreferencesFixture, PanelSlidesDownModalAndEveryChangeIsSavedAtOnce)
{
    loadPhoto();
    // Switches the controls on first, so the later check that they are off shows the work of the
    // panel.
    component->enableControls();
    auto& panel = open();
    EXPECT_EQ (panel.getName(), "preferenceDialog");
    // Centred across the window, 275 from the left at a width of 1000. The top 26 pixels lie above
    // the window's edge, which leaves 209 of the 235 visible.
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> ((component->getWidth() - 450) / 2, -26, 450, 235));
    EXPECT_TRUE (panel.isCurrentlyModal());
    EXPECT_FALSE (component->areControlsEnabled());

    // Defaults: the photo's folder, tooltips on, a transparent white background.
    EXPECT_TRUE (panel.getUseImageLocationBox()->isChecked());
    EXPECT_FALSE (panel.getUseSaveLocationBox()->isChecked());
    EXPECT_TRUE (panel.getTooltipsBox()->isChecked());
    // The arguments are alpha, red, green, blue, so this white has alpha 0.
    EXPECT_EQ (panel.getBackgroundColour(), argb::pack (0, 255, 255, 255));

    click (*panel.getUseSaveLocationBox());
    EXPECT_FALSE (panel.getUseImageLocationBox()->isChecked());
    EXPECT_FALSE (component->isUsingImageLocation());
    // The default passed in is the opposite of the expected value, here and in the other boolean
    // checks, so a missing key fails the test instead of passing by luck.
    EXPECT_FALSE (settingsOnDisk()->getBoolValue ("useImageLocation", true));

    click (*panel.getUseImageLocationBox());
    EXPECT_TRUE (settingsOnDisk()->getBoolValue ("useImageLocation", false));
    // Clicking the checked box again unchecks both and keeps the photo's folder.
    click (*panel.getUseImageLocationBox());
    EXPECT_FALSE (panel.getUseImageLocationBox()->isChecked());
    EXPECT_FALSE (panel.getUseSaveLocationBox()->isChecked());
    EXPECT_TRUE (component->isUsingImageLocation());

    click (*panel.getTooltipsBox());
    // Turning tooltips off removes the tooltip window altogether instead of hiding it.
    EXPECT_EQ (component->getTooltipWindow(), nullptr);
    EXPECT_FALSE (settingsOnDisk()->getBoolValue ("showToolTips", true));
    click (*panel.getTooltipsBox());
    EXPECT_NE (component->getTooltipWindow(), nullptr);
    EXPECT_TRUE (settingsOnDisk()->getBoolValue ("showToolTips", false));

    // Reports a colour as the chip's own picker would. It is stored as four separate numbers,
    // which are read back one by one.
    panel.getBackgroundChip()->colorPickerChanged (panel.getBackgroundChip()->getPicker(), argb::pack (128, 10, 20, 30));
    auto disk = settingsOnDisk();
    EXPECT_EQ (disk->getIntValue ("backgroundColor.red"), 10);
    EXPECT_EQ (disk->getIntValue ("backgroundColor.green"), 20);
    EXPECT_EQ (disk->getIntValue ("backgroundColor.blue"), 30);
    EXPECT_EQ (disk->getIntValue ("backgroundColor.alpha"), 128);

    // A second opening while one is shown makes no second panel.
    component->showPreferences();
    int panels = 0;
    // Counts by name, because the component's pointer would not reveal a second panel among its
    // children.
    for (auto* child : component->getChildren())
        panels += child->getName() == "preferenceDialog" ? 1 : 0;
    EXPECT_EQ (panels, 1);

    // A new panel reads what was saved.
    juce::Component done ("savePreferenceDoneButton");
    component->controlChanged (&done);
    component->controlChanged (&done); // twice quickly closes once
    // The panel is destroyed here, so the reference from the first opening must not be used any
    // more.
    ASSERT_TRUE (pumpUntil ([&] { return component->getPreferencePanel() == nullptr; }));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (component->areControlsEnabled());

    auto& again = open();
    EXPECT_EQ (again.getBackgroundColour(), argb::pack (128, 10, 20, 30));
    // The first panel was closed with both boxes clear. What was saved is the photo's folder, so
    // the new panel shows that box checked.
    EXPECT_FALSE (again.getUseSaveLocationBox()->isChecked());
    EXPECT_TRUE (again.getUseImageLocationBox()->isChecked());
    component->controlChanged (&done);
    ASSERT_TRUE (pumpUntil ([&] { return component->getPreferencePanel() == nullptr; }));
}

// Rebuilding must restore what is missing without clearing the folder, or presets made by the user
// would be lost.
TEST_F (PreferencesFixture, RebuildPutsBackTheBuiltInPresetsAndKeepsTheUsersOwn)
{
    auto& panel = open();
    const auto root = component->getApplicationSupportFolder();
    const auto builtIn = root.findChildFiles (juce::File::findFiles, true, "*.pre");
    // The test needs a preset to delete; an empty result would leave no usable file below.
    ASSERT_FALSE (builtIn.isEmpty());
    const auto removed = builtIn.getFirst();
    ASSERT_TRUE (removed.deleteFile());
    const auto own = removed.getSiblingFile ("Mine.pre");
    // The user's preset sits beside the deleted one, in the folder being rebuilt. Its text is
    // compared later, so overwriting it would be noticed as well as deleting it.
    ASSERT_TRUE (own.replaceWithText ("mine"));

    // The handler does its work before it returns, so the files can be checked straight away.
    panel.buttonClicked (panel.getRebuildButton());
    EXPECT_TRUE (removed.existsAsFile());
    EXPECT_EQ (own.loadFileAsString(), "mine");
    juce::Component done ("cancelPreferenceButton");
    component->controlChanged (&done);
    ASSERT_TRUE (pumpUntil ([&] { return component->getPreferencePanel() == nullptr; }));
}
