// After a dialog or a menu over the window closes, the window shows its own pixels again and
// the keyboard commands work at once, without a click in the picture first (the tests run
// without a window manager, where nothing else hands the focus back).

#include "app/MurovelBWAppComponent.h"
#include "app/TovaMainWindow.h"
#include "files/ImageSavePanel.h"
#include "files/PrintPanel.h"
#include "AppTestSupport.h"
#include "support/ComponentSearch.h"
#include "support/XKeyboard.h"
#include "support/XScreen.h"

#include <gtest/gtest.h>

namespace
{
using apptest::pump;
using apptest::pumpUntil;

struct WindowFocus : apptest::WindowFixture
{
    void SetUp() override
    {
        WindowFixture::SetUp();
        if (! keyboard.available())
            GTEST_SKIP() << "no X test extension";
        loadPhoto();
        component->enableControls();
        ASSERT_TRUE (pumpUntil ([&] { return ! component->isTimerRunning (GenericAppComponent::fitAfterLoadTimerId); }, 5000));
        window->toFront (true);
        keyboard.focus (*window->getPeer());
        component->getDocument()->grabKeyboardFocus();
        keyboard.press (keyboard.shift); // the first event after a focus change settles it
    }

    /** Ctrl+1 pressed once shows the picture at actual size, from a scale that is not. */
    bool actualSizeByKey()
    {
        auto* document = component->getDocument();
        document->fitToView (false);
        document->scale *= 0.75f;
        keyboard.press ('1', { keyboard.control });
        return pumpUntil ([document] { return ! document->isZoomAnimating() && std::abs (document->scale - 1.0f) < 1e-4f; }, 3000);
    }

    /** The panel of that type, opened by the key with Ctrl, closed by a click on its Cancel
        button; the window is then idle. */
    template <typename Panel>
    void openAndCancel (unsigned long key)
    {
        keyboard.press (key, { keyboard.control });
        auto* panel = apptest::shownOnDesktop<Panel>();
        ASSERT_NE (panel, nullptr);
        pump (200);
        auto* cancel = apptest::textButtonNamed (*panel, "Cancel");
        ASSERT_NE (cancel, nullptr);
        apptest::clickThroughItsWindow (*cancel);
        ASSERT_TRUE (apptest::waitUntilIdle (*component));
        pump (100);
    }

    testsupport::XKeyboard keyboard;
};
} // namespace

TEST_F (WindowFocus, KeyCommandsWorkRightAfterTheSaveOrPrintPanelCloses)
{
    ASSERT_TRUE (actualSizeByKey()) << "before any panel";

    openAndCancel<ImageSavePanel> ('s');
    EXPECT_TRUE (actualSizeByKey()) << "after the save panel";

    openAndCancel<PrintPanel> ('p');
    EXPECT_TRUE (actualSizeByKey()) << "after the print panel";
}

TEST_F (WindowFocus, KeyCommandsWorkRightAfterTheFileMenuCloses)
{
    auto* bar = window->getMenuBarComponent();
    ASSERT_NE (bar, nullptr);
    // The File menu opens with a click on its name and closes with Escape.
    apptest::sendMouse (*bar, { 20, bar->getHeight() / 2 }, false);
    apptest::sendMouse (*bar, { 20, bar->getHeight() / 2 }, true);
    apptest::sendMouse (*bar, { 20, bar->getHeight() / 2 }, false);
    ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }, 3000));
    pump (200);
    keyboard.press (keyboard.escape);
    ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 3000));
    ASSERT_TRUE (apptest::waitUntilIdle (*component));
    pump (100);

    EXPECT_TRUE (actualSizeByKey()) << "after the File menu";
}

TEST_F (WindowFocus, TheAreaADialogCoveredShowsTheWindowAgainOnceItCloses)
{
    testsupport::XScreen screen;
    if (! screen.available())
        GTEST_SKIP() << "no X display to read";

    keyboard.press ('s', { keyboard.control });
    auto* panel = apptest::shownOnDesktop<ImageSavePanel>();
    ASSERT_NE (panel, nullptr);
    pump (300);
    const auto area = panel->getScreenBounds();
    const auto covered = screen.grab (area);
    ASSERT_TRUE (covered.isValid());

    // The pointer stays where it is, so no hover repaints the window by chance.
    apptest::clickThroughItsWindow (*apptest::textButtonNamed (*panel, "Cancel"));
    ASSERT_TRUE (apptest::waitUntilIdle (*component));
    pump (300);

    const auto after = screen.grab (area);
    int same = 0;
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            same += after.getPixelAt (x, y) == covered.getPixelAt (x, y) ? 1 : 0;
    EXPECT_LT (same, after.getWidth() * after.getHeight() / 2) << "the dialog's pixels stay on the window";
}
