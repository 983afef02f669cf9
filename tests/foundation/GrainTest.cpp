/*
 * Checks film-like grain from the noise up to the finished picture. Lattice hashing and octave
 * tables feed the value noise, fillValueNoise and generateGrainNoise turn it into a
 * one-byte-per-pixel grain image, and applyGrain adds that image, or a procedural one, to the
 * colours. A grain texture can take the place of the noise, and the last tests check how it is
 * cropped and scaled to a picture's shape. The comparisons are exact wherever bytes are
 * repeatable, while the texture fit is measured with a tolerance of a few pixels.
 */
#include "foundation/Grain.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/ValueNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

namespace
{
// Every channel follows its own slope, so neighbouring pixels differ and a swapped channel or a
// shifted pixel changes the result. The casts wrap values above 255, which happens in the wider
// pictures.
SxImageRgbaBytes rampPicture (int width, int height)
{
    SxImageRgbaBytes picture (width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel (argb::pack ((uint8_t) (x * 7), (uint8_t) (x * 13 + y), (uint8_t) (255 - x * 5), (uint8_t) (y * 11)), x, y);
    return picture;
}

SxImageAlphaByte constantGrain (int width, int height, uint8_t value)
{
    SxImageAlphaByte grain (width, height);
    std::memset (grain.getPixels(), value, grain.getByteCount());
    return grain;
}

// The counts are compared first so that memcmp stays within both buffers. Only the number of bytes
// is checked, not width and height separately.
bool sameBytes (const SxImageAlphaByte& a, const SxImageAlphaByte& b)
{
    return a.getByteCount() == b.getByteCount() && std::memcmp (a.getPixels(), b.getPixels(), a.getByteCount()) == 0;
}
} // namespace

TEST (ApplyGrain, MovesEachColourChannelByTheGrainsDistanceFromMidGrey)
{
    struct Case
    {
        uint8_t grain;
        float strength;
        uint8_t channel, expected;
    };
    // A grain of 127 is neutral, and the shift is (grain - 127) * strength. Grain 200 at 0.75 adds
    // 54.75, so 100 becomes 154.75 and is stored as 154. The range is uneven, 127 steps down and
    // 128 up, and the result is clamped to 0 and 255.
    const Case cases[] = {
        { 127, 1.0f, 100, 100 },  { 0, 0.0f, 100, 100 },    { 0, 1.0f, 100, 0 },     { 0, 1.0f, 200, 73 },
        { 255, 1.0f, 100, 228 },  { 255, 1.0f, 200, 255 },  { 200, 0.75f, 100, 154 }, // 100 + 54.75
        { 10, 0.75f, 100, 12 },   // 100 - 87.75
        { 126, 0.5f, 0, 0 },      { 128, 0.5f, 255, 255 },  { 120, 0.3f, 3, 0 },     // 3 - 2.1 truncates to 0
    };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes picture (1, 1);
        // The alpha of 9 must come back unchanged, since grain moves only the colours.
        picture.setPixel (argb::pack (9, c.channel, c.channel, c.channel), 0, 0);
        const auto grain = constantGrain (1, 1, c.grain);
        applyGrain (picture, &grain, 0, nullptr, 6.0f, 1.0f, c.strength);
        EXPECT_EQ (picture.getPixel (0, 0), argb::pack (9, c.expected, c.expected, c.expected))
            << (int) c.grain << " " << c.strength << " " << (int) c.channel;
    }
}

TEST (ApplyGrain, ChangesOnlyTheClippedRegionAndWhatTheGrainCovers)
{
    struct Case
    {
        PixelRegion region;
        bool useRegion;
        int grainWidth, grainHeight;
        int left, top, right, bottom; // the pixels expected to change
    };
    // The expected edges are inclusive and are the tightest of region, picture and grain. In the
    // fifth case the region runs to column 8, but a grain 6 pixels wide ends at column 5, while
    // the bottom stays at row 8.
    const Case cases[] = {
        { {}, false, 12, 9, 0, 0, 11, 8 },
        { { 1.5f, 2.0f, 3.7f, 6.0f }, true, 12, 9, 1, 2, 3, 6 },
        { { -5.0f, -5.0f, 100.0f, 3.0f }, true, 12, 9, 0, 0, 11, 3 },
        { {}, false, 5, 4, 0, 0, 4, 3 },                            // a grain smaller than the picture
        { { 3.0f, 1.0f, 8.0f, 8.0f }, true, 6, 20, 3, 1, 5, 8 },    // narrower, but taller
        { {}, false, 30, 2, 0, 0, 11, 1 },                          // wider, but lower
    };
    for (const auto& c : cases)
    {
        const auto before = rampPicture (12, 9);
        SxImageRgbaBytes picture (before);
        const auto grain = constantGrain (c.grainWidth, c.grainHeight, 255);
        // Passing a null region, not an empty one, selects the whole picture, which is why each
        // case carries useRegion.
        applyGrain (picture, &grain, 0, c.useRegion ? &c.region : nullptr, 6.0f, 1.0f, 0.5f);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x)
            {
                const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                const auto was = before.getPixel (x, y), now = picture.getPixel (x, y);
                // Grain 255 at strength 0.5 adds (255 - 127) * 0.5 = 64 to each colour. The shift
                // is upward only, so the upper limit is the only clamp needed.
                const auto up = [] (uint8_t v) { return (uint8_t) std::min (255.0f, v + 64.0f); };
                const auto expected = inside ? argb::pack (argb::alpha (was), up (argb::red (was)), up (argb::green (was)), up (argb::blue (was)))
                                             : was;
                ASSERT_EQ (now, expected) << x << "," << y << " grain " << c.grainWidth << "x" << c.grainHeight;
            }
    }
}

TEST (ApplyGrain, WithoutAGrainUsesTheProceduralOne)
{
    const auto before = rampPicture (40, 31);
    SxImageRgbaBytes procedural (before), explicitGrain (before);
    // With no grain image, the seed, size and scale given here must produce the same bytes as
    // calling generateGrainNoise at the picture's size and passing in the result.
    applyGrain (procedural, nullptr, 3, nullptr, 6.0f, 1.0f, 0.8f);

    SxImageAlphaByte grain (40, 31);
    generateGrainNoise (grain, 3, 6.0f, 1.0f);
    applyGrain (explicitGrain, &grain, 99, nullptr, 1.0f, 9.0f, 0.8f); // seed, size and scale are ignored here

    EXPECT_EQ (std::memcmp (procedural.getPixels(), explicitGrain.getPixels(), before.getByteCount()), 0);
    // Without this check the equality above would also hold if neither call had changed the
    // picture.
    EXPECT_NE (std::memcmp (procedural.getPixels(), before.getPixels(), before.getByteCount()), 0);
}

TEST (ValueNoiseFill, RowsDependOnlyOnTheirAbsoluteRow)
{
    // The tail has 301 - 200 = 101 rows, exactly what remains of the whole image from row 200 on.
    SxImageAlphaByte whole (53, 301), split (53, 301), tail (53, 101), single (53, 1);
    fillValueNoise (whole, 7, 0.0f, 6.0f, 1.0f);
    generateGrainNoise (split, 7, 6.0f, 1.0f);
    EXPECT_TRUE (sameBytes (whole, split));

    // The third argument is the absolute row of the image's first line. Because a row depends on
    // that number and not on the image height, pieces filled separately join without a seam.
    fillValueNoise (tail, 7, 200.0f, 6.0f, 1.0f);
    EXPECT_EQ (std::memcmp (tail.getPixels(), whole.getRowPointer (200), tail.getByteCount()), 0);

    generateGrainNoise (single, 7, 6.0f, 1.0f);
    EXPECT_EQ (std::memcmp (single.getPixels(), whole.getPixels(), 53), 0);
}

TEST (ValueNoiseFill, GivesVariedGrainThatFollowsSeedAndSize)
{
    SxImageAlphaByte a (64, 64), b (64, 64), c (64, 64), d (64, 64);
    fillValueNoise (a, 1, 0.0f, 6.0f, 1.0f);
    fillValueNoise (b, 2, 0.0f, 6.0f, 1.0f);
    fillValueNoise (c, 1, 0.0f, 12.0f, 1.0f);
    // Size 6 at scale 2 has the same product as size 12 at scale 1, so this image must equal c
    // byte for byte.
    fillValueNoise (d, 1, 0.0f, 6.0f, 2.0f);
    EXPECT_FALSE (sameBytes (a, b));
    EXPECT_FALSE (sameBytes (a, c));
    EXPECT_TRUE (sameBytes (c, d)); // only size x scale matters

    std::set<int> values (a.getPixels(), a.getPixels() + a.getByteCount());
    EXPECT_GT (values.size(), 40u);

    // Larger grain changes more slowly from pixel to pixel.
    auto roughness = [] (const SxImageAlphaByte& image) {
        long total = 0;
        // Only horizontal neighbours are compared, starting at x = 1 so that x - 1 stays in the
        // row. Both images have the same size, so the plain totals can be compared without
        // averaging.
        for (int y = 0; y < 64; ++y)
            for (int x = 1; x < 64; ++x)
                total += std::abs (image.getPixel (x, y) - image.getPixel (x - 1, y));
        return total;
    };
    EXPECT_LT (roughness (c), roughness (a));

    SxImageAlphaByte untouched (8, 8);
    // A size of zero gives no usable cell, and the call must leave the image as it was
    // constructed.
    fillValueNoise (untouched, 1, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE (sameBytes (untouched, SxImageAlphaByte (8, 8)));
}

TEST (LatticeHash, IsSymmetricUsesTheLow16BitsOfTheXorAndScramblesEachByte)
{
    for (int32_t a : { 0, 1, 255, 256, 4097, -1, 123456789 })
        for (int32_t b : { 0, 7, 65535, -77, 99999 })
        {
            EXPECT_EQ (latticeHash (a, b), latticeHash (b, a));
            // For example, 4097 ^ 7 is 4102, so the pair (4097, 7) must hash like (4102, 0).
            // Negative inputs follow the same rule, because the sign lies above the 16 bits that
            // are kept.
            EXPECT_EQ (latticeHash (a, b), latticeHash ((a ^ b) & 0xffff, 0));
            // 0x30000 flips bits 16 and 17 only, so it must not affect the hash.
            EXPECT_EQ (latticeHash (a, b), latticeHash (a ^ 0x30000, b));
        }

    // With the high byte of a ^ b fixed, the low byte of the hash runs through every value;
    // with the low byte fixed, so does the high byte: the tables are permutations.
    for (int fixed : { 0, 1, 200 })
    {
        std::set<int> lows, highs;
        for (int v = 0; v < 256; ++v)
        {
            lows.insert (latticeHash (fixed * 256 + v, 0) & 255);
            highs.insert (latticeHash (v * 256 + fixed, 0) >> 8);
        }
        // There are 256 inputs, so 256 different results mean that no byte value repeats and none
        // is left out.
        EXPECT_EQ (lows.size(), 256u);
        EXPECT_EQ (highs.size(), 256u);
    }
}

TEST (ValueNoise, OctaveTablesFollowSizeScaleAndPersistence)
{
    ValueNoise noise;
    noise.reset (5);
    EXPECT_EQ (noise.getSeed(), 5.0f);
    ASSERT_EQ (noise.getOctaveCount(), 4);
    // In both tables each size is the previous one times 1.97 with the fraction dropped: 19 * 1.97
    // = 37.43 gives 37, and 37 * 1.97 = 72.89 gives 72.
    const int defaultLattice[] = { 10, 19, 37, 72 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (noise.getLatticeSize (i), defaultLattice[i]);
        EXPECT_FLOAT_EQ (noise.getStep (i), defaultLattice[i] / 10.0f);
        // Amplitudes fall by the persistence and are divided by their sum, 1 + 0.5 + 0.25 + 0.125
        // = 1.875, so that together they add up to 1.
        EXPECT_FLOAT_EQ (noise.getAmplitude (i), std::pow (0.5f, (float) i) / 1.875f);
    }

    noise.setScale (5.0f);
    noise.setSize (20.0f);
    noise.setOctaveCount (7);
    noise.setPersistence (0.75f);
    // The first cell is size over scale, 20 / 5 = 4 pixels. Each step is the lattice size divided
    // by 20, so 7 gives 0.35.
    const int grainLattice[] = { 4, 7, 13, 25, 49, 96, 189 };
    const float grainStep[] = { 0.2f, 0.35f, 0.65f, 1.25f, 2.45f, 4.8f, 9.45f };
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (noise.getLatticeSize (i), grainLattice[i]);
        EXPECT_FLOAT_EQ (noise.getStep (i), grainStep[i]);
        EXPECT_FLOAT_EQ (noise.getAmplitude (i), std::pow (0.75f, (float) i) / 3.466064453125f);
    }

    noise.reset (0);
    noise.setSize (3.0f);
    // A lattice of 3 also shows that reset put the scale back to 1, since the scale of 5 set
    // earlier would have made the cell smaller.
    EXPECT_EQ (noise.getLatticeSize (0), 3);
    EXPECT_FLOAT_EQ (noise.getStep (0), 1.0f);
    noise.setScale (2.0f); // 1.5 pixels: the cell stays at 2 and the steps shrink
    EXPECT_EQ (noise.getLatticeSize (0), 2);
    // The cell is 2 instead of the wanted 1.5, so the step 2 / 3 is reduced by 1.5 / 2 = 0.75 to
    // 0.5, and the noise keeps its requested spacing.
    EXPECT_FLOAT_EQ (noise.getStep (0), 2.0f / 3.0f * 0.75f);

    // Counts out of range are pulled to the nearest limit, maxOctaves above and 1 below, instead
    // of being rejected.
    noise.setOctaveCount (20);
    EXPECT_EQ (noise.getOctaveCount(), ValueNoise::maxOctaves);
    noise.setOctaveCount (0);
    EXPECT_EQ (noise.getOctaveCount(), 1);
}

namespace
{
/** A dark texture with one bright disc in the middle: a grain whose shape a fit must keep. */
SxImageAlphaByte discTexture (int width, int height, int radius)
{
    SxImageAlphaByte texture (width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Distances are taken from pixel centres. In a width of 360, columns 179 and 180 lie
            // 0.5 on either side of the middle, which keeps the disc symmetric.
            const double dx = x + 0.5 - width / 2.0, dy = y + 0.5 - height / 2.0;
            texture.getRowPointer (y)[x] = dx * dx + dy * dy <= (double) radius * radius ? 255 : 0;
        }
    return texture;
}

/** The first and one past the last bright pixel along a row (or a column) of the picture. */
std::pair<int, int> brightSpan (const SxImageAlphaByte& image, int index, bool alongRow)
{
    const int length = alongRow ? image.getWidth() : image.getHeight();
    // If nothing is bright, both ends stay at -1 and the span has length 0. Dark gaps between the
    // first and last bright pixel are not noticed.
    int first = -1, last = -1;
    for (int i = 0; i < length; ++i)
    {
        const uint8_t v = alongRow ? image.getRowPointer (index)[i] : image.getRowPointer (i)[index];
        if (v > 127)
        {
            first = first < 0 ? i : first;
            last = i + 1;
        }
    }
    return { first, last };
}
} // namespace

TEST (FitGrainTexture, KeepsTheGrainRoundAndCentredOnEveryAspectRatio)
{
    // A 3:2 texture on pictures of other shapes: a stretch would make the disc an ellipse.
    const auto texture = discTexture (360, 240, 50);
    struct Case
    {
        int width, height;
        double discDiameter; // the disc's 100 texture pixels, scaled alike on both axes
    };
    // The scale is the larger of width / 360 and height / 240, so the texture covers the picture
    // and the excess is cropped. For 640 x 360 that is 1.78 against 1.5, making the disc about 178
    // pixels wide.
    const Case cases[] = {
        { 600, 400, 100.0 * 400 / 240 }, // the whole texture
        { 400, 600, 100.0 * 600 / 240 }, // 2:3 from the middle 160 x 240
        { 640, 360, 100.0 * 640 / 360 }, // 16:9 from the middle 360 x 203
        { 500, 500, 100.0 * 500 / 240 }, // square from the middle 240 x 240
        { 180, 120, 100.0 * 120 / 240 }, // smaller than the texture
    };
    for (const auto& c : cases)
        for (int mode : { 1, 3 })
        {
            SCOPED_TRACE (testing::Message() << c.width << " x " << c.height << ", mode " << mode);
            SxImageAlphaByte fitted (c.width, c.height);
            fitGrainTexture (fitted, texture, mode);
            const auto across = brightSpan (fitted, c.height / 2, true);
            const auto down = brightSpan (fitted, c.width / 2, false);
            EXPECT_NEAR (across.second - across.first, c.discDiameter, 3.0);
            EXPECT_NEAR (down.second - down.first, c.discDiameter, 3.0);
            // For a centred span the two ends add up to the full length: in a width of 600, a span
            // from 217 to 383 gives 600.
            EXPECT_NEAR (across.first + across.second, c.width, 3.0) << "centred across";
            EXPECT_NEAR (down.first + down.second, c.height, 3.0) << "centred down";
        }
}

TEST (FitGrainTexture, RegionStaysInsideTheTextureForExtremeAndEmptySizes)
{
    struct Case
    {
        int textureWidth, textureHeight, width, height;
        PixelRegion expected;
    };
    // Right and bottom lie one past the last pixel here, unlike the inclusive regions applyGrain
    // takes. For 6000 x 4000 the crop height is 3000 * 4000 / 6000 = 2000, leaving 500 rows above
    // and below. The strip would need only 0.03 of a row and is raised to one, and a zero side
    // gives the empty region.
    const Case cases[] = {
        { 300, 300, 10000, 1, { 0.0f, 149.0f, 300.0f, 150.0f } }, // a one-pixel strip keeps one row
        { 300, 300, 1, 10000, { 149.0f, 0.0f, 150.0f, 300.0f } },
        { 3000, 3000, 6000, 4000, { 0.0f, 500.0f, 3000.0f, 2500.0f } },
        { 3000, 3000, 4000, 6000, { 500.0f, 0.0f, 2500.0f, 3000.0f } },
        { 3000, 3000, 3000, 3000, { 0.0f, 0.0f, 3000.0f, 3000.0f } },
        { 300, 300, 0, 200, {} },
        { 0, 300, 200, 200, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (centredGrainRegion (c.textureWidth, c.textureHeight, c.width, c.height), c.expected)
            << c.textureWidth << " x " << c.textureHeight << " to " << c.width << " x " << c.height;
}
