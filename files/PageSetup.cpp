/*
 * Supplies a fixed list of paper sizes and computes where a picture goes on one. The orientation
 * is settled first, because the scale and the centring offsets are worked out from the turned
 * page.
 */
#include "files/PageSetup.h"

const juce::Array<PaperSize>& PaperSize::standardSizes()
{
    static const juce::Array<PaperSize> sizes { a4(), letter(), { "Legal", 612.0f, 1008.0f }, { "A3", 841.89f, 1190.55f },
                                                { "A5", 419.53f, 595.28f } };
    return sizes;
}

PageLayout layOutPictureOnPage (int pictureWidth, int pictureHeight, const PaperSize& paper)
{
    PageLayout layout;
    layout.landscape = pictureHeight < pictureWidth;
    const float shortSide = std::min (paper.width, paper.height), longSide = std::max (paper.width, paper.height);
    layout.pageWidth = layout.landscape ? longSide : shortSide;
    layout.pageHeight = layout.landscape ? shortSide : longSide;

    // Sides below 1 count as 1, so the divisions below never meet zero.
    const float w = (float) std::max (1, pictureWidth), h = (float) std::max (1, pictureHeight);
    // A 1000 x 500 picture on A4 gets an 841.89 x 595.28 page, scale 0.84189 and a top margin of
    // about 87.2.
    layout.scale = std::min ({ 1.0f, layout.pageWidth / w, layout.pageHeight / h });
    const float shownWidth = w * layout.scale, shownHeight = h * layout.scale;
    layout.pictureArea = { (layout.pageWidth - shownWidth) * 0.5f, (layout.pageHeight - shownHeight) * 0.5f,
                           shownWidth, shownHeight };
    return layout;
}
