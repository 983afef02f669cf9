#pragma once

#include <juce_graphics/juce_graphics.h>

/** A paper size in points (1/72 inch), given upright. */
struct PaperSize
{
    juce::String name;  // the name CUPS knows it by ("A4", "Letter")
    float width = 0.0f;
    float height = 0.0f;

    static const juce::Array<PaperSize>& standardSizes();
    static PaperSize a4() { return { "A4", 595.28f, 841.89f }; }
    static PaperSize letter() { return { "Letter", 612.0f, 792.0f }; }
};

/** Where the picture goes on its one page. */
struct PageLayout
{
    bool landscape = false;
    float pageWidth = 0.0f;   // the page as printed: the paper turned for landscape
    float pageHeight = 0.0f;
    float scale = 1.0f;       // points per picture pixel
    juce::Rectangle<float> pictureArea;
};

/** Lays a picture of one point per pixel on one page without margins: landscape when it is
    wider than high, else portrait; shrunk to fit when it is larger than the page (never
    enlarged) and centred both ways.
*/
PageLayout layOutPictureOnPage (int pictureWidth, int pictureHeight, const PaperSize& paper);
