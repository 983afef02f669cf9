/*
 * Compares the box blur and the blurs built on it with slow reference versions, byte for byte.
 * referenceBoxBlur computes the expected result for four-channel and single-channel images, and
 * referenceBlend mixes two colour results for fractional radii. Below radius 3 the expected blur
 * is a blend of the neighbouring whole radii; from 3 on it is two box passes of half the radius.
 * Further tests cover flat images, a shared source and destination, buffers of different sizes,
 * and regions.
 */
#include "foundation/Blur.h"

#include "PixelFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace pixelfixtures;

namespace
{
/** The running-sum box blur exactly as described: one column sum per channel and a count per
    column, a single top-to-bottom sweep, the row sums cleared per row. Straightforward and
    slow on purpose; the real one splits and restructures the loops and must match it bit for
    bit. channels is 4 (colour) or 1 (single channel); the written rectangle is inclusive.
*/
void referenceBoxBlur (const uint8_t* source, int sourceWidth, uint8_t* destination, int destinationWidth,
                       int width, int height, int channels, float radius,
                       int firstX, int lastX, int firstY, int lastY)
{
    // Halves round up: 1.4 gives 1, 1.5 gives 2 and 2.6 gives 3. The window is 2n + 1 pixels on a
    // side.
    const int n = (int) (radius + 0.5f);
    // sums holds, per column and channel, the total over the rows in the current vertical window;
    // counts holds the number of those rows. Both start at zero.
    std::vector<float> sums ((size_t) (width * channels)), counts ((size_t) width);
    const auto at = [&] (int x, int y, int c) { return (float) source[((size_t) y * sourceWidth + x) * channels + c]; };
    // Loads rows 0 to n - 1 only. Row n is added by the first pass of the main loop, which
    // completes the window of row 0. With fewer than n rows the whole image is loaded here.
    for (int y = 0; y < std::min (n, height); ++y)
        for (int x = 0; x < width; ++x)
        {
            for (int c = 0; c < channels; ++c)
                sums[(size_t) (x * channels + c)] += at (x, y, c);
            counts[(size_t) x] += 1.0f;
        }
    for (int y = 0; y < height; ++y)
    {
        std::vector<float> run ((size_t) channels);
        float runCount = 0.0f;
        // k is the column entering on the right and the written pixel lies n behind it, so k runs
        // n past the last column. For the single row 0, 10, 20, 255 with n = 1: at k = 1 the run
        // is 10 over 2 pixels and x = 0 gets 5; at k = 3 column 0 has left and x = 2 gets 285 / 3
        // = 95.
        for (int k = 0; k < width + n; ++k)
        {
            if (k < width)
            {
                for (int c = 0; c < channels; ++c)
                {
                    // Row y + n enters at the bottom and row y - n - 1 leaves at the top. Rows
                    // outside the image are skipped, so nothing is subtracted that was not added
                    // before.
                    if (y + n < height)
                        sums[(size_t) (k * channels + c)] += at (k, y + n, c);
                    if (y - n - 1 >= 0)
                        sums[(size_t) (k * channels + c)] -= at (k, y - n - 1, c);
                }
                // Uses the same two conditions as the sums, so the count stays equal to the number
                // of rows in them. It grows when a row only enters, shrinks when one only leaves,
                // and otherwise keeps its value.
                counts[(size_t) k] += (y + n < height ? 1.0f : 0.0f) - (y - n - 1 >= 0 ? 1.0f : 0.0f);
                for (int c = 0; c < channels; ++c)
                    run[(size_t) c] += sums[(size_t) (k * channels + c)];
                runCount += counts[(size_t) k];
            }
            // Column k - 2n - 1 was brought to the current row earlier in this same loop, so what
            // is taken out equals what was added.
            if (k - 2 * n - 1 >= 0)
            {
                for (int c = 0; c < channels; ++c)
                    run[(size_t) c] -= sums[(size_t) ((k - 2 * n - 1) * channels + c)];
                runCount -= counts[(size_t) (k - 2 * n - 1)];
            }
            // Negative until k reaches n, when the centre of the window enters the image.
            const int x = k - n;
            // The sums are kept up outside the rectangle too; only the write is limited. Dividing
            // by runCount averages just the pixels inside the image, and the int cast drops the
            // fraction, so 137.5 becomes 137.
            if (x >= 0 && x >= firstX && x <= lastX && y >= firstY && y <= lastY)
                for (int c = 0; c < channels; ++c)
                    destination[((size_t) y * destinationWidth + x) * channels + c] = (uint8_t) (int) (run[(size_t) c] / runCount);
        }
    }
}

SxImageRgbaBytes referenceBoxBlur (const SxImageRgbaBytes& source, float radius)
{
    // The copy only gives the result its size; the full rectangle passed below overwrites all of
    // it.
    SxImageRgbaBytes result (source);
    referenceBoxBlur (source.getPixels(), source.getWidth(), result.getPixels(), result.getWidth(),
                      source.getWidth(), source.getHeight(), 4, radius,
                      0, source.getWidth() - 1, 0, source.getHeight() - 1);
    return result;
}

/** trunc(t x w + d x (1 - w)) per channel in single precision, clamped. */
SxImageRgbaBytes referenceBlend (const SxImageRgbaBytes& narrow, const SxImageRgbaBytes& wide, float w)
{
    SxImageRgbaBytes result (narrow);
    for (size_t i = 0; i < result.getByteCount(); ++i)
    {
        // w is the share of wide. With w = 0.5, the bytes 10 and 21 give 15.5, stored as 15.
        const float mixed = (float) wide.getPixels()[i] * w + (float) narrow.getPixels()[i] * (1.0f - w);
        result.getPixels()[i] = (uint8_t) std::min (255, std::max (0, (int) mixed));
    }
    return result;
}

// The function pointer lets boxBlur and blurImage share this helper. The destination is a separate
// image, which makes the result a reference for the in-place tests.
SxImageRgbaBytes blurred (const SxImageRgbaBytes& source, float radius, void (*blur) (const SxImageRgbaBytes&, SxImageRgbaBytes&, float))
{
    SxImageRgbaBytes destination (source.getWidth(), source.getHeight());
    blur (source, destination, radius);
    return destination;
}

SxImageAlphaByte blurredAlpha (const SxImageAlphaByte& source, float radius)
{
    SxImageAlphaByte destination (source.getWidth(), source.getHeight());
    blurAlphaImage (source, destination, radius);
    return destination;
}
} // namespace

TEST (BoxBlur, AveragesTheWindowInsideTheImageAndTruncates)
{
    // Cut windows at both ends average only what lies inside: (0+10)/2, 30/3, 285/3, 275/2.
    const auto row = greyRow ({ 0, 10, 20, 255 });
    EXPECT_EQ (bytesOf (blurred (row, 1.0f, boxBlur)), bytesOf (greyRow ({ 5, 10, 95, 137 })));
    // Radius 1.5 widens the window to 5: 30/3, 285/4, 285/4, 285/3.
    EXPECT_EQ (bytesOf (blurred (row, 1.5f, boxBlur)), bytesOf (greyRow ({ 10, 71, 71, 95 })));
}

TEST (BoxBlur, MatchesTheSingleSweepRunningSumsBitForBit)
{
    struct Case { int width, height; float radius; int low, high; };
    // The last case can pass 2^24 = 16777216, above which a float no longer holds every integer. A
    // full window at radius 127 sums to at most 255 x 255 x 255 = 16581375 and is still exact; at
    // 140 it covers 281 x 281 pixels and can reach about 20.1 million.
    const Case cases[] = {
        { 37, 300, 1.0f, 0, 255 },   // many row bands
        { 64, 200, 1.4f, 0, 255 },   // still a 3 x 3 window
        { 50, 120, 2.6f, 0, 255 },
        { 23, 310, 20.0f, 0, 255 },
        { 9, 40, 30.0f, 0, 255 },    // window wider than the image
        // Wider than 127: the float row sums round, so their order decides the last bits.
        { 300, 290, 140.0f, 200, 255 },
    };
    for (const auto& c : cases)
    {
        const auto source = randomRgba (c.width, c.height, 7, c.low, c.high);
        EXPECT_EQ (bytesOf (blurred (source, c.radius, boxBlur)), bytesOf (referenceBoxBlur (source, c.radius)))
            << c.width << "x" << c.height << " radius " << c.radius;
    }
}

TEST (BoxBlur, RadiusBelowOneCopiesAndSmallImagesSurvive)
{
    const auto source = randomRgba (5, 4, 3);
    // Both radii would round to n = 1 and blur, so the copy has to be decided from the radius
    // itself and not from n.
    EXPECT_EQ (bytesOf (blurred (source, 0.9f, boxBlur)), bytesOf (source));
    EXPECT_EQ (bytesOf (blurred (source, 0.5f, boxBlur)), bytesOf (source));

    const auto single = randomRgba (1, 1, 4);
    // Nearly the whole window lies outside; the one pixel divided by a count of 1 must come back
    // unchanged.
    for (float radius : { 1.0f, 3.0f, 200.0f })
        EXPECT_EQ (bytesOf (blurred (single, radius, boxBlur)), bytesOf (single));

    // A source without pixels shares no area with the destination, so nothing may be written.
    SxImageRgbaBytes empty;
    auto untouched = randomRgba (3, 3, 5);
    const auto before = bytesOf (untouched);
    boxBlur (empty, untouched, 2.0f);
    EXPECT_EQ (bytesOf (untouched), before);
}

TEST (BoxBlur, UniformImageStaysUniformAtTheBorders)
{
    // At the borders the sum must be divided by the smaller number of pixels inside; a fixed
    // divisor would darken the edges.
    for (float radius : { 1.0f, 2.0f, 7.0f, 60.0f })
    {
        SxImageRgbaBytes source (41, 33);
        source.fill (argb::pack (255, 77, 200, 3));
        EXPECT_EQ (bytesOf (blurred (source, radius, boxBlur)), bytesOf (source)) << radius;
    }
}

TEST (BoxBlur, SameImageAsSourceAndDestinationReadsTheOriginal)
{
    const auto source = randomRgba (31, 40, 11);
    auto inPlace = SxImageRgbaBytes (source);
    // Rows that already have their result are needed again when they leave the window, so the blur
    // must not read its own output back.
    boxBlur (inPlace, inPlace, 3.0f);
    EXPECT_EQ (bytesOf (inPlace), bytesOf (blurred (source, 3.0f, boxBlur)));
}

TEST (BoxBlur, LargerDestinationBlursOnlyTheCommonArea)
{
    const auto source = randomRgba (10, 6, 12);
    auto destination = randomRgba (14, 9, 13);
    // (12, 8) lies beyond the source in both directions. (11, 2), checked at the end, is beyond it
    // only in x and would catch a row written too far.
    const auto before = destination.getPixel (12, 8);
    boxBlur (source, destination, 2.0f);

    const auto expected = referenceBoxBlur (source, 2.0f);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ (destination.getPixel (x, y), expected.getPixel (x, y)) << x << "," << y;
    EXPECT_EQ (destination.getPixel (12, 8), before);
    // The same size and seed rebuild the destination's original content for the comparison.
    EXPECT_EQ (destination.getPixel (11, 2), randomRgba (14, 9, 13).getPixel (11, 2));
}

TEST (BoxBlurAlpha, MatchesTheSingleSweepRunningSumsInsideTheRegionOnly)
{
    struct Case { int width, height; float radius; PixelRegion region; bool useRegion; };
    const Case cases[] = {
        { 37, 301, 1.0f, {}, false },     // rows in groups of four plus a remainder
        { 50, 90, 6.2f, { 3.7f, 10.2f, 20.9f, 60.5f }, true },
        { 20, 30, 2.0f, { -5, -5, 100, 100 }, true },
        { 290, 280, 135.0f, {}, false },  // rounding row sums
    };
    for (const auto& c : cases)
    {
        // Values from 200 up make the sums large at radii above 127, where float rounding can set
        // in.
        const auto source = randomAlpha (c.width, c.height, 21, c.radius > 127 ? 200 : 0, 255);
        SxImageAlphaByte destination = randomAlpha (c.width, c.height, 22);
        // Starts as a copy of the noisy destination, so pixels outside the region have to keep
        // their old values to match.
        SxImageAlphaByte expected (destination);
        boxBlurAlpha (source, destination, c.useRegion ? &c.region : nullptr, c.radius);

        int firstX = 0, lastX = c.width - 1, firstY = 0, lastY = c.height - 1;
        if (c.useRegion)
        {
            // Region edges are cut to whole pixels, clamped to the image and inclusive: 3.7
            // becomes 3, 20.9 becomes 20, -5 becomes 0, and 100 in a 20-pixel-wide image becomes
            // 19.
            firstX = std::max (0, (int) c.region.left);
            lastX = std::min (c.width - 1, (int) c.region.right);
            firstY = std::max (0, (int) c.region.top);
            lastY = std::min (c.height - 1, (int) c.region.bottom);
        }
        referenceBoxBlur (source.getPixels(), c.width, expected.getPixels(), c.width, c.width, c.height, 1,
                          c.radius, firstX, lastX, firstY, lastY);
        EXPECT_EQ (bytesOf (destination), bytesOf (expected)) << c.width << "x" << c.height << " radius " << c.radius;
    }
}

TEST (BoxBlurAlpha, InvertedRegionWritesNothingAndSmallRadiusCopies)
{
    const auto source = randomAlpha (12, 10, 31);
    auto destination = randomAlpha (12, 10, 32);
    const auto before = bytesOf (destination);
    // One pair of edges runs backwards, so no pixel lies in the region. The call must neither swap
    // the edges nor fall back to the whole image.
    const PixelRegion inverted { 8, 2, 3, 6 };
    boxBlurAlpha (source, destination, &inverted, 2.0f);
    EXPECT_EQ (bytesOf (destination), before);

    boxBlurAlpha (source, destination, nullptr, 0.9f);
    EXPECT_EQ (bytesOf (destination), bytesOf (source));

    // A smaller destination receives the pixels at the coordinates both images have.
    SxImageAlphaByte smaller (5, 4);
    boxBlurAlpha (source, smaller, nullptr, 0.5f);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ (smaller.getPixel (x, y), source.getPixel (x, y));
}

TEST (BlurImage, BelowThreeBlendsTheNeighbouringBoxBlurs)
{
    const auto source = randomRgba (29, 23, 41);
    // At a whole radius the weight formula used below gives 2 - 2 + 1 = 1, so only the wide blur
    // counts and the result is a plain box blur.
    EXPECT_EQ (bytesOf (blurred (source, 2.0f, blurImage)), bytesOf (referenceBoxBlur (source, 2.0f)));
    EXPECT_EQ (bytesOf (blurred (source, 1.0f, blurImage)), bytesOf (referenceBoxBlur (source, 1.0f)));

    struct Case { float radius; float narrow; float wide; };
    const Case cases[] = {
        { 2.5f, 2.0f, 3.0f },
        { 2.3f, 2.0f, 3.0f },
        { 1.7f, 1.0f, 2.0f },
        { 0.4f, 0.0f, 1.0f },  // the narrow side is the source itself
    };
    for (const auto& c : cases)
    {
        const auto narrow = c.narrow < 1.0f ? SxImageRgbaBytes (source) : referenceBoxBlur (source, c.narrow);
        // How far the radius lies from narrow towards wide: 2.3 - 3 + 1 = 0.3. Another order of
        // operations could round w differently and change a truncated byte.
        const float w = c.radius - std::ceil (c.radius) + 1.0f;
        const auto expected = referenceBlend (narrow, referenceBoxBlur (source, c.wide), w);
        EXPECT_EQ (bytesOf (blurred (source, c.radius, blurImage)), bytesOf (expected)) << c.radius;
    }
}

TEST (BlurImage, FromThreeOnTwoBoxPassesOfHalfTheRadius)
{
    const auto source = randomRgba (40, 35, 43);
    struct Case { float radius; float halfRadius; };
    // Half of 5.5 is 2.75, which rounds to n = 3, while half of 18 is exactly 9. The first pass is
    // truncated to bytes before the second reads it, so the two cannot be merged into one float
    // calculation.
    const Case cases[] = { { 3.0f, 1.5f }, { 18.0f, 9.0f }, { 5.5f, 2.75f } };
    for (const auto& c : cases)
        EXPECT_EQ (bytesOf (blurred (source, c.radius, blurImage)),
                   bytesOf (referenceBoxBlur (referenceBoxBlur (source, c.halfRadius), c.halfRadius)))
            << c.radius;
    // Radius 3 is two passes with n = 2, not one with n = 3.
    EXPECT_NE (bytesOf (blurred (source, 3.0f, blurImage)), bytesOf (referenceBoxBlur (source, 3.0f)));
}

TEST (BlurImage, UniformImageStaysUniformAtTheRadiiThatKeepIt)
{
    SxImageRgbaBytes source (17, 13);
    source.fill (argb::pack (255, 103, 91, 26));
    // The float blend v x w + v x (1 - w) can land just below v and truncate to v - 1, so a flat
    // image need not survive every fractional radius. At 2.5 both weights are 0.5 and the sum is
    // exact.
    for (float radius : { 1.0f, 2.0f, 2.5f, 3.0f, 4.7f, 18.0f })
        EXPECT_EQ (bytesOf (blurred (source, radius, blurImage)), bytesOf (source)) << radius;
}

TEST (BlurImage, SameImageAndLargerDestination)
{
    const auto source = randomRgba (21, 19, 45);
    for (float radius : { 0.4f, 2.5f, 6.0f })
    {
        // Radii 0.4 and 2.5 blend two versions of the source, so its pixels must still be
        // available after the first version is made; 6 takes the path with two passes.
        SxImageRgbaBytes inPlace (source);
        blurImage (inPlace, inPlace, radius);
        EXPECT_EQ (bytesOf (inPlace), bytesOf (blurred (source, radius, blurImage))) << radius;
    }

    // A larger destination is blurred over the source's area only.
    auto destination = randomRgba (25, 22, 46);
    const auto corner = destination.getPixel (24, 21);
    blurImage (source, destination, 2.5f);
    EXPECT_EQ (destination.getPixel (24, 21), corner);
    const auto expected = blurred (source, 2.5f, blurImage);
    // (20, 18) is the last pixel of the source area, while (24, 21) above is the last of the
    // destination.
    EXPECT_EQ (destination.getPixel (20, 18), expected.getPixel (20, 18));

    // A smaller destination: both blurs see only the common area.
    SxImageRgbaBytes smaller (7, 5);
    blurImage (source, smaller, 2.5f);
    // Cropping before the reference blur shows that source pixels from column 7 or row 5 on must
    // not bleed into the edge of the small result.
    SxImageRgbaBytes common (7, 5);
    common.copyPixelsFrom (source);
    EXPECT_EQ (bytesOf (smaller),
               bytesOf (referenceBlend (referenceBoxBlur (common, 2.0f), referenceBoxBlur (common, 3.0f), 0.5f)));
}

TEST (BlurAlphaImage, BlendsInFixedPointBelowThreeAndPassesTwiceFromThree)
{
    const auto source = randomAlpha (33, 27, 51);
    // Returns a new image, so that two passes can be nested in one expression.
    const auto box = [&] (const SxImageAlphaByte& in, float radius) {
        SxImageAlphaByte out (in.getWidth(), in.getHeight());
        referenceBoxBlur (in.getPixels(), in.getWidth(), out.getPixels(), out.getWidth(), in.getWidth(),
                          in.getHeight(), 1, radius, 0, in.getWidth() - 1, 0, in.getHeight() - 1);
        return out;
    };

    for (float radius : { 0.4f, 1.25f, 2.5f, 2.9f })
    {
        const auto narrow = radius < 1.0f ? SxImageAlphaByte (source) : box (source, std::trunc (radius));
        const auto wide = box (source, std::ceil (radius));
        // The weight in 256ths with the fraction dropped: radius 1.25 gives 0.25 and so 64, radius
        // 0.4 gives 102.
        const int w8 = (int) ((radius - std::ceil (radius) + 1.0f) * 256.0f);
        SxImageAlphaByte expected (narrow);
        // Adding 127 before the shift rounds to the nearest value, with exact halves going down: a
        // remainder of 128 becomes 255 and is cut off, while 129 becomes 256 and carries.
        for (size_t i = 0; i < expected.getByteCount(); ++i)
            expected.getPixels()[i] = (uint8_t) ((wide.getPixels()[i] * w8 + narrow.getPixels()[i] * (256 - w8) + 127) >> 8);
        EXPECT_EQ (bytesOf (blurredAlpha (source, radius)), bytesOf (expected)) << radius;
    }

    EXPECT_EQ (bytesOf (blurredAlpha (source, 2.0f)), bytesOf (box (source, 2.0f)));
    EXPECT_EQ (bytesOf (blurredAlpha (source, 5.5f)), bytesOf (box (box (source, 2.75f), 2.75f)));

    SxImageAlphaByte inPlace (source);
    blurAlphaImage (inPlace, inPlace, 5.5f);
    EXPECT_EQ (bytesOf (inPlace), bytesOf (blurredAlpha (source, 5.5f)));
    SxImageAlphaByte inPlaceFractional (source);
    blurAlphaImage (inPlaceFractional, inPlaceFractional, 1.25f);
    EXPECT_EQ (bytesOf (inPlaceFractional), bytesOf (blurredAlpha (source, 1.25f)));
}

TEST (BlurAlphaImage, UniformImageStaysUniformAtEveryRadius)
{
    SxImageAlphaByte source (19, 14);
    std::memset (source.getPixels(), 201, source.getByteCount());
    // The two weights add up to 256, so a fractional radius below 3 gives (201 x 256 + 127) >> 8 =
    // 201. The colour blend in floats has no such guarantee, hence its narrower choice of radii.
    for (float radius : { 0.3f, 1.0f, 1.6f, 2.5f, 3.0f, 7.3f, 30.0f })
        EXPECT_EQ (bytesOf (blurredAlpha (source, radius)), bytesOf (source)) << radius;
}

TEST (BlurAlphaImage, LargerDestinationIsBlendedOnlyWhereTheSourceReaches)
{
    const auto source = randomAlpha (9, 8, 61);
    auto destination = randomAlpha (15, 12, 62);
    // (13, 10) is past the 9 x 8 source and must keep its value, while (4, 4) lies inside and must
    // match a blur into a destination of equal size.
    const auto outside = destination.getPixel (13, 10);
    blurAlphaImage (source, destination, 1.5f);
    EXPECT_EQ (destination.getPixel (13, 10), outside);
    EXPECT_EQ (destination.getPixel (4, 4), blurredAlpha (source, 1.5f).getPixel (4, 4));
}
