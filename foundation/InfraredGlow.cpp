/*
 * Works in two separate passes: one reduces each pixel's colours to a weighted mask byte, the
 * other blends a mask into the image's colour channels. The blend goes through InfraredGlowRow,
 * which works out its results when constructed, so each pixel then costs only table lookups.
 */
#include "foundation/InfraredGlow.h"

#include "foundation/PackedArgb.h"
#include "foundation/ParallelBands.h"
#include "foundation/PreparedOperation.h"

#include <algorithm>
#include <vector>

namespace
{
// The first clamp keeps the value within int's range, as converting a larger double would be
// undefined. The cast drops the fraction, so 254.9 gives 254 and -0.5 gives 0.
uint8_t clampedByte (double v) noexcept
{
    const int n = (int) std::clamp (v, -1.0, 256.0);
    return (uint8_t) std::clamp (n, 0, 255);
}
} // namespace

void makeChannelMask (SxImageAlphaByte& mask, const SxImageRgbaBytes& image, float weightRed, float weightGreen,
                      float weightBlue)
{
    const PreparedOperation<SxImageAlphaByte, SxImageRgbaBytes> prepared (mask, image, InPlace::direct);
    const int width = prepared.width();
    forEachRowOf (prepared.area(), [&] (int y) {
        const uint8_t* in = image.getRowPointer (y);
        uint8_t* out = mask.getRowPointer (y);
        for (int x = 0; x < width; ++x, in += 4)
        {
            const float m = (float) in[argb::redByte] * weightRed + (float) in[argb::greenByte] * weightGreen
                            + (float) in[argb::blueByte] * weightBlue;
            out[x] = clampedByte ((double) m);
        }
    });
}

InfraredGlowRow::InfraredGlowRow (float weightRed, float weightGreen, float weightBlue)
    : glow ((size_t) 3 * 256 * 256)
{
    // A channel's result depends only on its byte and the mask byte: tabulated once with the
    // same steps, for the three channels.
    const float weights[3] = { weightRed, weightGreen, weightBlue };
    // The bands divide the mask values, and m is part of the index, so bands with separate ranges
    // write separate entries.
    forEachBand (256, [&] (int begin, int end)
    {
        for (int channel = 0; channel < 3; ++channel)
        {
            const float w = weights[channel];
            for (int m = begin; m < end; ++m)
                for (int v = 0; v < 256; ++v)
                {
                    const double kept = (double) v * (1.0 - (double) w);
                    // The index runs by channel, then mask, then colour: channel 1, mask 2, colour
                    // 3 is (256 + 2) x 256 + 3 = 66051. With w = 0.5, mask 200 and colour 100 the
                    // entry is 100 + 50 = 150.
                    glow[((size_t) channel * 256 + (size_t) m) * 256 + (size_t) v] = clampedByte ((double) (w * (float) m) + kept);
                }
        }
    });
}

void InfraredGlowRow::operator() (uint8_t* out, const uint8_t* in, const uint8_t* mask, int count) const noexcept
{
    for (int x = 0; x < count; ++x, out += 4, in += 4)
    {
        out[argb::alphaByte] = in[argb::alphaByte];
        // Relies on the colour bytes being adjacent in the order red, green, blue, which is also
        // the order of the constructor's weights.
        for (int c = argb::redByte; c <= argb::blueByte; ++c)
            out[c] = glow[((size_t) (c - argb::redByte) * 256 + mask[x]) * 256 + in[c]];
    }
}

void applyInfraredGlow (SxImageRgbaBytes& image, const SxImageAlphaByte& mask, float weightRed, float weightGreen,
                        float weightBlue)
{
    const PreparedOperation<SxImageRgbaBytes, SxImageAlphaByte> prepared (image, mask, InPlace::direct);
    // Returns before the table of 196608 entries is filled for nothing.
    if (prepared.isEmpty())
        return;

    const InfraredGlowRow glow (weightRed, weightGreen, weightBlue);
    const int width = prepared.width();
    forEachRowOf (prepared.area(), [&] (int y) {
        // Input and output may be the same row because each result depends only on the byte it
        // replaces and the mask.
        glow (image.getRowPointer (y), image.getRowPointer (y), mask.getRowPointer (y), width);
    });
}
