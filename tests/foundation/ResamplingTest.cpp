/*
 * Pins down, pixel by pixel, how images are sampled, scaled, resized, cropped and copied. Small
 * images with known pixels go through the operations, and the results are compared with values
 * worked out by hand, with source pixels or with a second route to the same picture. Regions are
 * given by their first and last pixel, so { 0, 0, 3, 3 } spans four pixels each way. The mode
 * number picks the filter: 0 takes the nearest pixel, 1 blends bilinearly, 3 averages areas, and 4
 * averages when shrinking but blends when enlarging.
 */
#include "foundation/Resampling.h"
#include "tests/foundation/PixelFixtures.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pixelfixtures;

namespace
{
std::vector<PackedArgb> row (const SxImageRgbaBytes& image, int y)
{
    std::vector<PackedArgb> out;
    for (int x = 0; x < image.getWidth(); ++x)
        out.push_back (image.getPixel (x, y));
    return out;
}
} // namespace

TEST (Sample, InterpolatesEachChannelWithTruncationAndClampsThePosition)
{
    const auto image = imageOf (2, 2, { p (0, 10, 0, 255), p (255, 20, 99, 0), p (100, 200, 1, 128), p (50, 100, 254, 3) });
    // At (0.25, 0.75) alpha blends to 63.75 in the top row and 87.5 in the bottom one; 0.25 x
    // 63.75 + 0.75 x 87.5 = 81.56 is cut to 81. Positions outside move to the nearest edge, so
    // (-3, 7) reads the bottom left pixel, and a NaN x acts as column 0.
    const struct { float x, y; PackedArgb expected; } cases[] = {
        { 0.25f, 0.75f, p (81, 134, 54, 119) },
        { 0.5f, 0.5f, p (101, 82, 88, 96) },
        { 0.9f, 0.1f, p (211, 28, 102, 24) },
        { 1, 0, p (255, 20, 99, 0) },
        { -3, 7, p (100, 200, 1, 128) },
        { 1.0e30f, -1.0e30f, p (255, 20, 99, 0) },
        { std::numeric_limits<float>::quiet_NaN(), 1, p (100, 200, 1, 128) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (sample (image, c.x, c.y), c.expected) << c.x << "," << c.y;

    EXPECT_EQ (sample (SxImageRgbaBytes(), 0, 0), 0u);
}

TEST (ScaleRegionFrom, AreaAverageTruncatesTheMeanOfEachBox)
{
    // Rows alternate alpha 255, 255, 0, 0 per 2 x 2 block; red counts up.
    auto source = SxImageRgbaBytes (4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel (p (y < 1 ? 255 : (y < 2 ? 255 : 0), x + y * 4, 200, 3), x, y);

    SxImageRgbaBytes destination (2, 2);
    destination.scaleRegionFrom (source, { 0, 0, 3, 3 }, { 0, 0, 1, 1 }, 3);
    // Block (0, 0): alpha 255, 255, 255, 255 over rows 0-1 -> 255; red (0 + 1 + 4 + 5) / 4 = 2.5.
    EXPECT_EQ (row (destination, 0), (std::vector<PackedArgb> { p (255, 2, 200, 3), p (255, 4, 200, 3) }));
    // Colour is averaged without weighting by alpha: the lower left box has alpha 0 but still gets
    // red (8 + 9 + 12 + 13) / 4 = 10.5, cut to 10.
    EXPECT_EQ (row (destination, 1), (std::vector<PackedArgb> { p (0, 10, 200, 3), p (0, 12, 200, 3) }));

    // One block of alpha 255, 255, 0, 0.
    auto halves = imageOf (2, 2, { p (255, 0, 0, 0), p (255, 0, 0, 0), p (0, 0, 0, 0), p (0, 0, 0, 0) });
    SxImageRgbaBytes single (1, 1);
    single.scaleRegionFrom (halves, { 0, 0, 1, 1 }, { 0, 0, 0.5f, 0.5f }, 3);
    EXPECT_EQ (single.getPixel (0, 0), p (127, 0, 0, 0));

    // A source region reaching outside the source counts the missing pixels as transparent black.
    SxImageRgbaBytes outside (1, 1);
    // Columns -2 to 1 and rows 0 to 1 make eight pixels, four of them white, so each channel is 4
    // x 255 / 8 = 127.5, cut to 127.
    outside.scaleRegionFrom (filled (2, 2, p (255, 255, 255, 255)), { -2, 0, 1, 1 }, { 0, 0, 0.5f, 0.5f }, 3);
    EXPECT_EQ (outside.getPixel (0, 0), p (127, 127, 127, 127));
}

TEST (ScaleRegionFrom, BilinearMapsTopLeftAlignedWithoutHalfPixelOffset)
{
    const auto source = imageOf (2, 1, { p (255, 0, 100, 200), p (255, 255, 0, 50) });
    // The step is 2 / 4 = 0.5, so the four columns read positions 0, 0.5, 1 and 1.5, the last one
    // clamped to 1. With a half pixel offset the first would be -0.25.
    for (int mode : { 1, 2, 4, 5 })
    {
        SxImageRgbaBytes destination (4, 1);
        destination.scaleRegionFrom (source, { 0, 0, 1, 0 }, { 0, 0, 3, 0 }, mode);
        EXPECT_EQ (row (destination, 0), (std::vector<PackedArgb> { p (255, 0, 100, 200), p (255, 127, 50, 125),
                                                                    p (255, 255, 0, 50), p (255, 255, 0, 50) }))
            << "mode " << mode;
    }
}

TEST (ScaleRegionFrom, NearestTakesTruncatedPositionsAndBlanksRowsAboveTheSource)
{
    const auto source = numbered (2, 2);
    SxImageRgbaBytes destination = filled (4, 4, p (9, 9, 9, 9));
    destination.scaleRegionFrom (source, { 0, 0, 1, 1 }, { 0, 0, 3, 3 }, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ (destination.getPixel (x, y), source.getPixel (x / 2, y / 2)) << x << "," << y;

    // Rows mapped above the source and columns right of it give transparent black; positions
    // truncate toward zero, so -0.5 reads row 0.
    SxImageRgbaBytes shifted = filled (2, 8, p (9, 9, 9, 9));
    // Destination row y reads source row -2 + y x 0.5. Rows 0 to 2 give -2, -1.5 and -1, all
    // outside; rows 3 to 5 give -0.5, 0 and 0.5, which truncate to row 0. The second column reads
    // source column 2, past the right edge.
    shifted.scaleRegionFrom (source, { 1, -2, 2, 1 }, { 0, 0, 1, 7 }, 0);
    const PackedArgb expected[8] = { 0u, 0u, 0u, source.getPixel (1, 0), source.getPixel (1, 0), source.getPixel (1, 0),
                                     source.getPixel (1, 1), source.getPixel (1, 1) };
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ (row (shifted, y), (std::vector<PackedArgb> { expected[y], 0u })) << "row " << y;
}

TEST (ScaleRegionFrom, EqualSizesCopyWhateverTheModeAndUnknownModesWriteNothing)
{
    const auto source = numbered (3, 3);
    SxImageRgbaBytes copied (3, 3);
    // Both regions come to 3 x 3 pixels once the fractions of 2.5 and 2.9 are dropped, so the
    // unknown mode 7 does not matter.
    copied.scaleRegionFrom (source, { 0, 0, 2.5f, 2 }, { 0, 0, 2, 2.9f }, 7);
    EXPECT_EQ (pixelsOf (copied), pixelsOf (source));

    SxImageRgbaBytes untouched = filled (3, 3, p (1, 2, 3, 4));
    untouched.scaleRegionFrom (source, { 0, 0, 1, 1 }, { 0, 0, 2, 2 }, 7);
    EXPECT_EQ (pixelsOf (untouched), pixelsOf (filled (3, 3, p (1, 2, 3, 4))));
}

TEST (ScaleRegionFrom, WritesOnlyTheDestinationRegionInsideTheImage)
{
    const auto source = filled (2, 2, 0u);
    const auto background = p (9, 9, 9, 9);
    for (int mode : { 0, 1, 3 })
    {
        SxImageRgbaBytes destination = filled (3, 3, background);
        // The region runs from 1 to 6, but only columns and rows 1 and 2 exist. The zero source
        // makes written pixels stand out from the background.
        destination.scaleRegionFrom (source, { 0, 0, 1, 1 }, { 1, 1, 6, 6 }, mode);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ (destination.getPixel (x, y), x >= 1 && y >= 1 ? 0u : background)
                    << "mode " << mode << " at " << x << "," << y;
    }
}

TEST (ScaleRegionFrom, ScalingAnImageIntoItselfReadsTheUnchangedPixels)
{
    auto image = numbered (4, 4);
    auto expected = SxImageRgbaBytes (image);
    // The reference reads from a separate image. In place, destination column 2 reads source
    // column 1, which a left-to-right pass without a copy would already have overwritten.
    expected.scaleRegionFrom (numbered (4, 4), { 0, 0, 1, 1 }, { 0, 0, 3, 3 }, 1);
    image.scaleRegionFrom (image, { 0, 0, 1, 1 }, { 0, 0, 3, 3 }, 1);
    EXPECT_EQ (pixelsOf (image), pixelsOf (expected));
}

TEST (Resize, Mode50ClearsAndMode4AveragesWhenShrinking)
{
    auto cleared = numbered (3, 3);
    cleared.resize (10, 10, 50);
    EXPECT_EQ (cleared.getWidth(), 10);
    EXPECT_EQ (pixelsOf (cleared), std::vector<PackedArgb> (100, 0u));
    EXPECT_TRUE (cleared.ownsData());

    // 2 x 2 blocks: alpha 255 and 0 in columns, red 10 and 21 in rows.
    SxImageRgbaBytes image (200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            image.setPixel (p (x % 2 == 0 ? 255 : 0, y % 2 == 0 ? 10 : 21, x, y), x, y);
    // Red averages (10 + 21) / 2 = 15.5 to 15. Green holds the column, and 2x and 2x + 1 average
    // to 2x + 0.5, which the integer division (4 * x + 1) / 2 cuts to 2x as well.
    image.resize (100, 50, 4);
    ASSERT_EQ (image.getWidth(), 100);
    ASSERT_EQ (image.getHeight(), 50);
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 100; x += 9)
            EXPECT_EQ (image.getPixel (x, y), p (127, 15, (4 * x + 1) / 2, (4 * y + 1) / 2)) << x << "," << y;

    // Enlarging with mode 4 is bilinear: the added column repeats the last pixel.
    auto pair = imageOf (2, 1, { p (255, 0, 100, 200), p (255, 255, 0, 50) });
    pair.resize (4, 1, 4);
    EXPECT_EQ (row (pair, 0), (std::vector<PackedArgb> { p (255, 0, 100, 200), p (255, 127, 50, 125),
                                                         p (255, 255, 0, 50), p (255, 255, 0, 50) }));
}

TEST (CropToRegion, FillsTheRegionWithTheWholeImageCentredAndAspectKept)
{
    // A square crop of a square image is a plain scaling.
    auto square = numbered (7, 7);
    auto scaled = SxImageRgbaBytes (square);
    square.cropToRegion ({ 0, 0, 4, 4 }, 3);
    scaled.resize (5, 5, 3);
    EXPECT_EQ (pixelsOf (square), pixelsOf (scaled));

    // A wide image cropped to a square shows its middle: the marked side strips stay outside.
    SxImageRgbaBytes wide (130, 87);
    for (int y = 0; y < 87; ++y)
        for (int x = 0; x < 130; ++x)
            wide.setPixel (x < 15 || x >= 115 ? p (255, 255, 0, 0) : p (255, 0, 0, 255), x, y);
    // Height decides the scale, 87 / 30 = 2.9, so 87 source columns are kept and (130 - 87) / 2 =
    // 21.5 are cut off at either side, more than the 15 marked ones.
    wide.cropToRegion ({ 0, 0, 29, 29 }, 1);
    ASSERT_EQ (wide.getWidth(), 30);
    ASSERT_EQ (wide.getHeight(), 30);
    EXPECT_EQ (pixelsOf (wide), std::vector<PackedArgb> (900, p (255, 0, 0, 255)));

    // The preview-sized example: the covering rectangle is about 450 wide.
    SxImageRgbaBytes preview (1301, 867);
    // Red and green together hold the column, since 1300 does not fit in one byte.
    for (int x = 0; x < 1301; ++x)
        preview.setPixel (p (255, x % 256, x / 256, 0), x, 433);
    // ky = 867 / 300: destination row 150 maps to photo row 433.
    preview.cropToRegion ({ 0, 0, 299, 299 }, 0);
    ASSERT_EQ (preview.getWidth(), 300);
    // kx = 1301 / 450: destination column 0 maps to trunc(75.086 x 2.891) = 217 of the photo.
    EXPECT_EQ (argb::red (preview.getPixel (0, 150)) + 256 * argb::green (preview.getPixel (0, 150)), 217);
}

TEST (CopyRegionFrom, CopiesOneToOneClippedToBothImages)
{
    const auto source = numbered (10, 10);
    auto destination = filled (5, 5, p (1, 1, 1, 1));
    // Destination (x, y) takes source (x + 3, y - 2), so source columns 0 to 2 fall off the left
    // edge and destination rows 0 and 1 receive nothing.
    destination.copyRegionFrom (source, { 0, 0, 9, 9 }, -3, 2);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ (destination.getPixel (x, y), y < 2 ? p (1, 1, 1, 1) : source.getPixel (x + 3, y - 2)) << x << "," << y;

    // A region partly outside the source copies only the pixels the source has.
    auto partial = filled (4, 4, p (1, 1, 1, 1));
    // Source (0, 0) lands at (1, 1), as the region starts at -1. Unlike in scaleRegionFrom, pixels
    // the source lacks leave the destination as it was.
    partial.copyRegionFrom (numbered (2, 2), { -1, -1, 5, 5 }, 0, 0);
    EXPECT_EQ (row (partial, 0), (std::vector<PackedArgb> (4, p (1, 1, 1, 1))));
    EXPECT_EQ (row (partial, 1), (std::vector<PackedArgb> { p (1, 1, 1, 1), numbered (2, 2).getPixel (0, 0),
                                                            numbered (2, 2).getPixel (1, 0), p (1, 1, 1, 1) }));
}

TEST (CopyRegionFrom, OverlappingCopyWithinOneImageMovesTheOriginalPixels)
{
    // Both directions are needed: a copy running forward overwrites pixels it has yet to read when
    // the offset is 1, one running backward when it is -1.
    for (const auto offset : { 1.0f, -1.0f })
    {
        auto image = numbered (4, 4);
        const auto original = numbered (4, 4);
        image.copyRegionFrom (image, { 0, 0, 3, 3 }, offset, offset);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                const int sx = x - (int) offset, sy = y - (int) offset;
                const bool copied = sx >= 0 && sy >= 0 && sx < 4 && sy < 4;
                EXPECT_EQ (image.getPixel (x, y), original.getPixel (copied ? sx : x, copied ? sy : y))
                    << offset << " at " << x << "," << y;
            }
    }
}
