/*
 * Paints menu items, the menu bar and a bubble into small off-screen images and reads single
 * pixels back, so the look is checked without opening a window. One helper draws a popup item over
 * its background, the other reduces an image to its strongest grey level, and the first test
 * compares the two across item states. Bubble arrow size and shortcut wording come from static
 * functions and are checked against tables of inputs and results.
 */
#include "uikit/SxMainWindowLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
/** One popup menu item drawn over the popup background, as the open menu draws it. */
juce::Image drawItem (SxMainWindowLookAndFeel& look, bool active, bool highlighted, bool separator = false)
{
    juce::Image image (juce::Image::RGB, 200, 24, true);
    juce::Graphics g (image);
    // The background goes first because the item is drawn over it: pixels the item leaves alone
    // must show the popup's grey, not the image's initial black.
    look.drawPopupMenuBackground (g, 200, 24);
    look.drawPopupMenuItem (g, { 0, 0, 200, 24 }, separator, active, highlighted, false, false, "Save Photo...",
                            "Ctrl+S", nullptr, nullptr);
    return image;
}

/** The brightest grey level among the pixels (the text's strongest stroke). */
int brightest (const juce::Image& image)
{
    // Greys have equal channels, so green alone gives the level; 0 is returned for an image with
    // no pixels.
    int level = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            level = std::max (level, (int) image.getPixelAt (x, y).getGreen());
    return level;
}
} // namespace

TEST (SxMainWindowLookAndFeel, PopupItemsAndMenuBarInTheirGreys)
{
    SxMainWindowLookAndFeel look;

    const auto plain = drawItem (look, true, false);
    EXPECT_EQ (plain.getPixelAt (2, 2), juce::Colour (64, 64, 64)) << "the popup's background";
    EXPECT_GE (brightest (plain), 230) << "whitesmoke text";

    const auto highlighted = drawItem (look, true, true);
    EXPECT_EQ (highlighted.getPixelAt (2, 2), juce::Colour (94, 94, 94));
    EXPECT_EQ (highlighted.getPixelAt (197, 21), juce::Colour (94, 94, 94));

    // A disabled item is whitesmoke at 30 %: never brighter than 64 + 0.3 x (245 - 64).
    const auto disabled = drawItem (look, false, false);
    EXPECT_LE (brightest (disabled), 119);
    // The lower bound proves that the text is still drawn: 64 + 54.3 gives about 118 at full
    // stroke, while a missing text would leave 64.
    EXPECT_GE (brightest (disabled), 100);

    // A separator: a dark line at half height and a light one below, nothing else.
    const auto separator = drawItem (look, true, false, true);
    EXPECT_LT (separator.getPixelAt (100, 11).getGreen(), 64);
    EXPECT_GT (separator.getPixelAt (100, 13).getGreen(), 64);
    EXPECT_EQ (separator.getPixelAt (2, 12), juce::Colour (64, 64, 64));

    juce::MenuBarComponent bar;
    juce::Image barImage (juce::Image::RGB, 100, 20, true);
    {
        juce::Graphics g (barImage);
        look.drawMenuBarBackground (g, 100, 20, false, bar);
        g.reduceClipRegion (0, 0, 40, 20); // the bar draws each item in its own area
        look.drawMenuBarItem (g, 40, 20, 0, "File", true, false, true, bar);
    }
    EXPECT_EQ (barImage.getPixelAt (90, 10), juce::Colour (40, 40, 40));
    EXPECT_EQ (barImage.getPixelAt (1, 1), juce::Colour (64, 64, 64)) << "the item under the pointer";
}

TEST (SxMainWindowLookAndFeel, BubbleArrowBaseIsAFifthOfANarrowBody)
{
    // The results fit a fifth of the shorter side, capped at 15: 200 x 100 would give 20 and gets
    // 15, 60 x 100 gives 12, 100 x 40 gives 8.
    const struct { float w, h, base; } cases[] = { { 200, 100, 15 }, { 60, 100, 12 }, { 100, 40, 8 }, { 0, 0, 0 } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (SxMainWindowLookAndFeel::bubbleArrowBase ({ 0, 0, c.w, c.h }), c.base) << c.w << "x" << c.h;

    // Drawn: the body is grey 0.23 inside a white outline.
    struct PlainBubble : juce::BubbleComponent
    {
        // Both overrides exist only because the base class declares them pure virtual; the body
        // drawn below comes from the rectangle passed to drawBubble.
        void getContentSize (int& w, int& h) override { w = h = 10; }
        void paintContent (juce::Graphics&, int, int) override {}
    } bubble;
    SxMainWindowLookAndFeel look;
    juce::Image image (juce::Image::RGB, 120, 80, true);
    {
        juce::Graphics g (image);
        look.drawBubble (g, bubble, { 60.0f, 78.0f }, { 10.0f, 10.0f, 100.0f, 50.0f });
    }
    EXPECT_EQ (image.getPixelAt (60, 35), juce::Colour::greyLevel (0.23f));
    // The left edge of the body is at x 10, where smoothing may blend the white line, so only a
    // threshold is asked for; the body's own grey is about 59.
    EXPECT_GT (image.getPixelAt (10, 35).getGreen(), 150) << "the outline";
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colours::black) << "nothing outside";
}

TEST (SxMainWindowLookAndFeel, ShortcutsReadAsDesktopMenusWriteThem)
{
    // In the "ctrl + +" pair the key is itself a plus sign, so joining the parts must not swallow
    // it.
    const std::pair<const char*, const char*> cases[] = {
        { "ctrl + O", "Ctrl+O" },   { "ctrl + shift + S", "Ctrl+Shift+S" }, { "tab", "Tab" },
        { "ctrl + =", "Ctrl+=" },   { "ctrl + -", "Ctrl+-" },               { "ctrl + +", "Ctrl++" },
        { "ctrl + alt + shift + V", "Ctrl+Alt+Shift+V" }, { "", "" },
    };
    for (const auto& [framework, shown] : cases)
        EXPECT_EQ (SxMainWindowLookAndFeel::shortcutText (framework), shown) << framework;
}
