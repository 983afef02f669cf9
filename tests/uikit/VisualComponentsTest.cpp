/*
 * Checks the visual components by what they measure and draw. Most tests give a component a size,
 * then either paint it into an off-screen image and probe single pixels, or ask its paths for
 * bounds and for points just inside a corner. Size comes first because both the painted image and
 * the expected geometry follow from it. Each test builds its own components, so none depends on
 * another's state.
 */
#include "uikit/BubblePath.h"
#include "uikit/ColorComponent.h"
#include "uikit/SxColorComponent.h"
#include "uikit/SxImageComponent.h"
#include "uikit/SxLabel.h"
#include "uikit/SxRoundedComponent.h"
#include "uikit/WhiteTurquoiseBorderComponent.h"

#include <gtest/gtest.h>

namespace
{
// The image starts out cleared, so a pixel the component leaves unpainted reads back with alpha 0.
// The component needs a non-zero size before the call, since the image takes its dimensions.
juce::Image render (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, false);
    return image;
}
} // namespace

TEST (SxLabel, TextWidthCountsWhitespaceAndTheLeftBorder)
{
    SxLabel label ("titleLabel", "");
    EXPECT_EQ (label.getName(), "titleLabel");
    EXPECT_EQ (label.getTextWidth(), 5);

    label.setText ("Grain", juce::dontSendNotification);
    const int plain = label.getTextWidth();
    // The text width is truncated to whole pixels before the border is added, so the expectation
    // must cast in the same order.
    EXPECT_EQ (plain, (int) label.getFont().getStringWidthFloat ("Grain") + 5);
    label.setText ("Grain  ", juce::dontSendNotification);
    EXPECT_GT (label.getTextWidth(), plain);

    // The order is top, left, bottom, right: 12 is the left border, and the right one of 5 must
    // not count.
    label.setBorderSize ({ 1, 12, 1, 5 });
    EXPECT_EQ (label.getTextWidth(), (int) label.getFont().getStringWidthFloat ("Grain  ") + 12);
}

TEST (ColourFills, BoundColourIsReadFromPackedBytesAndCodeColourStartsTransparent)
{
    SxColorComponent bound;
    bound.setSize (4, 4);
    EXPECT_EQ (render (bound).getPixelAt (1, 1), juce::Colours::white);
    // Alpha comes first in the packed value, so this is opaque 10, 20, 30.
    bound.setColor (argb::pack (255, 10, 20, 30));
    EXPECT_EQ (render (bound).getPixelAt (1, 1), juce::Colour (10, 20, 30));

    ColorComponent plain;
    plain.setSize (4, 4);
    EXPECT_EQ (render (plain).getPixelAt (1, 1).getAlpha(), 0);
    plain.setColor (juce::Colours::red);
    EXPECT_EQ (render (plain).getPixelAt (1, 1), juce::Colours::red);
}

TEST (TurquoiseFrames, DrawWhiteOutsideTurquoiseInsideAndLeaveTheMiddleClear)
{
    const juce::Colour turquoise (78, 191, 208);
    WhiteTurquoiseBorderComponent thin ("TempImageComp");
    WhiteTurquoiseThickBorderComponent thick;

    // Row 10 crosses only the left side of the frame. At width 2, columns 0 and 1 are white, 2 and
    // 3 turquoise, and 4 is clear.
    for (auto [frame, width] : { std::pair<juce::Component*, int> { &thin, 1 }, { &thick, 2 } })
    {
        frame->setSize (20, 20);
        const auto image = render (*frame);
        EXPECT_EQ (image.getPixelAt (0, 10), juce::Colours::white) << width;
        EXPECT_EQ (image.getPixelAt (width - 1, 10), juce::Colours::white) << width;
        EXPECT_EQ (image.getPixelAt (width, 10), turquoise) << width;
        EXPECT_EQ (image.getPixelAt (2 * width - 1, 10), turquoise) << width;
        EXPECT_EQ (image.getPixelAt (2 * width, 10).getAlpha(), 0) << width;
        EXPECT_EQ (image.getPixelAt (19, 19), juce::Colours::white) << width;
    }
}

TEST (SxRoundedComponent, ShadowInsetEmptiesSmallBodiesAndTheShadowIsMadeOnceAtFirstSize)
{
    SxRoundedComponent panel ("aboutBoxRounded", false, false, true, false, 4.5f);
    EXPECT_TRUE (panel.getShadowImage().isNull()); // built at 0 x 0: nothing to shade yet

    panel.setSize (50, 80);
    // The inset is 30 a side, and 50 - 60 is negative, so the width must stop at 0.
    EXPECT_EQ (panel.getBodyPath().getBounds().getWidth(), 0.0f);
    ASSERT_TRUE (panel.getShadowImage().isValid());
    EXPECT_EQ (panel.getShadowImage().getBounds(), juce::Rectangle<int> (0, 0, 50, 80));

    panel.setSize (300, 200);
    EXPECT_EQ (panel.getBodyPath().getBounds(), juce::Rectangle<float> (30, 30, 240, 140));
    // The second resize moves the body but keeps the shadow made at 50 x 80.
    EXPECT_EQ (panel.getShadowImage().getBounds(), juce::Rectangle<int> (0, 0, 50, 80));
    // The footer ends level with the body, at 140 + 30 = 170, and reaches 5 pixels further out on
    // either side.
    EXPECT_EQ (panel.getFooterPath().getBounds(), juce::Rectangle<float> (25, 140, 250, 30));
    EXPECT_TRUE (render (panel).isValid());
}

TEST (SxRoundedComponent, SquareBottomKeepsBottomCornersAndHeaderIsAlwaysSquareBelow)
{
    SxRoundedComponent rounded ("r", true, false, false, true, 0.0f);
    SxRoundedComponent square ("s", true, true, false, true, 0.0f);
    rounded.setSize (100, 100);
    square.setSize (100, 100);

    // The body spans 2 … 98; a point just inside the bottom-left corner is cut by a rounding.
    const juce::Point<float> bottomLeft (2.5f, 97.5f), topLeft (2.5f, 2.5f);
    EXPECT_FALSE (rounded.getBodyPath().contains (bottomLeft));
    EXPECT_TRUE (square.getBodyPath().contains (bottomLeft));
    EXPECT_FALSE (square.getBodyPath().contains (topLeft));

    for (auto* panel : { &rounded, &square })
    {
        EXPECT_EQ (panel->getHeaderPath().getBounds(), juce::Rectangle<float> (2, 2, 96, 25));
        EXPECT_TRUE (panel->getHeaderPath().contains ({ 2.5f, 26.5f }));
    }
}

TEST (BubblePath, ArrowsAreDrawnAsTheFrameworkDoesWithSquareBottomCorners)
{
    const juce::Rectangle<float> body (10, 10, 100, 50), maximum (0, 0, 120, 90);
    juce::Path ours, theirs;
    addBubbleWithSquareBottom (ours, body, maximum, { 60, 80 }, 8, 6);
    theirs.addBubble (body, maximum, { 60, 80 }, 8, 6);

    EXPECT_EQ (ours.getBounds(), theirs.getBounds());
    // Halfway down the arrow, between the body's bottom at 60 and the tip at 80.
    EXPECT_TRUE (ours.contains ({ 60, 70 }));
    EXPECT_TRUE (ours.contains ({ 10.5f, 59.5f }));
    EXPECT_FALSE (theirs.contains ({ 10.5f, 59.5f }));
}

TEST (SxImageComponent, IsNamedAndRefreshesToNothing)
{
    SxImageComponent image ("previewImage");
    SxUpdateComponent& updatable = image;
    updatable.updateComponent();
    EXPECT_EQ (image.getName(), "previewImage");
}
