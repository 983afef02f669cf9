/*
 * Paints three small control pictures in code, with no image files to load. Each drawing function
 * hands a lambda to one shared helper, which makes a transparent image of the wanted size, runs
 * the lambda on it and returns the result. Coordinates are fixed pixels of that image, so a new
 * size needs new numbers in the drawing too.
 */
#include "app/LayoutVariantArt.h"

namespace layoutart
{
namespace
{
/** Draws a small picture; they are cheap enough to draw whenever a control is made. */
template <typename Draw>
juce::Image drawn (int width, int height, Draw&& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}
} // namespace

juce::Image padlock (bool closed)
{
    return drawn (48, 48, [closed] (juce::Graphics& g)
    {
        const juce::Colour metal (214, 216, 220);
        // The shackle: closed it enters the body on both sides, open its right leg is lifted out.
        juce::Path shackle;
        // The open shackle moves up by 9 * 0.4 = 3.6 pixels and its right leg stops at 17 instead
        // of 24, so that leg ends at 13.4, clear of the body's top at 23.
        const float lift = closed ? 0.0f : 9.0f;
        shackle.startNewSubPath (15.0f, 24.0f);
        shackle.lineTo (15.0f, 15.0f);
        shackle.addCentredArc (24.0f, 15.0f, 9.0f, 9.0f, 0.0f, -juce::MathConstants<float>::halfPi,
                               juce::MathConstants<float>::halfPi);
        shackle.lineTo (33.0f, 15.0f + (closed ? 9.0f : 2.0f));
        shackle.applyTransform (juce::AffineTransform::translation (0.0f, -lift * 0.4f));
        g.setColour (metal);
        g.strokePath (shackle, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        // Painted after the shackle, so the body covers the leg ends that reach below y = 23.
        g.setColour (closed ? juce::Colour (79, 195, 212) : metal);
        g.fillRoundedRectangle (10.0f, 23.0f, 28.0f, 20.0f, 4.0f);
        g.setColour (juce::Colour (40, 40, 40));
        g.fillEllipse (21.5f, 28.0f, 5.0f, 5.0f);
        g.fillRect (23.0f, 31.0f, 2.0f, 6.0f);
    });
}

juce::Image effectDie (int state)
{
    return drawn (88, 88, [state] (juce::Graphics& g)
    {
        // States other than 1 and 2 take the normal grey.
        const juce::Colour square = state == 2 ? juce::Colour (170, 170, 170)
                                  : state == 1 ? juce::Colour (235, 235, 235)
                                               : juce::Colour (208, 208, 208);
        g.setColour (square);
        g.fillRoundedRectangle (14.0f, 14.0f, 60.0f, 60.0f, 10.0f);

        g.setColour (juce::Colour (52, 52, 52));
        g.drawRoundedRectangle (24.0f, 24.0f, 40.0f, 40.0f, 7.0f, 3.0f);
        for (auto [x, y] : { std::pair (33.0f, 33.0f), std::pair (44.0f, 44.0f), std::pair (55.0f, 55.0f),
                             std::pair (55.0f, 33.0f), std::pair (33.0f, 55.0f) })
            g.fillEllipse (x - 3.5f, y - 3.5f, 7.0f, 7.0f);
    });
}

juce::Image panArrows (bool highlighted)
{
    return drawn (48, 48, [highlighted] (juce::Graphics& g)
    {
        g.setColour (highlighted ? juce::Colour (79, 195, 212) : juce::Colour (220, 220, 220));
        g.drawLine (24.0f, 8.0f, 24.0f, 40.0f, 3.0f);
        g.drawLine (8.0f, 24.0f, 40.0f, 24.0f, 3.0f);
        for (int quarter = 0; quarter < 4; ++quarter)
        {
            juce::Path head;
            // One head points up with its tip at (24, 3); quarter turns about the centre make the
            // others, the first taking the tip to (45, 24).
            head.addTriangle (24.0f, 3.0f, 18.0f, 11.0f, 30.0f, 11.0f);
            head.applyTransform (juce::AffineTransform::rotation ((float) quarter * juce::MathConstants<float>::halfPi,
                                                                  24.0f, 24.0f));
            g.fillPath (head);
        }
    });
}
} // namespace layoutart
