#include "foundation/InfraredGlow.h"

#include "foundation/PackedArgb.h"
#include "foundation/ParallelBands.h"

#include <algorithm>
#include <vector>

namespace
{
uint8_t clampedByte (double v) noexcept
{
    const int n = (int) std::clamp (v, -1.0, 256.0);
    return (uint8_t) std::clamp (n, 0, 255);
}
} // namespace

void makeChannelMask (SxImageAlphaByte& mask, const SxImageRgbaBytes& image, float weightRed, float weightGreen,
                      float weightBlue)
{
    const int width = std::min (mask.getWidth(), image.getWidth());
    const int height = std::min (mask.getHeight(), image.getHeight());
    forEachBand (height, [&] (int begin, int end)
    {
        for (int y = begin; y < end; ++y)
        {
            const uint8_t* in = image.getRowPointer (y);
            uint8_t* out = mask.getRowPointer (y);
            for (int x = 0; x < width; ++x, in += 4)
            {
                const float m = (float) in[argb::redByte] * weightRed + (float) in[argb::greenByte] * weightGreen
                                + (float) in[argb::blueByte] * weightBlue;
                out[x] = clampedByte ((double) m);
            }
        }
    });
}

void applyInfraredGlow (SxImageRgbaBytes& image, const SxImageAlphaByte& mask, float weightRed, float weightGreen,
                        float weightBlue)
{
    const int width = std::min (mask.getWidth(), image.getWidth());
    const int height = std::min (mask.getHeight(), image.getHeight());
    if (width <= 0 || height <= 0)
        return;

    // A channel's result depends only on its byte and the mask byte: tabulated once per call
    // with the same steps, for the three channels.
    const float weights[3] = { weightRed, weightGreen, weightBlue };
    std::vector<uint8_t> glow ((size_t) 3 * 256 * 256);
    forEachBand (256, [&] (int begin, int end)
    {
        for (int channel = 0; channel < 3; ++channel)
        {
            const float w = weights[channel];
            for (int m = begin; m < end; ++m)
                for (int v = 0; v < 256; ++v)
                {
                    const double kept = (double) v * (1.0 - (double) w);
                    glow[((size_t) channel * 256 + (size_t) m) * 256 + (size_t) v] = clampedByte ((double) (w * (float) m) + kept);
                }
        }
    });

    forEachBand (height, [&] (int begin, int end)
    {
        for (int y = begin; y < end; ++y)
        {
            uint8_t* pixel = image.getRowPointer (y);
            const uint8_t* m = mask.getRowPointer (y);
            for (int x = 0; x < width; ++x, pixel += 4)
                for (int c = argb::redByte; c <= argb::blueByte; ++c)
                    pixel[c] = glow[((size_t) (c - argb::redByte) * 256 + m[x]) * 256 + pixel[c]];
        }
    });
}
