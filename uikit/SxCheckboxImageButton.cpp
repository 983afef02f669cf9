/*
 * Paints the button's current picture where fitLeft places it.
 */
#include "uikit/SxCheckboxImageButton.h"

void SxCheckboxImageButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    paintCurrentImage (g, highlighted, down, &SxCheckboxImageButton::fitLeft);
}

juce::Rectangle<int> SxCheckboxImageButton::fitLeft (int w, int h, int imageWidth, int imageHeight)
{
    const float ratio = (float) imageHeight / (float) imageWidth;
    int drawnW = w, drawnH = h;

    // A 20 by 20 image in 190 by 31 has ratio 1 > 0.16, so height limits it: 31 by 31 at (0, 0).
    if (ratio > (float) h / (float) w)
        drawnW = juce::roundToInt ((float) h / ratio);
    else
        drawnH = juce::roundToInt ((float) w * ratio);

    return { 0, (h - drawnH) / 2, drawnW, drawnH };
}
