/*
 * Paints a button's picture large enough to leave no part of the button bare, and takes image
 * files dragged onto it. The base class picks the image for the button's state and is handed
 * cover() to place it.
 */
#include "uikit/SxScaleToFillImageButton.h"

void SxScaleToFillImageButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    paintCurrentImage (g, highlighted, down, &SxScaleToFillImageButton::cover);
}

juce::Rectangle<int> SxScaleToFillImageButton::cover (int w, int h, int imageWidth, int imageHeight)
{
    const float ratio = (float) imageHeight / (float) imageWidth;
    int drawnW = w, drawnH = h;

    // The button is taller in proportion than the image, so the height fits and the width
    // overflows. A 200 by 100 image (ratio 0.5) on a 100 by 100 button is drawn 200 wide from x =
    // -50.
    if ((float) h / (float) w > ratio)
        drawnW = juce::roundToInt ((float) h / ratio);
    else
        drawnH = juce::roundToInt ((float) w * ratio);

    return { (w - drawnW) / 2, (h - drawnH) / 2, drawnW, drawnH };
}

bool SxScaleToFillImageButton::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (! acceptsImageDrops)
        return false;

    // One matching name is enough to accept the whole drag.
    for (const auto& name : files)
        for (auto* ending : { "JPG", "PNG", "JPEG", "TIF", "TIFF", "NEF", "CR2", "PSD", "BMP" })
            if (name.endsWithIgnoreCase (ending))
                return true;

    return false;
}

void SxScaleToFillImageButton::filesDropped (const juce::StringArray& files, int, int)
{
    // With nobody to hand the file to, a drop is dropped.
    if (dropCallback != nullptr && ! files.isEmpty())
        dropCallback->imageDropped (juce::File (files[0]));
}
