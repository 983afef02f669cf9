/*
 * Adds a closed speech-bubble outline to the path, walking clockwise from the top edge around the
 * body. On each side it tests whether the arrow tip lies in the strip between the body and the
 * maximum area, and if so makes a detour through the tip. A tip inside the body gets no arrow.
 */
#include "uikit/BubblePath.h"

void addBubbleWithSquareBottom (juce::Path& path, juce::Rectangle<float> bodyArea, juce::Rectangle<float> maximumArea,
                                juce::Point<float> arrowTip, float cornerSize, float arrowBaseWidth)
{
    using juce::MathConstants;
    const auto halfW = bodyArea.getWidth() / 2.0f;
    const auto halfH = bodyArea.getHeight() / 2.0f;
    // Half the body is the most a corner may take, or the two top curves would overlap: a corner
    // of 15 on a body 20 wide becomes 10.
    const auto cornerSizeW = juce::jmin (cornerSize, halfW);
    const auto cornerSizeH = juce::jmin (cornerSize, halfH);
    const auto cornerSizeW2 = 2.0f * cornerSizeW;
    const auto cornerSizeH2 = 2.0f * cornerSizeH;

    path.startNewSubPath (bodyArea.getX() + cornerSizeW, bodyArea.getY());

    // The tip must lie this far in from the ends of a side, to keep the arrow's base off the
    // corners. With a body 100 wide, a corner of 10 and arrowBaseWidth 5, that is from 15 to 85; a
    // body too small for the inset keeps a strip 2 wide.
    const auto targetLimit = bodyArea.reduced (juce::jmin (halfW - 1.0f, cornerSizeW + arrowBaseWidth),
                                               juce::jmin (halfH - 1.0f, cornerSizeH + arrowBaseWidth));

    if (juce::Rectangle<float> (targetLimit.getX(), maximumArea.getY(), targetLimit.getWidth(),
                                bodyArea.getY() - maximumArea.getY()).contains (arrowTip))
    {
        path.lineTo (arrowTip.x - arrowBaseWidth, bodyArea.getY());
        path.lineTo (arrowTip.x, arrowTip.y);
        path.lineTo (arrowTip.x + arrowBaseWidth, bodyArea.getY());
    }

    path.lineTo (bodyArea.getRight() - cornerSizeW, bodyArea.getY());
    // The arc takes the box of a whole ellipse, hence the doubled sizes, and its angles run
    // clockwise from the top.
    path.addArc (bodyArea.getRight() - cornerSizeW2, bodyArea.getY(), cornerSizeW2, cornerSizeH2, 0, MathConstants<float>::halfPi);

    if (juce::Rectangle<float> (bodyArea.getRight(), targetLimit.getY(), maximumArea.getRight() - bodyArea.getRight(),
                                targetLimit.getHeight()).contains (arrowTip))
    {
        path.lineTo (bodyArea.getRight(), arrowTip.y - arrowBaseWidth);
        path.lineTo (arrowTip.x, arrowTip.y);
        path.lineTo (bodyArea.getRight(), arrowTip.y + arrowBaseWidth);
    }

    path.lineTo (bodyArea.getRight(), bodyArea.getBottom());

    if (juce::Rectangle<float> (targetLimit.getX(), bodyArea.getBottom(), targetLimit.getWidth(),
                                maximumArea.getBottom() - bodyArea.getBottom()).contains (arrowTip))
    {
        // The bottom edge is walked right to left, so the arrow's right foot comes first.
        path.lineTo (arrowTip.x + arrowBaseWidth, bodyArea.getBottom());
        path.lineTo (arrowTip.x, arrowTip.y);
        path.lineTo (arrowTip.x - arrowBaseWidth, bodyArea.getBottom());
    }

    path.lineTo (bodyArea.getX(), bodyArea.getBottom());

    if (juce::Rectangle<float> (maximumArea.getX(), targetLimit.getY(), bodyArea.getX() - maximumArea.getX(),
                                targetLimit.getHeight()).contains (arrowTip))
    {
        path.lineTo (bodyArea.getX(), arrowTip.y + arrowBaseWidth);
        path.lineTo (arrowTip.x, arrowTip.y);
        path.lineTo (bodyArea.getX(), arrowTip.y - arrowBaseWidth);
    }

    path.lineTo (bodyArea.getX(), bodyArea.getY() + cornerSizeH);
    // Stops 0.05 radians short of the top; closeSubPath draws the last bit.
    path.addArc (bodyArea.getX(), bodyArea.getY(), cornerSizeW2, cornerSizeH2, MathConstants<float>::pi * 1.5f,
                 MathConstants<float>::twoPi - 0.05f);
    path.closeSubPath();
}
