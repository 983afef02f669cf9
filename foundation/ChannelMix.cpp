#include "foundation/ChannelMix.h"

#include "foundation/RegionPixels.h"
#include "foundation/SxImageRgbaBytes.h"

#include <algorithm>

namespace
{
struct GreyMix
{
    float weightRed, weightGreen, weightBlue, keep, towardGrey;

    void operator() (uint8_t* out, int red, int green, int blue, int alpha) const noexcept
    {
        const float grey = (float) clampToByte ((int) ((float) blue * weightBlue
                                                       + ((float) green * weightGreen + (float) red * weightRed)));
        out[argb::alphaByte] = (uint8_t) clampToByte ((int) ((float) alpha * keep + (float) alpha * towardGrey));
        out[argb::redByte] = (uint8_t) clampToByte ((int) ((float) red * keep + grey * towardGrey));
        out[argb::greenByte] = (uint8_t) clampToByte ((int) ((float) green * keep + grey * towardGrey));
        out[argb::blueByte] = (uint8_t) clampToByte ((int) ((float) blue * keep + grey * towardGrey));
    }
};
} // namespace

GreyMixRow::GreyMixRow (float red, float green, float blue, float amount) noexcept
    : weightRed (red), weightGreen (green), weightBlue (blue), keep (1.0f - amount), towardGrey (1.0f - keep)
{
}

void GreyMixRow::operator() (uint8_t* out, const uint8_t* in, int count) const noexcept
{
    const GreyMix mixPixel { weightRed, weightGreen, weightBlue, keep, towardGrey }; // kept out of reach of the byte stores
    for (int x = 0; x < count; ++x, out += 4, in += 4)
        mixPixel (out, in[argb::redByte], in[argb::greenByte], in[argb::blueByte], in[argb::alphaByte]);
}

void mixChannelsToGray (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const PixelRegion* region,
                        float weightRed, float weightGreen, float weightBlue, float amount) noexcept
{
    if (destination.isEmpty())
        return;

    const auto span = pixelsWithin (clippedToImage (region, destination.getWidth(), destination.getHeight()),
                                    destination.getWidth(), destination.getHeight());
    const float keep = 1.0f - amount;
    const GreyMix mix { weightRed, weightGreen, weightBlue, keep, 1.0f - keep };

    const int sourceWidth = source.isEmpty() ? 0 : source.getWidth();
    const int sourceHeight = source.isEmpty() ? 0 : source.getHeight();
    forEachRowOf (span, [&] (int y) {
        uint8_t* out = destination.getRowPointer (y) + (size_t) span.left * 4;
        const int insideEnd = y < sourceHeight ? std::max (span.left, std::min (span.right, sourceWidth)) : span.left;
        const uint8_t* in = y < sourceHeight ? source.getRowPointer (y) + (size_t) span.left * 4 : nullptr;
        const auto mixPixel = mix; // a local copy keeps the weights out of reach of the byte stores
        int x = span.left;
        for (; x < insideEnd; ++x, out += 4, in += 4)
            mixPixel (out, in[argb::redByte], in[argb::greenByte], in[argb::blueByte], in[argb::alphaByte]);
        for (const int end = span.right; x < end; ++x, out += 4)
            mixPixel (out, 0, 0, 0, 0);
    });
}
