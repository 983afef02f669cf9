/*
 * Draws a scroll bar as a plain background with a pill-shaped thumb, shaded along one side and
 * thinly outlined, and sets the bar's sizes. The vertical and horizontal branches do the same work
 * with the axes swapped, so a change to one usually belongs in the other. The end buttons are left
 * unpainted, though a size is still given for them.
 */
#include "uikit/SxScrollerLookAndFeel.h"

void SxScrollerLookAndFeel::drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int, int, int, bool, bool, bool)
{
}

void SxScrollerLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                           bool vertical, int thumbStart, int thumbSize, bool, bool)
{
    g.fillAll (bar.findColour (juce::ScrollBar::backgroundColourId));

    if (thumbSize <= 0)
        return;

    const float i = juce::jmin (width, height) > 15 ? 2.0f : 1.0f;
    juce::Path thumb;
    juce::Rectangle<float> farHalf;
    juce::ColourGradient shade;

    if (vertical)
    {
        // A vertical bar 10 wide has an inset of 1, so the thumb is 8 thick with a corner radius
        // of 4, which makes its ends half circles.
        const float thickness = (float) width - 2.0f * i;
        thumb.addRoundedRectangle ((float) x + i, (float) thumbStart + i, thickness, (float) thumbSize - 2.0f * i,
                                   thickness / 2.0f);
        farHalf = { (float) x + (float) width / 2.0f, (float) y, (float) width / 2.0f, (float) height };
        shade = juce::ColourGradient (juce::Colour (0x10000000), (float) x + (float) width * 0.6f, 0.0f,
                                      juce::Colours::transparentBlack, (float) (x + width), 0.0f, false);
    }
    else
    {
        const float thickness = (float) height - 2.0f * i;
        thumb.addRoundedRectangle ((float) thumbStart + i, (float) y + i, (float) thumbSize - 2.0f * i, thickness,
                                   thickness / 2.0f);
        farHalf = { (float) x, (float) y + (float) height / 2.0f, (float) width, (float) height / 2.0f };
        shade = juce::ColourGradient (juce::Colour (0x10000000), 0.0f, (float) y + (float) height * 0.6f,
                                      juce::Colours::transparentBlack, 0.0f, (float) (y + height), false);
    }

    g.setColour (bar.findColour (juce::ScrollBar::thumbColourId));
    g.fillPath (thumb);

    {
        // Limits the clip to this block; without it the outline below would be drawn on the shaded
        // half only.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (farHalf.getSmallestIntegerContainer());
        g.setGradientFill (shade);
        g.fillPath (thumb);
    }

    g.setColour (juce::Colour (0x4c000000));
    g.strokePath (thumb, juce::PathStrokeType (0.4f));
}

int SxScrollerLookAndFeel::getMinimumScrollbarThumbSize (juce::ScrollBar& bar)
{
    // Keeps a thumb in long content big enough to grab: a bar 10 thick gets a thumb of at least
    // 20.
    return 2 * juce::jmin (bar.getWidth(), bar.getHeight());
}

int SxScrollerLookAndFeel::getDefaultScrollbarWidth()
{
    // A viewport that sets no thickness of its own gets bars that take up no room.
    return 0;
}

int SxScrollerLookAndFeel::getScrollbarButtonSize (juce::ScrollBar& bar)
{
    return 2 + (bar.isVertical() ? bar.getWidth() : bar.getHeight());
}
