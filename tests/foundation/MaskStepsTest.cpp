/*
 * Checks the steps that build and combine masks: union, inversion, channel masks, the infrared
 * glow and the scaled copy of a mask region. Where the inputs are bytes, the pictures are laid out
 * so that columns run through one operand and rows through the other, which tests every pair at
 * once. Expected values come from plain formulas or from a slow copy of the method, and must match
 * exactly. Destinations of the region copy are filled with 7 beforehand, so pixels that should not
 * be written can be told apart.
 */
#include "PixelFixtures.h"

#include "foundation/AlphaRegionCopy.h"
#include "foundation/Compositing.h"
#include "foundation/InfraredGlow.h"
#include "foundation/MaskOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

using pixelfixtures::bytesOf;

TEST (MaskSteps, UnionAndInversionForEveryPairOfBytes)
{
    // Row y of one mask meets column x of the other: every pair of bytes, split into bands.
    SxImageAlphaByte lit (256, 256), other (256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            lit.setPixel ((uint8_t) x, x, y);
            other.setPixel ((uint8_t) y, x, y);
        }

    uniteMasks (lit, other);
    // The product is divided as an integer and so rounded down: for 100 and 200, 200 * 155 / 255
    // is 121 and the union is 221. The inversion below works on this result and gives 34.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ (lit.getPixel (x, y), (uint8_t) (x + y * (255 - x) / 255)) << x << " " << y;

    invertMask (lit);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ (lit.getPixel (x, y), (uint8_t) (255 - (uint8_t) (x + y * (255 - x) / 255))) << x << " " << y;

    // Masks of other sizes meet over the area both have; empty ones change nothing.
    SxImageAlphaByte wide (4, 1), narrow (2, 2), empty;
    std::memset (wide.getPixels(), 100, wide.getByteCount());
    std::memset (narrow.getPixels(), 255, narrow.getByteCount());
    // Only the 2 x 1 area at the top left is common to both. There 100 + 255 * 155 / 255 makes
    // 255, and the other two pixels keep their 100.
    uniteMasks (wide, narrow);
    EXPECT_EQ (bytesOf (wide), (std::vector<uint8_t> { 255, 255, 100, 100 }));
    uniteMasks (wide, empty);
    invertMask (empty);
    EXPECT_EQ (bytesOf (wide), (std::vector<uint8_t> { 255, 255, 100, 100 }));
}

TEST (MaskSteps, SetOpaqueChangesOnlyTheAlpha)
{
    auto image = pixelfixtures::randomRgba (33, 17, 5);
    auto expected = bytesOf (image);
    // The loop starts at the alpha byte's offset within a pixel and steps by whole pixels, so
    // colour bytes in the expected list stay as they were.
    for (size_t i = argb::alphaByte; i < expected.size(); i += 4)
        expected[i] = 255;
    setOpaque (image);
    EXPECT_EQ (bytesOf (image), expected);
}

TEST (InfraredSteps, ChannelMaskAndGlow)
{
    SxImageRgbaBytes image (2, 1);
    image.setPixel (argb::pack (255, 200, 100, 50), 0, 0);
    image.setPixel (argb::pack (0, 255, 255, 255), 1, 0);

    // Weights that sum to slightly more than 1 clamp at 255.
    SxImageAlphaByte mask (2, 1);
    makeChannelMask (mask, image, 0.5f, 0.495f, 0.01f);
    // The exact sum is 100 + 49.5 + 0.5 = 150, a whole number that float rounding could just miss.
    // The expected value therefore repeats the float expression instead of naming 150.
    EXPECT_EQ (mask.getPixel (0, 0), (int) (200 * 0.5f + 100 * 0.495f + 50 * 0.01f));
    // The weights add up to 1.005, so white gives about 256.3 and has to be clamped. The pixel's
    // alpha of 0 plays no part.
    EXPECT_EQ (mask.getPixel (1, 0), 255);

    // Weights (1, 0, 0): red is replaced by the mask, green and blue stay, alpha is kept.
    makeChannelMask (mask, image, 1.0f, 0.0f, 0.0f);
    mask.setPixel (90, 0, 0);
    applyInfraredGlow (image, mask, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ (image.getPixel (0, 0), argb::pack (255, 90, 100, 50));

    // Mixed weight: trunc (w m + v (1 - w)).
    image.setPixel (argb::pack (255, 200, 100, 50), 0, 0);
    // The mask is still 90 here. Red becomes 22.5 + 150 = 172.5, cut to 172, green 45 + 50 = 95,
    // and a weight of 0 leaves blue at 50.
    applyInfraredGlow (image, mask, 0.25f, 0.5f, 0.0f);
    EXPECT_EQ (image.getPixel (0, 0), argb::pack (255, (int) (0.25 * 90 + 200 * 0.75), (int) (0.5 * 90 + 100 * 0.5), 50));
}

TEST (InfraredSteps, GlowMatchesThePlainStepsForEveryByteAndMaskValue)
{
    // Weights inside, above and below 0 .. 1; every channel byte meets every mask byte.
    const float weights[3] = { 0.37f, 1.3f, -0.2f };
    SxImageRgbaBytes image (256, 256);
    SxImageAlphaByte mask (256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            // Multiplying by 7, an odd number, modulo 256 only reorders the bytes, so blue also
            // takes each value once per row.
            image.setPixel (argb::pack ((uint8_t) (x ^ y), (uint8_t) x, (uint8_t) (255 - x), (uint8_t) ((x * 7) & 255)), x, y);
            mask.setPixel ((uint8_t) y, x, y);
        }
    SxImageRgbaBytes expected (image);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            uint8_t* pixel = expected.getRowPointer (y) + x * 4;
            for (int c = 0; c < 3; ++c)
            {
                uint8_t& v = pixel[argb::redByte + c];
                // The mask's share is computed in float and the rest in double. Keeping this mix
                // matters, because the results are cut to whole numbers and must agree in every
                // pixel.
                const double value = (double) (weights[c] * (float) y) + (double) v * (1.0 - (double) weights[c]);
                // Limiting to -1 .. 256 first keeps the conversion to int in range; the second
                // clamp then brings the result to a byte.
                v = (uint8_t) std::clamp ((int) std::clamp (value, -1.0, 256.0), 0, 255);
            }
        }
    applyInfraredGlow (image, mask, weights[0], weights[1], weights[2]);
    EXPECT_EQ (bytesOf (image), bytesOf (expected));
}

TEST (AlphaRegionCopy, ModesOnSmallImages)
{
    SxImageAlphaByte source (4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel ((uint8_t) (10 * (y * 4 + x)), x, y);

    const auto copy = [&] (int width, int height, PixelRegion s, PixelRegion d, int mode)
    {
        SxImageAlphaByte out (width, height);
        std::memset (out.getPixels(), 7, out.getByteCount());
        copyAlphaRegion (out, source, s, d, mode);
        std::vector<int> values;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                values.push_back (out.getPixel (x, y));
        return values;
    };

    // Same size: copied unscaled whatever the mode, the regions truncated first.
    for (int mode : { 0, 1, 3, 5 })
        EXPECT_EQ (copy (2, 2, { 1.7f, 1.2f, 3.9f, 3.5f }, { 0.0f, 0.0f, 2.0f, 2.0f }, mode),
                   (std::vector<int> { 50, 60, 90, 100 }))
            << mode;

    // Area average of 2 x 2 blocks; nearest picks the top left of each block.
    EXPECT_EQ (copy (2, 2, { 0, 0, 4, 4 }, { 0, 0, 2, 2 }, 3), (std::vector<int> { 25, 45, 105, 125 }));
    // Mode 4 must agree with mode 3 here: the first block gives (0 + 10 + 40 + 50) / 4 = 25.
    EXPECT_EQ (copy (2, 2, { 0, 0, 4, 4 }, { 0, 0, 2, 2 }, 4), (std::vector<int> { 25, 45, 105, 125 }));
    EXPECT_EQ (copy (2, 2, { 0, 0, 4, 4 }, { 0, 0, 2, 2 }, 0), (std::vector<int> { 0, 20, 80, 100 }));

    // A mode above 4 leaves the destination as it was.
    EXPECT_EQ (copy (2, 2, { 0, 0, 4, 4 }, { 0, 0, 2, 2 }, 5), (std::vector<int> { 7, 7, 7, 7 }));

    // Hostile regions neither crash nor write outside.
    EXPECT_EQ (copy (2, 2, { NAN, 0, INFINITY, 4 }, { 0, 0, 1e30f, -1e30f }, 3).size(), 4u);
}

namespace
{
/** Area average written plainly: every destination pixel visits its source span with float
    bounds, counting the positions outside the source and summing those inside.
*/
SxImageAlphaByte plainAreaAverage (const SxImageAlphaByte& source, int width, int height, PixelRegion s, PixelRegion d)
{
    // All bounds lose their fraction toward zero before any size is computed: -6.5 becomes -6 and
    // 37.2 becomes 37.
    for (float* v : { &s.left, &s.top, &s.right, &s.bottom, &d.left, &d.top, &d.right, &d.bottom })
        *v = (float) (int) *v;
    SxImageAlphaByte out (width, height);
    std::memset (out.getPixels(), 7, out.getByteCount());
    const auto span = [] (int i, float dStart, float dExtent, float sStart, float sExtent, int size) {
        // A destination position covers the source from v0 up to but not including v1. Reducing 97
        // columns to 40, position 1 covers 2.425 to 4.85 and so reads columns 2, 3 and 4. When
        // enlarging, the span is shorter than a pixel and usually reads one column.
        const float v0 = ((float) i - dStart) * sExtent / dExtent + sStart;
        float v1 = ((float) (i + 1) - dStart) * sExtent / dExtent + sStart;
        // A span that is empty, reversed or not a number is widened to one pixel.
        if (! (v1 > v0))
            v1 = v0 + 1.0f;
        return std::pair<int, float> ((int) v0, std::min (v1, (float) size));
    };
    // The right and bottom bounds are included, so one row and one column past the region's size
    // are visited if the image has them.
    for (int y = std::max (0, (int) d.top); y <= std::min ((int) d.bottom, height - 1); ++y)
    {
        const auto rows = span (y, d.top, d.bottom - d.top, s.top, s.bottom - s.top, source.getHeight());
        // A row without source is skipped and keeps its old content, whereas a column without
        // source is written as 0 below. With the region 3, 3, 12, 17, row 17 stays 7 and column 12
        // becomes 0 in the rows above it.
        if (! ((float) rows.first < rows.second))
            continue;
        for (int x = std::max (0, (int) d.left); x <= std::min ((int) d.right, width - 1); ++x)
        {
            const auto cols = span (x, d.left, d.right - d.left, s.left, s.right - s.left, source.getWidth());
            int sum = 0, count = 0;
            for (int sy = rows.first; (float) sy < rows.second; ++sy)
                for (int sx = cols.first; (float) sx < cols.second; ++sx, ++count)
                    if (sx >= 0 && sy >= 0 && sx < source.getWidth() && sy < source.getHeight())
                        sum += source.getPixel (sx, sy);
            // The sum is multiplied by a rounded reciprocal and then cut. A direct division could
            // round differently and end one level away.
            out.setPixel (count == 0 ? (uint8_t) 0 : (uint8_t) (int) ((1.0f / (float) count) * (float) sum), x, y);
        }
    }
    return out;
}
} // namespace

TEST (AlphaRegionCopy, AreaAverageMatchesThePlainSpanLoops)
{
    SxImageAlphaByte source (97, 61);
    std::mt19937 random (5);
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 97; ++x)
            source.setPixel ((uint8_t) random(), x, y);

    struct Case { int width, height; PixelRegion s, d; };
    // The second case counts positions outside the source, which darkens the border; the last
    // leaves most of the destination to keep its 7.
    const Case cases[] = {
        { 40, 23, { 0, 0, 97, 61 }, { 0, 0, 40, 23 } },            // uneven reduction
        { 31, 29, { -13, -7, 110, 70 }, { 0, 0, 31, 29 } },        // source region reaching outside
        { 50, 40, { 5, 3, 90, 58 }, { -6.5f, 4.9f, 37.2f, 60 } },  // destination region cut and fractional
        { 120, 80, { 10, 10, 60, 40 }, { 0, 0, 120, 80 } },        // enlargement
        { 20, 20, { 0, 0, 97, 61 }, { 3, 3, 12, 17 } },            // small part of the destination
    };
    for (const auto& c : cases)
    {
        SxImageAlphaByte out (c.width, c.height);
        std::memset (out.getPixels(), 7, out.getByteCount());
        PixelRegion s = c.s, d = c.d;
        copyAlphaRegion (out, source, s, d, 3);
        const auto expected = plainAreaAverage (source, c.width, c.height, c.s, c.d);
        // The whole buffers are compared, including what lies outside the destination region, so a
        // stray write fails the test as well.
        EXPECT_EQ (std::vector<uint8_t> (out.getPixels(), out.getPixels() + out.getByteCount()),
                   std::vector<uint8_t> (expected.getPixels(), expected.getPixels() + expected.getByteCount()))
            << c.width << "x" << c.height;
    }
}

