/*
 * Checks the brightness and contrast adjustment and the mix of colour channels towards grey, both
 * of which read one image and write another or the same one. Known pixels go in and exact levels
 * are expected out, with alpha passed through unchanged. Further tests limit the work to a region
 * or use images of different sizes.
 */
#include "foundation/ChannelMix.h"
#include "foundation/ToneCurve.h"
#include "tests/foundation/PixelFixtures.h"

#include <gtest/gtest.h>

using namespace pixelfixtures;

namespace
{
/** One grey pixel per level, alpha running the other way so that it shows if it moves. */
SxImageRgbaBytes greyLevels (const std::vector<int>& levels)
{
    SxImageRgbaBytes image ((int) levels.size(), 1);
    for (size_t i = 0; i < levels.size(); ++i)
        image.setPixel (p (255 - levels[i], levels[i], levels[i], levels[i]), (int) i, 0);
    return image;
}
} // namespace

TEST (AdjustBrightnessContrast, MapsLevelsThroughTheBrightnessTableAndContrastCurve)
{
    // The brightness-only rows can be checked by hand. Below 0 a level is scaled towards black:
    // 128 x 0.825 = 105.6 gives 105. Above 0 it moves towards white: 64 + 191 x 0.175 = 97.4 gives
    // 97. Fractions are dropped.
    const struct { float brightness, contrast; std::vector<int> in, out; } cases[] = {
        { 0, 0.15f, { 16, 32, 64, 96, 127, 128, 160, 192, 224, 255 }, { 11, 25, 56, 91, 126, 128, 164, 199, 230, 255 } },
        { 0, -0.5f, { 16, 64, 127, 128, 192, 255 }, { 45, 90, 127, 127, 165, 255 } },
        { 0.175f, 0, { 0, 64, 128, 255 }, { 44, 97, 150, 255 } },
        { -0.175f, 0, { 128, 255 }, { 105, 210 } },
        { 0.3f, 0.4f, { 0, 50, 100, 200 }, { 53, 101, 156, 237 } },
        { -0.6f, -0.2f, { 0, 50, 100, 200, 255 }, { 0, 27, 49, 86, 105 } },
        { 0, 0, { 0, 1, 127, 128, 254, 255 }, { 0, 1, 127, 128, 254, 255 } },
    };
    for (const auto& c : cases)
    {
        const auto source = greyLevels (c.in);
        SxImageRgbaBytes destination ((int) c.in.size(), 1);
        adjustBrightnessContrast (destination, source, nullptr, c.brightness, c.contrast);
        for (size_t i = 0; i < c.in.size(); ++i)
            EXPECT_EQ (destination.getPixel ((int) i, 0), p (255 - c.in[i], c.out[i], c.out[i], c.out[i]))
                << "brightness " << c.brightness << " contrast " << c.contrast << " level " << c.in[i];
    }
}

TEST (AdjustBrightnessContrast, LimitsContrastToPointNineNine)
{
    std::vector<int> all;
    for (int v = 0; v < 256; ++v)
        all.push_back (v);
    auto limited = greyLevels (all);
    // The reference is made at the limit itself; larger contrasts must then give the same picture
    // at all 256 levels.
    adjustBrightnessContrast (limited, limited, nullptr, 0.1f, 0.99f);
    for (const float contrast : { 1.0f, 5.0f })
    {
        auto image = greyLevels (all);
        adjustBrightnessContrast (image, image, nullptr, 0.1f, contrast);
        EXPECT_EQ (pixelsOf (image), pixelsOf (limited)) << contrast;
    }
}

TEST (AdjustBrightnessContrast, ChangesOnlyTheClippedRegion)
{
    auto image = filled (3, 2, p (200, 100, 100, 100));
    // The fields are left, top, right and bottom, so clipping to the 3 x 2 image leaves column 2
    // in both rows.
    const PixelRegion lastColumn { 2, -1, 40, 40 };
    adjustBrightnessContrast (image, image, &lastColumn, -0.5f, 0);
    EXPECT_EQ (pixelsOf (image), (std::vector<PackedArgb> { p (200, 100, 100, 100), p (200, 100, 100, 100), p (200, 50, 50, 50),
                                                            p (200, 100, 100, 100), p (200, 100, 100, 100), p (200, 50, 50, 50) }));

    // A destination smaller than the source is written only where it has pixels.
    auto small = filled (1, 1, 0);
    adjustBrightnessContrast (small, filled (4, 4, p (1, 100, 100, 100)), nullptr, -0.5f, 0);
    EXPECT_EQ (small.getPixel (0, 0), p (1, 50, 50, 50));
}

TEST (MixChannelsToGray, MovesTowardTheClampedWeightedGrey)
{
    // In the first row the grey is 20 + 30 + 120 = 170, and amount 1 replaces the three colours
    // with it. In the third the weighted sum is negative, becomes 0, and half the way there turns
    // 240 into 120. The fourth has a grey of 75, and 200 x 0.63 + 75 x 0.37 = 153.75 gives 153.
    const struct { PackedArgb in; float red, green, blue, amount; PackedArgb out; } cases[] = {
        { p (255, 100, 150, 200), 0.2f, 0.2f, 0.6f, 1.0f, p (255, 170, 170, 170) },
        { p (90, 100, 150, 200), 2.0f, -0.5f, 0.3f, 0.85f, p (90, 172, 179, 187) },   // grey clamped to 255
        { p (255, 10, 240, 30), -0.5f, -0.5f, -0.5f, 0.5f, p (255, 5, 120, 15) },     // grey clamped to 0
        { p (33, 200, 10, 90), 0.299f, 0.587f, 0.114f, 0.37f, p (33, 153, 34, 84) },
        { p (33, 200, 10, 90), 0.299f, 0.587f, 0.114f, 0.0f, p (33, 200, 10, 90) },
    };
    for (const auto& c : cases)
    {
        auto image = imageOf (1, 1, { c.in });
        mixChannelsToGray (image, image, nullptr, c.red, c.green, c.blue, c.amount);
        EXPECT_EQ (image.getPixel (0, 0), c.out) << c.amount;
    }
}

TEST (MixChannelsToGray, ChangesOnlyTheClippedRegionWhereTheSourceHasPixels)
{
    const auto source = filled (3, 1, p (255, 100, 150, 200));
    auto destination = filled (3, 2, p (7, 7, 7, 7));
    // The region covers columns 1 and 2, but the source has one row, so the second destination row
    // keeps its 7s.
    const PixelRegion right { 1, -3, 30, 30 };
    mixChannelsToGray (destination, source, &right, 0.2f, 0.2f, 0.6f, 1.0f);
    EXPECT_EQ (pixelsOf (destination), (std::vector<PackedArgb> { p (7, 7, 7, 7), p (255, 170, 170, 170), p (255, 170, 170, 170),
                                                                  p (7, 7, 7, 7), p (7, 7, 7, 7), p (7, 7, 7, 7) }));
}
