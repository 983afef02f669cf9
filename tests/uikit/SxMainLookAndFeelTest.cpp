/*
 * Checks when the kit's look and feel beeps and what it draws. The beep test sends clicks through
 * a KitTestHost to a component blocked by a modal panel, and counts alerts under framework and kit
 * modal states. The drawing tests render into an off-screen image with a known background and then
 * probe single pixels. Text positions are given as narrow ranges, because the first visible ink
 * depends on the glyph and its smoothing.
 */
#include "KitTestHost.h"

#include "uikit/SxComponent.h"
#include "uikit/SxMainLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
struct CountingLookAndFeel : public SxMainLookAndFeel
{
    // Counts without calling the base, so a test run stays silent.
    void soundAlert() override { ++beeps; }
    int beeps = 0;
};

juce::Image drawn (int w, int h, juce::Colour background, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    // An opaque fill lets untouched pixels compare equal to the background, and translucent
    // drawing blend with a known colour.
    g.fillAll (background);
    draw (g);
    return image;
}

/** The first column, from the left, in which any pixel differs from the background. */
int firstInkedColumn (const juce::Image& image, juce::Colour background)
{
    // Columns form the outer loop, so the first difference found is the leftmost one whatever its
    // row.
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y) != background)
                return x;

    // A blank image gives -1, which falls below the lower bounds tested later, so text that was
    // not drawn makes the test fail.
    return -1;
}
} // namespace

TEST (SxMainLookAndFeel, RefusedClicksBeepOnlyWhileTheMainComponentAllowsIt)
{
    KitTestHost host;
    CountingLookAndFeel look;
    host.setLookAndFeel (&look);

    juce::Component blocked;
    host.addAndMakeVisible (blocked);
    blocked.setBounds (0, 0, 100, 100);
    SxComponent panel;
    host.addAndMakeVisible (panel);
    panel.setBounds (200, 0, 100, 100);

    const auto clickOutside = [&]
    {
        host.press ({ 50, 50 });
        host.release ({ 50, 50 });
        // The beep may follow from queued messages, so the queue is drained before the count is
        // read. A failed ASSERT leaves this lambda but not the test around it.
        ASSERT_TRUE (KitTestHost::waitUntilIdle());
    };

    // A framework modal state with the flag still set beeps as the framework intends.
    panel.enterModalState (false);
    clickOutside();
    EXPECT_EQ (look.beeps, 1);
    panel.exitModalState (0);

    // Entering through the host with false clears its beep flag, so the count stays at 1. Leaving
    // through the host sets the flag again.
    host.enterModalComponent (&panel, false);
    clickOutside();
    EXPECT_EQ (look.beeps, 1) << "a kit panel entered without a beep blocks silently";

    host.exitModalComponent (&panel);
    EXPECT_TRUE (host.getBeepOnRefusedClick());
    panel.enterModalState (false);
    clickOutside();
    EXPECT_EQ (look.beeps, 2) << "beeps are allowed again once no kit panel is modal";
    panel.exitModalState (0);
    // The look and feel is declared after the host and so destroyed before it; the host must let
    // go of it first.
    host.setLookAndFeel (nullptr);
}

TEST (SxMainLookAndFeel, TooltipIsTheBoldTextPlusFourPixelsAround)
{
    // Lays out the same text independently, in 13-point bold with a wrap width of 300, to obtain
    // the expected size. The 8 added below is 4 pixels on each side.
    juce::AttributedString s;
    s.append ("Open", juce::Font (13.0f, juce::Font::bold));
    juce::TextLayout layout;
    layout.createLayout (s, 300.0f);

    const auto size = SxMainLookAndFeel::getTooltipSize ("Open");
    EXPECT_EQ (size.x, (int) (layout.getWidth() + 8.0f));
    EXPECT_EQ (size.y, (int) (layout.getHeight() + 8.0f));
    EXPECT_LT (size.y, 30);

    const juce::String longText ("Choose a darkroom-style grain for the picture and set its strength with the "
                                 "slider beside it; the preview follows at once.");
    const auto wrapped = SxMainLookAndFeel::getTooltipSize (longText);
    // 300 of text plus 8 of margin is the upper limit. The lower limit of 250 shows that the lines
    // are really filled before they wrap.
    EXPECT_LE (wrapped.x, 308);
    EXPECT_GT (wrapped.x, 250);
    // Subtracting 8 from the one-line tooltip leaves the height of one line; two such lines plus
    // the margin are the minimum.
    EXPECT_GE (wrapped.y, 2 * (size.y - 8) + 8) << "long text wraps onto further lines";

    SxMainLookAndFeel look;
    const auto bounds = look.getTooltipBounds ("Open", { 10, 10 }, { 0, 0, 800, 600 });
    EXPECT_EQ (bounds.getWidth(), size.x);
    EXPECT_EQ (bounds.getHeight(), size.y);
}

TEST (SxMainLookAndFeel, TooltipIsDarkGreyWithAWhiteFrameAndTextFromFourThree)
{
    SxMainLookAndFeel look;
    const auto size = SxMainLookAndFeel::getTooltipSize ("Hi");
    const auto grey = juce::Colour (66, 66, 66);
    // Red occurs nowhere in the tooltip, so a pixel left unpainted would fail the colour checks.
    const auto image = drawn (size.x, size.y, juce::Colours::red,
                              [&] (juce::Graphics& g) { look.drawTooltip (g, "Hi", size.x, size.y); });

    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (size.x - 1, size.y - 1), juce::Colours::white);
    // Inside the one-pixel frame, but still above and to the left of the text.
    EXPECT_EQ (image.getPixelAt (2, 2), grey);

    // The text's first ink lies just right of the 4-pixel indent, none left of it.
    const auto inside = image.getClippedImage ({ 1, 1, size.x - 2, size.y - 2 });
    // The frame is cropped away because its white would count as ink in column 0. Adding 1
    // converts back to tooltip coordinates: ink in cropped column 3 is column 4 of the tooltip.
    const int firstInk = firstInkedColumn (inside, grey) + 1;
    EXPECT_GE (firstInk, 4);
    EXPECT_LE (firstInk, 6);
}

TEST (SxMainLookAndFeel, PopupMenuItemGeometry)
{
    SxMainLookAndFeel look;
    // Mid grey leaves room for both a darker and a lighter line to show.
    const auto background = juce::Colour (128, 128, 128);

    // A separator 10 high: the dark line darkens around y 5, the light one lightens below it.
    const auto separator = drawn (100, 10, background, [&] (juce::Graphics& g)
    {
        look.drawPopupMenuItem (g, { 0, 0, 100, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    });
    EXPECT_LT (separator.getPixelAt (50, 4).getRed(), background.getRed()) << "only the dark line reaches row 4";
    EXPECT_GT (separator.getPixelAt (50, 6).getRed(), background.getRed()) << "only the light line reaches row 6";
    EXPECT_EQ (separator.getPixelAt (50, 3), background);
    EXPECT_EQ (separator.getPixelAt (50, 7), background);
    EXPECT_EQ (separator.getPixelAt (3, 5), background) << "lines start at 5.5";
    // The lines end at 100 - 5.5 = 94.5, so column 96 must be untouched.
    EXPECT_EQ (separator.getPixelAt (96, 5), background) << "lines end 5.5 before the right edge";
    EXPECT_EQ (separator.getPixelAt (50, 0), background);

    // An item 22 high starts its text at leftBorder 27.
    const auto white = juce::Colours::white;
    const auto item = drawn (200, 22, background, [&] (juce::Graphics& g)
    {
        look.drawPopupMenuItem (g, { 0, 0, 200, 22 }, false, true, false, false, false, "Item", {}, nullptr, &white);
    });
    const int firstInk = firstInkedColumn (item, background);
    EXPECT_GE (firstInk, 27);
    EXPECT_LE (firstInk, 29);

    // An inactive highlighted item fills its highlight fully and dims its text to 0.3.
    const auto highlight = look.findColour (juce::PopupMenu::highlightedBackgroundColourId);
    // The flags after the area say: no separator, not active, highlighted, ticked, with a submenu.
    // No text colour is passed, so the look and feel chooses it.
    const auto inactive = drawn (200, 22, background, [&] (juce::Graphics& g)
    {
        look.drawPopupMenuItem (g, { 0, 0, 200, 22 }, false, false, true, true, true, "Item", "Ctrl+I", nullptr,
                                nullptr);
    });
    // Blending the highlight over the background gives the right expectation even if the highlight
    // colour is translucent.
    const auto fill = background.overlaidWith (highlight);
    EXPECT_EQ (inactive.getPixelAt (1, 1), fill);
    // The highlight is inset by one pixel, so the corner keeps the background.
    EXPECT_EQ (inactive.getPixelAt (0, 0), background);

    // The highlighted text is white: its strongest pixel is white at opacity 0.3 over the fill.
    int brightest = 0;

    // Smoothed glyph edges are weaker than full strokes, so the brightest pixel stands for the
    // text colour. The window starts at the text indent and stops well before the right edge.
    for (int x = 27; x < 60; ++x)
        for (int y = 2; y < 20; ++y)
            brightest = std::max (brightest, (int) inactive.getPixelAt (x, y).getGreen());

    // White at 0.3 covers that share of the distance from the fill to 255. A fill of 55, for
    // example, would give 55 + 0.3 * 200 = 115. The tolerance of 4 allows for rounding and
    // smoothing.
    const int dimmedWhite = fill.getGreen() + (int) std::lround (0.3 * (255 - fill.getGreen()));
    EXPECT_NEAR (brightest, dimmedWhite, 4) << "text at opacity 0.3";
}
