/*
 * Pins down the exact bytes the compositing functions produce, so that a changed rounding shows up
 * as a channel that is off by one. The table cases build small images with the fixture helpers,
 * run the function on its first argument in place and read the pixels back. Further checks use
 * uniform images of unequal size, where a pixel written outside the shared area stands out. A
 * larger test compares the screen blend with a plain scalar loop over 65536 pixels. Region edges
 * are inclusive here and lose their fraction.
 */
#include "foundation/Compositing.h"
#include "tests/foundation/PixelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pixelfixtures;

namespace
{
// The pixel in first lies on top and the one in second beneath it: source over destination for
// compositeOver, image pixel over background for flattenOntoColor.
struct PixelCase
{
    PackedArgb first, second, expected;
};
} // namespace

TEST (CompositeOver, BlendsEachPixelWithRoundedDestinationWeight)
{
    // In the second case the destination weighs 60 * 155 / 255 = 36.47, which is taken as 36
    // before the colours are mixed. Alpha is then 100 + 36 = 136, and red is (10 * 100 + 250 * 36)
    // / 136 = 73.5, cut to 73. An unrounded weight would give 74.
    const PixelCase cases[] = {
        // source, destination, result
        { p (128, 200, 0, 0), p (255, 0, 0, 0), p (255, 100, 0, 0) },
        { p (100, 10, 200, 255), p (60, 250, 40, 0), p (136, 73, 157, 187) },
        { p (200, 33, 66, 99), p (0, 1, 2, 3), p (200, 33, 66, 99) },
        { p (0, 9, 9, 9), p (17, 1, 2, 3), p (17, 1, 2, 3) },      // transparent source keeps
        { p (255, 9, 8, 7), p (17, 1, 2, 3), p (255, 9, 8, 7) },   // opaque source replaces
    };
    for (const auto& c : cases)
    {
        auto destination = imageOf (1, 1, { c.second });
        compositeOver (destination, imageOf (1, 1, { c.first }));
        EXPECT_EQ (destination.getPixel (0, 0), c.expected) << std::hex << c.first << " over " << c.second;
    }
}

TEST (CompositeOver, WritesOnlyTheRegionAndStaysInsideBothImages)
{
    const auto source = filled (3, 3, p (255, 1, 2, 3));
    const PackedArgb background = p (255, 50, 50, 50);

    auto destination = filled (3, 2, background);
    // The right edge 1.9 becomes column 1, and that column is still included, so exactly one
    // column over rows 0 and 1 is written. Rounding to nearest would also touch column 2.
    const PixelRegion column { 1, 0, 1.9f, 1 };
    compositeOver (destination, source, &column);
    EXPECT_EQ (pixelsOf (destination), (std::vector<PackedArgb> { background, source.getPixel (0, 0), background,
                                                                  background, source.getPixel (0, 0), background }));

    // A region far beyond both images writes only the pixels they share.
    auto larger = filled (4, 4, background);
    // Negative edges have to be raised to 0 and the far ones lowered to the smaller image, here
    // the 3 x 3 source. Row 3 and column 3 of the destination therefore keep the background.
    const PixelRegion beyond { -100, -100, 1.0e9f, 1.0e9f };
    compositeOver (larger, source, &beyond);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ (larger.getPixel (x, y), x < 3 && y < 3 ? source.getPixel (0, 0) : background) << x << "," << y;

    // The region of four zeros is the single pixel at the origin, not the whole image.
    auto single = filled (2, 2, background);
    const PixelRegion origin { 0, 0, 0, 0 };
    compositeOver (single, source, &origin);
    EXPECT_EQ (pixelsOf (single), (std::vector<PackedArgb> { source.getPixel (0, 0), background, background, background }));
}

TEST (CompositeThroughMask, WeighsBySourceAlphaTimesMaskInDoublePrecision)
{
    struct Case
    {
        int mask;
        PackedArgb source, destination, expected;
    };
    // With mask 128 the opaque source counts as 128, so alpha is 128 + 100 * 127 / 255 = 177.8,
    // stored as 177. The colours go to the nearest value instead: red is (200 * 128 + 50 * 49.8) /
    // 177.8 = 157.98, stored as 158.
    const Case cases[] = {
        { 1, p (200, 9, 9, 9), p (10, 1, 2, 3), p (10, 1, 2, 3) }, // product below 255 leaves the pixel
        { 128, p (255, 200, 10, 90), p (100, 50, 60, 70), p (177, 158, 24, 84) },
        { 255, p (255, 1, 2, 3), p (0, 9, 9, 9), p (255, 1, 2, 3) },
        { 200, p (180, 240, 120, 0), p (255, 0, 100, 255), p (255, 133, 111, 114) },
    };
    for (const auto& c : cases)
    {
        auto destination = imageOf (1, 1, { c.destination });
        compositeThroughMask (destination, imageOf (1, 1, { c.source }), maskOf (1, 1, (uint8_t) c.mask));
        EXPECT_EQ (destination.getPixel (0, 0), c.expected) << "mask " << c.mask;
    }
}

TEST (CompositeThroughMask, StaysInsideTheSmallestImage)
{
    auto destination = filled (3, 3, p (0, 0, 0, 0));
    // The source ends after two rows and the mask after two columns, so only the 2 x 2 corner
    // common to all three images may change, whatever the region asks for.
    const PixelRegion beyond { -4, -4, 40, 40 };
    compositeThroughMask (destination, filled (3, 2, p (255, 7, 7, 7)), maskOf (2, 3, 255), &beyond);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ (destination.getPixel (x, y), x < 2 && y < 2 ? p (255, 7, 7, 7) : 0u) << x << "," << y;
}

TEST (FillThroughMask, CompositesTheColourWithMaskTimesItsAlpha)
{
    struct Case
    {
        int mask;
        PackedArgb colour, destination, expected;
    };
    // Unlike compositeThroughMask, the colours here drop their fraction: black at mask 128 leaves
    // 200 * 127 / 255 = 99.6, stored as 99. In the second case mask and colour alpha combine to
    // 200 * 128 / 255 = 100.4, which gives white over black the value 100.
    const Case cases[] = {
        { 128, p (255, 0, 0, 0), p (255, 200, 100, 50), p (255, 99, 49, 24) }, // darkening outside a spotlight
        { 200, p (128, 255, 255, 255), p (255, 0, 0, 0), p (255, 100, 100, 100) },
        { 255, p (255, 1, 2, 3), p (7, 8, 9, 10), p (255, 1, 2, 3) },
        { 0, p (255, 1, 2, 3), p (7, 8, 9, 10), p (7, 8, 9, 10) },
    };
    for (const auto& c : cases)
    {
        auto destination = imageOf (1, 1, { c.destination });
        fillThroughMask (destination, c.colour, maskOf (1, 1, (uint8_t) c.mask));
        EXPECT_EQ (destination.getPixel (0, 0), c.expected) << "mask " << c.mask;
    }

    auto destination = filled (2, 2, p (255, 9, 9, 9));
    // The region starts at (1, 1) and the mask is larger than the picture, so the picture's own
    // edge is the limit and only its last pixel turns black.
    const PixelRegion beyond { 1, 1, 99, 99 };
    fillThroughMask (destination, p (255, 0, 0, 0), maskOf (5, 5, 255), &beyond);
    EXPECT_EQ (pixelsOf (destination), (std::vector<PackedArgb> { p (255, 9, 9, 9), p (255, 9, 9, 9), p (255, 9, 9, 9), p (255, 0, 0, 0) }));
}

TEST (FlattenOntoColor, LaysEveryPixelOverTheBackground)
{
    // The fourth case shows that the background's weight is rounded, not cut: 100 * 178 / 255 =
    // 69.8 counts as 70, so alpha is 77 + 70 = 147. Red is (10 * 77 + 200 * 70) / 147 = 100.5, cut
    // to 100.
    const PixelCase cases[] = {
        // pixel, background, result
        { p (0, 1, 2, 3), p (255, 255, 255, 255), p (255, 255, 255, 255) },
        { p (255, 1, 2, 3), p (255, 255, 255, 255), p (255, 1, 2, 3) },
        { p (128, 200, 0, 90), p (255, 255, 255, 255), p (255, 227, 127, 172) },
        { p (77, 10, 20, 30), p (100, 200, 100, 0), p (147, 100, 58, 15) },
        { p (0, 1, 2, 3), p (100, 200, 100, 0), p (100, 200, 100, 0) }, // the background's alpha too
    };
    for (const auto& c : cases)
    {
        auto image = imageOf (1, 1, { c.first });
        flattenOntoColor (image, c.second);
        EXPECT_EQ (image.getPixel (0, 0), c.expected) << std::hex << c.first;
    }
}

TEST (MultiplyAlpha, ScalesAlphaByTheOtherAlphaInsideTheClippedRegion)
{
    // The product is divided by 255 and the result here is 200 * 100 / 255 = 78.4, stored as 78.
    // An other alpha of 255 must leave the value exactly as it was, and the colour bytes are not
    // scaled along with alpha.
    const struct { int alpha, other, expected; } cases[] = { { 255, 128, 128 }, { 200, 100, 78 }, { 77, 255, 77 }, { 255, 1, 1 } };
    for (const auto& c : cases)
    {
        auto image = imageOf (1, 1, { p (c.alpha, 10, 20, 30) });
        multiplyAlpha (image, imageOf (1, 1, { p (c.other, 0, 0, 0) }));
        EXPECT_EQ (image.getPixel (0, 0), p (c.expected, 10, 20, 30)) << c.alpha << " x " << c.other;
    }

    auto image = filled (3, 1, p (255, 1, 1, 1));
    // Column 0 lies left of the region and column 2 beyond the two-pixel other image, so only the
    // middle pixel loses its alpha.
    const PixelRegion rightPart { 1, -5, 50, 50 };
    multiplyAlpha (image, filled (2, 1, p (0, 0, 0, 0)), &rightPart);
    EXPECT_EQ (pixelsOf (image), (std::vector<PackedArgb> { p (255, 1, 1, 1), p (0, 1, 1, 1), p (255, 1, 1, 1) }));
}

TEST (BlendWith, MixesAllFourChannelsTowardTheOther)
{
    // Each channel moves from own toward other by amount and is cut: 100 + 155 * 0.5 = 177.5 gives
    // 177. An amount above 1 overshoots, so alpha 50 - 40 * 1.7 = -18 has to be clamped to 0. The
    // float 1.7f is slightly above 1.7, which puts green just under 70 - 68 = 2 and stores it as
    // 1.
    const struct { PackedArgb own, other; float amount; PackedArgb expected; } cases[] = {
        { p (100, 0, 50, 255), p (255, 200, 100, 0), 0.0f, p (100, 0, 50, 255) },
        { p (100, 0, 50, 255), p (255, 200, 100, 0), 1.0f, p (255, 200, 100, 0) },
        { p (100, 0, 50, 255), p (255, 200, 100, 0), 0.5f, p (177, 100, 75, 127) },
        { p (100, 0, 50, 255), p (255, 200, 100, 0), 0.3f, p (146, 60, 65, 178) },
        { p (50, 60, 70, 80), p (10, 20, 30, 40), 1.7f, p (0, 0, 1, 11) },      // clamped below
    };
    for (const auto& c : cases)
    {
        auto image = imageOf (1, 1, { c.own });
        blendWith (image, imageOf (1, 1, { c.other }), nullptr, c.amount);
        EXPECT_EQ (image.getPixel (0, 0), c.expected) << c.amount;
    }

    // The region follows the other image's extent; this image keeps what lies beyond it.
    auto image = filled (3, 1, p (0, 0, 0, 0));
    blendWith (image, filled (2, 1, p (255, 255, 255, 255)), nullptr, 1.0f);
    EXPECT_EQ (pixelsOf (image), (std::vector<PackedArgb> { p (255, 255, 255, 255), p (255, 255, 255, 255), 0u }));
}

TEST (ApplyScreenBlend, ScreensTheOverlayAndLaysItOverWithItsAlpha)
{
    // In the last case red screens to 255 - 155 * 205 / 255 = 130.4, cut to 130, and 130 * 128 /
    // 255 gives 65. Alpha is mixed with the same weights, 128 * 0.502 + 200 * 0.498 = 163.9,
    // stored as 163. The source's alpha has no part in the result.
    const struct { PackedArgb overlay, source, destination, expected; } cases[] = {
        { p (0, 255, 255, 255), p (100, 10, 20, 30), p (7, 8, 9, 10), p (7, 8, 9, 10) },
        { p (255, 255, 255, 255), p (100, 10, 20, 30), p (7, 8, 9, 10), p (255, 255, 255, 255) },
        { p (255, 0, 0, 0), p (100, 10, 20, 30), p (7, 8, 9, 10), p (255, 10, 20, 30) },
        { p (128, 100, 150, 200), p (255, 50, 100, 250), p (200, 0, 255, 40), p (163, 65, 222, 146) },
    };
    for (const auto& c : cases)
    {
        auto destination = imageOf (1, 1, { c.destination });
        applyScreenBlend (destination, imageOf (1, 1, { c.source }), imageOf (1, 1, { c.overlay }));
        EXPECT_EQ (destination.getPixel (0, 0), c.expected) << std::hex << c.overlay;
    }

    // A destination smaller than the source is written only where it has pixels.
    auto small = filled (1, 1, p (1, 2, 3, 4));
    applyScreenBlend (small, filled (3, 3, p (255, 0, 0, 0)), filled (3, 3, p (255, 255, 255, 255)));
    EXPECT_EQ (small.getPixel (0, 0), p (255, 255, 255, 255));
}

TEST (ApplyScreenBlend, MatchesThePlainSinglePrecisionStepsForEveryByte)
{
    // Overlay and source bytes run through all 256 x 256 pairs; alphas and destinations vary.
    const int width = 256, height = 256;
    // The random colour bytes of source and overlay are overwritten below, so of those two images
    // only the alphas stay random.
    auto destination = randomRgba (width, height, 21);
    auto source = randomRgba (width, height, 22);
    auto overlay = randomRgba (width, height, 23);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = argb::redByte; c <= argb::blueByte; ++c)
            {
                // Overlay depends on x alone and source on y alone, so each colour channel meets
                // every pair of bytes once. The offsets 37 * c and 91 * c give the channels
                // different values at the same pixel, so mixing up two channels would be noticed.
                overlay.getRowPointer (y)[x * 4 + c] = (uint8_t) ((x + 37 * c) & 255);
                source.getRowPointer (y)[x * 4 + c] = (uint8_t) ((y + 91 * c) & 255);
            }

    // The copy has to be taken before applyScreenBlend runs, because both computations start from
    // the same destination bytes.
    auto expected = destination;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* d = expected.getRowPointer (y) + x * 4;
            const uint8_t* s = source.getRowPointer (y) + x * 4;
            const uint8_t* o = overlay.getRowPointer (y) + x * 4;
            const float a = (float) o[argb::alphaByte] / 255.0f, keep = 1.0f - a;
            for (int c = argb::redByte; c <= argb::blueByte; ++c)
            {
                // The screened value is cut to a whole number before it is weighted, and the sum
                // is cut again below. Keeping the fraction between the two steps, or computing in
                // double, could change some bytes and break the exact comparison.
                const int screened = (int) (255.0f - (float) ((255 - o[c]) * (255 - s[c])) / 255.0f);
                d[c] = (uint8_t) std::clamp ((int) ((float) screened * a + (float) d[c] * keep), 0, 255);
            }
            d[argb::alphaByte] = (uint8_t) std::clamp ((int) (a * (float) o[argb::alphaByte] + keep * (float) d[argb::alphaByte]), 0, 255);
        }

    applyScreenBlend (destination, source, overlay);
    EXPECT_EQ (bytesOf (destination), bytesOf (expected));
}

TEST (SxImageAlphaByteFillRegion, FillsTruncatedInclusiveEdgesWithinTheImage)
{
    // The third region covers columns 1 to 2 of row 0 once its fractions are dropped. The last two
    // must write nothing: one lies wholly outside the 3 x 3 mask, the other has its right edge
    // left of its left edge.
    const struct { PixelRegion region; std::vector<uint8_t> expected; } cases[] = {
        { { 0, 0, 0, 0 }, { 9, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { { -5, -5, 1, 1 }, { 9, 9, 0, 9, 9, 0, 0, 0, 0 } },
        { { 1.7f, 0.2f, 2.9f, 0.9f }, { 0, 9, 9, 0, 0, 0, 0, 0, 0 } },
        { { 2, 2, 500, 500 }, { 0, 0, 0, 0, 0, 0, 0, 0, 9 } },
        { { 5, 5, 9, 9 }, { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { { 2, 0, 1, 2 }, { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        // The expected zeros rely on a new mask starting out cleared and on its rows following
        // each other without padding.
        SxImageAlphaByte mask (3, 3);
        mask.fillRegion (c.region, 9);
        EXPECT_EQ (std::vector<uint8_t> (mask.getPixels(), mask.getPixels() + 9), c.expected)
            << c.region.left << "," << c.region.top << "," << c.region.right << "," << c.region.bottom;
    }
}
