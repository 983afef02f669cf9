// How the window's controls look in their states: dimmed while disabled, ticked while
// checked, and inside the bar they belong to.

#include "app/MurovelBWAppComponent.h"
#include "app/PresetManager.h"
#include "app/SxPreferenceComponent.h"
#include "app/TovaMainWindow.h"
#include "uikit/SxCheckbox.h"
#include "AppTestSupport.h"
#include "support/ComponentSearch.h"

#include <gtest/gtest.h>

namespace
{
using apptest::waitUntilIdle;
using apptest::pumpUntil;

/** The brightest pixel of a component as the window shows it. */
float brightestIn (juce::Component& window, juce::Component& c)
{
    // Taken from the window rather than from c, because a snapshot of c alone leaves out its own
    // alpha as well as anything painted behind or over it by other components.
    const auto shot = window.createComponentSnapshot (window.getLocalArea (&c, c.getLocalBounds()));
    // A black or empty area gives 0, so a control that shows nothing here reads as dark.
    float most = 0.0f;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            most = std::max (most, shot.getPixelAt (x, y).getBrightness());
    return most;
}

/** How many pixels of a check box's square differ clearly from its fill (the pixel inside its
    left edge, half-way down). */
int marksInside (SxCheckbox& checkbox)
{
    auto& button = *checkbox.getImageButton();
    // Only the leftmost square of the button, as wide as the button is high, is looked at. For a
    // height of 20 the fill is read at (4, 10) and the count below runs from 5 to 14 in both
    // directions, at most 100 pixels, which keeps an outline along the edges out of it.
    const auto shot = button.createComponentSnapshot (button.getLocalBounds().withWidth (button.getHeight()));
    const auto fill = shot.getPixelAt (shot.getWidth() / 5, shot.getHeight() / 2);
    int marks = 0;
    for (int y = shot.getHeight() / 4; y < shot.getHeight() * 3 / 4; ++y)
        for (int x = shot.getWidth() / 4; x < shot.getWidth() * 3 / 4; ++x)
            if (std::abs (shot.getPixelAt (x, y).getBrightness() - fill.getBrightness()) > 0.3f)
                ++marks;
    return marks;
}

using WindowLook = apptest::WindowFixture;
} // namespace

TEST_F (WindowLook, TopBarButtonsAreDimmedWhileDisabledAndBrightOnceAPhotoIsOpen)
{
    ASSERT_TRUE (waitUntilIdle (*component));
    auto* open = component->findControl ("getPhotoButton");
    ASSERT_NE (open, nullptr);
    ASSERT_TRUE (open->isEnabled());
    const float enabled = brightestIn (*window, *open);
    EXPECT_GT (enabled, 0.8f);

    for (auto* name : { "cropButton", "undoButton", "zoomInButton", "savePhotoButton" })
    {
        auto* button = component->findControl (name);
        ASSERT_NE (button, nullptr) << name;
        ASSERT_FALSE (button->isEnabled()) << name;
        // The limit follows the brightness measured above: with the open button at 0.8 a disabled
        // one must stay below 0.48, with 1.0 below 0.6.
        EXPECT_LT (brightestIn (*window, *button), enabled * 0.6f) << name << " is drawn dimmed";
    }

    loadPhoto();
    component->enableControls();
    ASSERT_TRUE (waitUntilIdle (*component));
    // undoButton is left out here, so nothing is claimed about its state once a photo is open.
    for (auto* name : { "cropButton", "zoomInButton", "savePhotoButton" })
    {
        auto* button = component->findControl (name);
        ASSERT_TRUE (button->isEnabled()) << name;
        EXPECT_NEAR (brightestIn (*window, *button), enabled, 0.05f) << name << " is drawn bright";
    }
}

TEST_F (WindowLook, ACheckedBoxShowsATickAndAnUncheckedOneNone)
{
    loadPhoto();
    component->enableControls();
    component->showPreferences();
    auto* panel = component->getPreferencePanel();
    ASSERT_NE (panel, nullptr);
    // Lets the panel come to rest before its box is drawn and clicked.
    pumpUntil ([&] { return ! component->getGeneralAnimator().isAnimating (panel); });

    auto& box = *panel->getTooltipsBox();
    // The rest depends on this box starting out checked, since the one click below has to uncheck
    // it.
    ASSERT_TRUE (box.isChecked());
    EXPECT_GT (marksInside (box), 20) << "a tick";

    // A click on the box unchecks it; the tick goes.
    apptest::sendMouse (*box.getImageButton(), { 5, box.getHeight() / 2 }, false);
    apptest::sendMouse (*box.getImageButton(), { 5, box.getHeight() / 2 }, true);
    apptest::sendMouse (*box.getImageButton(), { 5, box.getHeight() / 2 }, false);
    ASSERT_FALSE (box.isChecked());
    EXPECT_EQ (marksInside (box), 0);
}

TEST_F (WindowLook, PresetDiscsStayInsideTheStripsTabBar)
{
    loadPhoto();
    auto* strip = component->getPresetManager();
    ASSERT_NE (strip, nullptr);
    for (auto* name : { "addPresetButton", "removePresetButton" })
    {
        auto* disc = testsupport::findDescendantNamed (*strip, name);
        ASSERT_NE (disc, nullptr) << name;
        const auto drawn = disc->createComponentSnapshot (disc->getLocalBounds());
        // Both start at the wrong end, so the first drawn pixel sets them both, and a bottom still
        // at -1 means that nothing was drawn.
        int top = drawn.getHeight(), bottom = -1;
        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
                if (drawn.getPixelAt (x, y).getAlpha() > 0)
                {
                    top = std::min (top, y);
                    bottom = std::max (bottom, y);
                }
        ASSERT_GE (bottom, 0) << name << " draws a disc";
        // The rows found are relative to the disc; adding its y gives them in its parent's
        // coordinates.
        EXPECT_GE (disc->getY() + top, 0) << name;
        // bottom is the last drawn row itself, hence the - 1: a disc at y 4 whose last row is 20
        // needs a tab row at least 25 high.
        EXPECT_LE (disc->getY() + bottom, PresetManager::tabRowHeight - 1) << name;
    }
}
