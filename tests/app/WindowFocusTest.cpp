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
using apptest::pumpUntil;

struct WindowFocus : apptest::WindowFixture
{
    void SetUp() override
    {
        WindowFixture::SetUp();
        if (! keyboard.available())
            GTEST_SKIP() << "no X test extension";
        loadPhoto(); // idle after it: no fit after loading left to come
        component->enableControls();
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
        document->setScale (document->getScale() * 0.75f);
        keyboard.press ('1', { keyboard.control });
        return pumpUntil ([document] { return ! document->isZoomAnimating() && std::abs (document->getScale() - 1.0f) < 1e-4f; });
    }

    /** The window has the X input focus back and nothing in hand. */
    bool focusIsBack()
    {
        return pumpUntil ([this] { return window->getPeer()->isFocused() && component->isIdle(); });
    }

    /** The panel of that type, opened by the key with Ctrl, closed by a click on its Cancel
        button; the window then has the focus back. */
    template <typename Panel>
    void openAndCancel (unsigned long key)
    {
        keyboard.press (key, { keyboard.control });
        auto* panel = apptest::shownOnDesktop<Panel>();
        ASSERT_NE (panel, nullptr);
        auto* cancel = apptest::textButtonNamed (*panel, "Cancel");
        ASSERT_NE (cancel, nullptr);
        apptest::clickCentreOf (*cancel);
        ASSERT_TRUE (focusIsBack());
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
    ASSERT_TRUE (pumpUntil ([] {
        auto* menu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        return menu != nullptr && menu->isShowing();
    }));
    keyboard.press (keyboard.escape);
    ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    ASSERT_TRUE (focusIsBack());

    EXPECT_TRUE (actualSizeByKey()) << "after the File menu";
}

TEST_F (WindowFocus, TheAreaADialogCoveredShowsTheWindowAgainOnceItCloses)
{
    testsupport::XScreen screen;
    if (! screen.available())
        GTEST_SKIP() << "no X display to read";

    // Pixels of a grab that match another grab's, pixel for pixel.
    auto samePixels = [] (const juce::Image& a, const juce::Image& b)
    {
        int same = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                same += a.getPixelAt (x, y) == b.getPixelAt (x, y) ? 1 : 0;
        return same;
    };

    const auto windowArea = window->getScreenBounds();
    const auto windowBefore = screen.grab (windowArea);
    ASSERT_TRUE (windowBefore.isValid());

    keyboard.press ('s', { keyboard.control });
    auto* panel = apptest::shownOnDesktop<ImageSavePanel>();
    ASSERT_NE (panel, nullptr);
    const auto area = panel->getScreenBounds();
    const int half = area.getWidth() * area.getHeight() / 2;
    const auto before = windowBefore.getClippedImage (area.translated (-windowArea.getX(), -windowArea.getY()));

    // Read once the panel's own pixels are on the screen over the window's.
    juce::Image covered;
    ASSERT_TRUE (pumpUntil ([&] {
        covered = screen.grab (area);
        return covered.isValid() && samePixels (covered, before) < half;
    })) << "the panel shows";

    // The pointer stays where it is, so no hover repaints the window by chance.
    apptest::clickCentreOf (*apptest::textButtonNamed (*panel, "Cancel"));
    ASSERT_TRUE (apptest::waitUntilIdle (*component));
    EXPECT_TRUE (pumpUntil ([&] { return samePixels (screen.grab (area), covered) < half; }))
        << "the dialog's pixels stay on the window";
}
