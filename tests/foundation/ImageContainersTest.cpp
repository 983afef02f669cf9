/*
 * Pins down the pixel containers with small pictures whose contents can be worked out by hand:
 * four-byte colour pixels, one-byte alpha pixels and the counted pointers that own them. Region
 * edges are floats and inclusive, so the far edge of a picture 100 pixels wide is 99; the clip,
 * fill and blit tests rest on that. The blit tests copy from a ramp whose values tell which pixel
 * they came from.
 */
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using RgbaPtr = OwnedImage;

// Stores y * 10 + x, so (7, 2) holds 27 and a copied pixel reveals its origin. Values stay
// distinct only up to 10 columns, and the byte wraps past 255.
SxImageAlphaByte rampAlphaImage (int width, int height)
{
    SxImageAlphaByte image (width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel ((uint8_t) (y * 10 + x), x, y);
    return image;
}
} // namespace

TEST (ClipRectangle, ClipsEachEdgeOnItsOwnAndExpandsTheMarkers)
{
    // Four zeros and the unbounded marker both mean the whole picture, so they grow to the bounds.
    // Other regions have their edges clamped one by one: -10 becomes 0 and 5000 becomes 99, while
    // 5 and 20 are kept.
    const PixelRegion bounds { 0, 0, 99, 99 };
    struct Case { PixelRegion in, expected; };
    const Case cases[] = {
        { { 0, 0, 0, 0 }, bounds },
        { PixelRegion::unbounded(), bounds },
        { { -10, 5, 5000, 20 }, { 0, 5, 99, 20 } },
        { { 200, 300, 400, 500 }, { 99, 99, 99, 99 } },      // wholly outside: onto the far edge
        { { -50, -60, -5, -6 }, { 0, 0, 0, 0 } },             // wholly outside: onto the near edge
        { { 10.5f, 20.25f, 30.75f, 40 }, { 10.5f, 20.25f, 30.75f, 40 } },
    };
    for (const auto& c : cases)
    {
        auto region = c.in;
        clipRectangle (region, bounds);
        EXPECT_EQ (region, c.expected) << c.in.left << "," << c.in.top << "," << c.in.right << "," << c.in.bottom;
    }
}

TEST (SxImageRgbaBytes, NewImageIsTransparentBlackWithContiguousRows)
{
    SxImageRgbaBytes image (3, 2);
    ASSERT_EQ (image.getByteCount(), 24u);
    for (size_t i = 0; i < 24; ++i)
        EXPECT_EQ (image.getPixels()[i], 0);
    // Column 3 is one past the last column; reads outside give 0, the same value as transparent
    // black.
    EXPECT_EQ (image.getPixel (3, 0), 0u);
    EXPECT_EQ (image.getPixel (-1, 0), 0u);
    EXPECT_EQ (image.getRowPointer (1), image.getPixels() + 12);
    EXPECT_TRUE (image.ownsData());
    EXPECT_FALSE (image.isSwappedOut());
}

TEST (SxImageRgbaBytes, PackedArgbIsStoredAlphaRedGreenBlueInMemory)
{
    SxImageRgbaBytes image (3, 2);
    image.setPixel (argb::pack (255, 102, 85, 68), 1, 1);
    const uint8_t* p = image.getPixels() + ((1 * 3) + 1) * 4;
    EXPECT_EQ (p[0], 255);
    EXPECT_EQ (p[1], 102);
    EXPECT_EQ (p[2], 85);
    EXPECT_EQ (p[3], 68);
    EXPECT_EQ (image.getPixel (1, 1), argb::pack (255, 102, 85, 68));

    uint8_t buffer[4] = { 9, 9, 9, 9 };
    image.getPixel (buffer, 7, 7); // outside: the buffer keeps its bytes
    EXPECT_EQ (buffer[0], 9);
    image.getPixel (buffer, 1, 1);
    EXPECT_EQ (buffer[1], 102);
}

TEST (SxImageRgbaBytes, EveryImageGetsTheNextSwapNameAndCopiesGetTheirOwn)
{
    SxImageRgbaBytes first (1, 1);
    SxImageRgbaBytes second (1, 1);
    // The numbers are compared relative to the first one, because pictures made earlier in the
    // process may already have moved the counter on.
    const auto a = first.getSwapName().getLargeIntValue();
    EXPECT_EQ (second.getSwapName().getLargeIntValue(), a + 1);

    // The pointer takes over the reference the clone is born with, so the count stays at 1;
    // sharing(), used further down, adds one instead.
    RgbaPtr copy (second.clone());
    EXPECT_EQ (copy->getSwapName().getLargeIntValue(), a + 2);
    EXPECT_EQ (copy->getReferenceCount(), 1);
}

TEST (SxImageRgbaBytes, FillRegionClipsToTheImage)
{
    SxImageRgbaBytes image (4, 4);
    const auto red = argb::pack (255, 255, 0, 0);

    PixelRegion zeros { 0, 0, 0, 0 };
    image.fillRegion (&zeros, red);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ (image.getPixel (x, y), red);

    image.clear();
    // Clipped to 0..1 in both directions, which with inclusive edges is 2 x 2 pixels.
    PixelRegion topLeft { -5, -5, 1, 1 };
    image.fillRegion (&topLeft, red);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ (image.getPixel (x, y), (x <= 1 && y <= 1) ? red : 0u) << x << "," << y;
}

TEST (SxImageRgbaBytes, CopyPixelsFromCopiesWhatBothImagesShare)
{
    SxImageRgbaBytes big (4, 4), small (2, 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            big.setPixel ((PackedArgb) (y * 4 + x + 1), x, y);

    // Pixels are matched by position, not by running order: small (1, 1) takes big (1, 1), which
    // is 1 * 4 + 1 + 1 = 6.
    small.copyPixelsFrom (big);
    EXPECT_EQ (small.getPixel (0, 0), 1u);
    EXPECT_EQ (small.getPixel (1, 1), 6u);

    small.fill (77);
    big.copyPixelsFrom (small);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ (big.getPixel (x, y), (x < 2 && y < 2) ? 77u : (PackedArgb) (y * 4 + x + 1));
}

TEST (SxImageRgbaBytes, RowsAndColumnsRoundTrip)
{
    SxImageRgbaBytes image (3, 2);
    const uint32_t column[2] = { 0x11223344u, 0x55667788u };
    image.putColumn (column, 2);
    uint32_t back[2] = {};
    image.getColumn (back, 2);
    EXPECT_EQ (back[0], column[0]);
    EXPECT_EQ (back[1], column[1]);

    // Twelve bytes hold one row of 3 pixels. Row 1 ends in the second column value, so copying it
    // over row 0 replaces 0x11223344 at (2, 0).
    uint8_t row[12];
    image.getRow (row, 1);
    image.putRow (row, 0);
    EXPECT_EQ (image.getPixel (2, 0), 0x55667788u);
}

TEST (SxImageRgbaBytes, EmptyAndNegativeSizesHoldNoPixels)
{
    SxImageRgbaBytes empty;
    EXPECT_TRUE (empty.isEmpty());
    EXPECT_EQ (empty.getPixel (0, 0), 0u);
    empty.fill (5);
    empty.clear();

    // A negative width counts as no pixels; multiplied out as an unsigned size it would become
    // huge.
    SxImageRgbaBytes negative (-4, 3);
    EXPECT_TRUE (negative.isEmpty());
    EXPECT_EQ (negative.getByteCount(), 0u);
}

TEST (SxSmartPtr, ReferencesShareMoveAndTheLastOneDeletesThePicture)
{
    auto image = makeImage<SxImageAlphaByte> (2, 2);
    auto* const raw = image.get();
    EXPECT_EQ (raw->getReferenceCount(), 1);
    {
        const auto copy = image;
        const auto shared = OwnedAlphaImage::sharing (raw);
        EXPECT_EQ (raw->getReferenceCount(), 3);
    }
    EXPECT_EQ (raw->getReferenceCount(), 1);

    auto moved = std::move (image);
    EXPECT_EQ (image, nullptr);
    EXPECT_EQ (moved.get(), raw);
    EXPECT_EQ (raw->getReferenceCount(), 1);

    // The count is 1 here, so letting go of the old picture before taking the new one would delete
    // it.
    moved = moved; // self-assignment keeps the picture
    EXPECT_EQ (raw->getReferenceCount(), 1);
    moved.reset(); // ASan reports a leak if this does not delete
    EXPECT_EQ (moved, nullptr);
}

TEST (SxImageAlphaByte, GreyOfColourIsIntegerMeanIgnoringAlpha)
{
    SxImageRgbaBytes colour (2, 1);
    // (255 + 255 + 254) / 3 truncates to 254 although alpha is 0, and (1 + 1 + 0) / 3 truncates to
    // 0.
    colour.setPixel (argb::pack (0, 255, 255, 254), 0, 0);
    colour.setPixel (argb::pack (255, 1, 1, 0), 1, 0);
    SxImageAlphaByte grey (colour);
    EXPECT_EQ (grey.getPixel (0, 0), 254);
    EXPECT_EQ (grey.getPixel (1, 0), 0);
}

TEST (BlitAlphaRegion, ClipsToBothImages)
{
    const auto source = rampAlphaImage (10, 10);
    SxImageAlphaByte destination (5, 5);
    // Placing the source at (-3, 2) makes destination (x, y) read source (x + 3, y - 2): (4, 4)
    // gets (7, 2), which is 27, and rows 0 and 1 stay 0.
    blitAlphaRegion (destination, source, { 0, 0, 9, 9 }, -3.0f, 2.0f);

    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ (destination.getPixel (x, y), y < 2 ? 0 : source.getPixel (x + 3, y - 2)) << x << "," << y;
}

TEST (BlitAlphaRegion, RegionsReachingOutsideTheSourceReadNothingOutside)
{
    const auto source = rampAlphaImage (4, 4);
    SxImageAlphaByte destination (8, 8);
    blitAlphaRegion (destination, source, { -6, -6, 20, 20 }, 0.0f, 0.0f);
    // ox = 6: destination columns 6 and 7 take source columns 0 and 1.
    EXPECT_EQ (destination.getPixel (6, 6), source.getPixel (0, 0));
    EXPECT_EQ (destination.getPixel (7, 7), source.getPixel (1, 1));
    EXPECT_EQ (destination.getPixel (5, 5), 0);
}

TEST (BlitAlphaRegion, SameSizedWholeCopy)
{
    const auto source = rampAlphaImage (6, 3);
    SxImageAlphaByte destination (6, 3);
    blitAlphaRegion (destination, source, { 0, 0, 5, 2 }, 0.0f, 0.0f);
    EXPECT_EQ (std::memcmp (destination.getPixels(), source.getPixels(), 18), 0);
}

TEST (SampleAlphaImage, BilinearFixedPoint)
{
    SxImageAlphaByte image (2, 2);
    image.setPixel (0, 0, 0);
    image.setPixel (255, 1, 0);
    image.setPixel (100, 0, 1);
    image.setPixel (50, 1, 1);

    struct Case { float x, y; int expected; };
    // Fractions become weights out of 256, so 0.5 is 128. Both rows are blended across first and
    // their rounded results then blended downwards, which is why the centre is built from 127 and
    // 75.
    const Case cases[] = {
        { 0.0f, 0.0f, 0 }, { 1.0f, 0.0f, 255 }, { 0.0f, 1.0f, 100 }, { 1.0f, 1.0f, 50 },
        { 0.5f, 0.0f, 127 },                                 // (255 x 128 + 127) >> 8
        { 0.5f, 1.0f, 75 },                                  // (100 x 128 + 50 x 128 + 127) >> 8
        { 0.5f, 0.5f, 101 },                                 // (127 x 128 + 75 x 128 + 127) >> 8
        { 0.25f, 0.0f, 64 },                                 // (255 x 64 + 127) >> 8
    };
    for (const auto& c : cases)
        EXPECT_EQ (sampleAlphaImage (image, 1, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST (SampleAlphaImage, BicubicReturnsThePixelAtWholePositionsAndClamps)
{
    const auto image = rampAlphaImage (5, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ (sampleAlphaImage (image, 2, (float) x, (float) y), image.getPixel (x, y));

    // The row is 0, 0, 255, 255. Position 1.5 lies midway between the two levels, where 127.5
    // comes out as 128; the bilinear case above gives 127 for the same middle.
    SxImageAlphaByte step (4, 1);
    step.setPixel (255, 2, 0);
    step.setPixel (255, 3, 0);
    // Half way up a hard step the cubic kernel overshoots below zero, which clamps to 0 ...
    EXPECT_EQ (sampleAlphaImage (step, 2, 0.5f, 0.0f), 0);
    // ... and half way across the step gives the middle.
    EXPECT_EQ (sampleAlphaImage (step, 2, 1.5f, 0.0f), 128);
}
