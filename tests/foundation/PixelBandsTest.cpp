#include "foundation/ChannelMix.h"
#include "foundation/Compositing.h"
#include "foundation/ParallelBands.h"
#include "foundation/ToneCurve.h"
#include "tests/foundation/PixelFixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pixelfixtures;

namespace
{
SxImageRgbaBytes noise (int width, int height, uint32_t seed)
{
    SxImageRgbaBytes image (width, height);
    uint8_t* bytes = image.getPixels();
    for (size_t i = 0; i < image.getByteCount(); ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = (uint8_t) (seed >> 24);
    }
    return image;
}

SxImageAlphaByte noiseMask (int width, int height)
{
    const auto grey = noise (width, height, 99);
    return SxImageAlphaByte (grey);
}

/** The operation run where forEachBand cannot split further: inside a band, serially. */
void runSerially (const std::function<void()>& operation)
{
    forEachBand (2, [&] (int begin, int) { if (begin == 0) operation(); }, 1);
}
} // namespace

TEST (PixelOperationBands, SplittingRowsGivesTheSerialResult)
{
    const int width = 97, height = 131;
    const auto other = noise (width, height, 7);
    const auto mask = noiseMask (width, height);
    const PixelRegion region { 3, 5, 90.5f, 120 };

    const struct { const char* name; std::function<void (SxImageRgbaBytes&)> run; } operations[] = {
        { "compositeOver", [&] (SxImageRgbaBytes& image) { compositeOver (image, other, &region); } },
        { "compositeThroughMask", [&] (SxImageRgbaBytes& image) { compositeThroughMask (image, other, mask, &region); } },
        { "fillThroughMask", [&] (SxImageRgbaBytes& image) { fillThroughMask (image, 0x80102030u, mask, &region); } },
        { "flattenOntoColor", [&] (SxImageRgbaBytes& image) { flattenOntoColor (image, 0xffffffffu); } },
        { "multiplyAlpha", [&] (SxImageRgbaBytes& image) { multiplyAlpha (image, other, &region); } },
        { "takeAlphaFrom", [&] (SxImageRgbaBytes& image) { takeAlphaFrom (image, other); } },
        { "blendWith", [&] (SxImageRgbaBytes& image) { blendWith (image, other, &region, 0.3f); } },
        { "applyScreenBlend", [&] (SxImageRgbaBytes& image) { applyScreenBlend (image, image, other); } },
        { "mixChannelsToGray", [&] (SxImageRgbaBytes& image) { mixChannelsToGray (image, image, &region, 0.4f, 1.2f, -0.3f, 0.9f); } },
        { "adjustBrightnessContrast", [&] (SxImageRgbaBytes& image) { adjustBrightnessContrast (image, image, &region, 0.2f, 0.3f); } },
        { "nearest", [&] (SxImageRgbaBytes& image) { image.scaleRegionFrom (other, { 5, 0, 60, 90 }, { -3, 2, 95, 140 }, 0); } },
        { "bilinear", [&] (SxImageRgbaBytes& image) { image.scaleRegionFrom (other, { 5, 0, 60, 90 }, { -3, 2, 95, 140 }, 1); } },
        { "area shrinking", [&] (SxImageRgbaBytes& image) { image.scaleRegionFrom (other, { 0, 0, 96, 130 }, { 4, 3, 40, 70 }, 3); } },
        { "area enlarging", [&] (SxImageRgbaBytes& image) { image.scaleRegionFrom (other, { 10, 10, 40, 50 }, { 0, 0, 96, 130 }, 3); } },
        { "copyRegionFrom", [&] (SxImageRgbaBytes& image) { image.copyRegionFrom (other, { 2, 3, 80, 100 }, 10, 20); } },
        { "resize", [&] (SxImageRgbaBytes& image) { image.resize (41, 53, 4); } },
    };
    for (const auto& operation : operations)
    {
        auto split = noise (width, height, 3);
        auto serial = noise (width, height, 3);
        operation.run (split);
        runSerially ([&] { operation.run (serial); });
        EXPECT_EQ (pixelsOf (split), pixelsOf (serial)) << operation.name;
        EXPECT_NE (pixelsOf (split), pixelsOf (noise (width, height, 3))) << operation.name << " changed nothing";
    }
}
