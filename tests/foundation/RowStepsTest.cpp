/*
 * Checks combined routes against the separate steps they stand for. Grey mix, toning and levels
 * applied row by row in one pass must give the same bytes as three passes over the whole image,
 * and takeAlphaFrom the same as its two steps. The last test runs the memory copy and clear
 * between guard bytes, on sizes from 1000 bytes to over 9 MiB.
 */
#include "foundation/ChannelMix.h"
#include "foundation/Compositing.h"
#include "foundation/PixelMemory.h"
#include "foundation/ToneCurve.h"
#include "foundation/Toning.h"
#include "tests/foundation/PixelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace pixelfixtures;

TEST (RowSteps, ChainedInOnePassGiveTheWholeImageStepsBytes)
{
    const auto source = randomRgba (67, 23, 5);
    const struct { float red, green, blue, amount; PackedArgb tone; float toneStrength, brightness, contrast; } cases[] = {
        { 0.3f, 0.3f, 0.4f, 1.0f, argb::pack (255, 103, 91, 26), 0.26f, 0.02f, 0.09f },
        { 0.2f, 0.7f, 0.1f, 0.9f, argb::pack (0, 40, 60, 70), 0.8f, -0.3f, -0.5f },
        { 2.0f, -0.5f, -0.2f, 1.1f, argb::pack (255, 0, 255, 0), 0.0f, 0.7f, 1.5f },
    };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes stepwise (source);
        mixChannelsToGray (stepwise, stepwise, nullptr, c.red, c.green, c.blue, c.amount);
        applyToning (stepwise, c.tone, nullptr, c.toneStrength);
        adjustBrightnessContrast (stepwise, stepwise, nullptr, c.brightness, c.contrast);

        SxImageRgbaBytes fused (source.getWidth(), source.getHeight());
        // The three row steps are built once per case and serve all rows, as none of them takes
        // anything from a particular row.
        const GreyMixRow mix (c.red, c.green, c.blue, c.amount);
        const ToningRow tone (c.tone, c.toneStrength);
        const BrightnessContrastRow levels (c.brightness, c.contrast);
        for (int y = 0; y < source.getHeight(); ++y)
        {
            uint8_t* row = fused.getRowPointer (y);
            // Fills the row from the source; the next two steps change it in place. Their order
            // must match the three calls above, since each works on the result of the one before.
            mix (row, source.getRowPointer (y), source.getWidth());
            tone (row, source.getWidth());
            levels (row, row, source.getWidth());
        }
        EXPECT_EQ (bytesOf (fused), bytesOf (stepwise)) << c.red << " " << c.amount << " " << c.contrast;
    }
}

TEST (TakeAlphaFrom, EqualsSetOpaqueThenMultiplyAlphaForEveryAlpha)
{
    // Every alpha of the other image against assorted alphas of the image.
    auto other = SxImageRgbaBytes (256, 3);
    // The column number is the alpha, so 256 columns run through 0 to 255.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 256; ++x)
            other.setPixel (argb::pack ((uint8_t) x, 1, 2, 3), x, y);
    const auto image = randomRgba (256, 3, 9);

    SxImageRgbaBytes stepwise (image);
    setOpaque (stepwise);
    multiplyAlpha (stepwise, other);
    SxImageRgbaBytes taken (image);
    takeAlphaFrom (taken, other);
    EXPECT_EQ (bytesOf (taken), bytesOf (stepwise));

    // Only the pixels both images have.
    SxImageRgbaBytes wider = randomRgba (300, 5, 2);
    const auto before = bytesOf (wider);
    takeAlphaFrom (wider, other);
    // (299, 4) lies beyond the 256 x 3 pixels of the other image and must keep its bytes, which
    // start at (4 * 300 + 299) * 4 = 5996.
    EXPECT_EQ (wider.getPixel (299, 4), argb::pack (before[(4 * 300 + 299) * 4 + argb::alphaByte],
                                                   before[(4 * 300 + 299) * 4 + argb::redByte],
                                                   before[(4 * 300 + 299) * 4 + argb::greenByte],
                                                   before[(4 * 300 + 299) * 4 + argb::blueByte]));
    // The two images were filled separately, so their alphas agree here only if the result comes
    // from the other image alone.
    EXPECT_EQ (argb::alpha (wider.getPixel (17, 2)), argb::alpha (stepwise.getPixel (17, 2)));
}

TEST (PixelMemory, BandedClearAndCopyReachEveryByteAndNoMore)
{
    // Sizes on both sides of the banded threshold, and one that is no whole number of blocks.
    for (const size_t size : { (size_t) 1000, ((size_t) 4 << 20) - 1, ((size_t) 9 << 20) + 12345 })
    {
        // The spare byte at either end, preset to 0xee in the destination, shows any write outside
        // the range.
        std::vector<uint8_t> source (size + 2), destination (size + 2, 0xee);
        fillRandom (source.data(), source.size(), 4);
        pixelMemory::copy (destination.data() + 1, source.data() + 1, size);
        EXPECT_EQ (destination[0], 0xee);
        EXPECT_EQ (destination[size + 1], 0xee);
        EXPECT_TRUE (std::equal (source.begin() + 1, source.end() - 1, destination.begin() + 1)) << size;

        // Clears the random bytes just copied, so a stretch left out would show.
        pixelMemory::zero (destination.data() + 1, size);
        EXPECT_EQ (destination[0], 0xee);
        EXPECT_EQ (destination[size + 1], 0xee);
        EXPECT_TRUE (std::all_of (destination.begin() + 1, destination.end() - 1, [] (uint8_t b) { return b == 0; })) << size;
    }
}
