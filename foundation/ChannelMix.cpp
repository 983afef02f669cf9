/*
 * Weighs red, green and blue into one grey value per pixel and moves the pixel toward it.
 * mixChannelsToGray works out the span that region and images share, then hands it row by row to
 * GreyMixRow, which applies GreyMix to each pixel. The blend weights are computed once per mix,
 * and rows do not depend on one another.
 */
#include "foundation/ChannelMix.h"

#include "foundation/PreparedOperation.h"
#include "foundation/SxImageRgbaBytes.h"

namespace
{
struct GreyMix
{
    float weightRed, weightGreen, weightBlue, keep, towardGrey;

    void operator() (uint8_t* out, int red, int green, int blue, int alpha) const noexcept
    {
        // Grey is cut to a whole byte before the blend: red 200 and green 101 at weights 0.5 give
        // 150.5, so 150.
        const float grey = (float) clampToByte ((int) ((float) blue * weightBlue
                                                       + ((float) green * weightGreen + (float) red * weightRed)));
        out[argb::alphaByte] = (uint8_t) clampToByte ((int) ((float) alpha * keep + (float) alpha * towardGrey));
        out[argb::redByte] = (uint8_t) clampToByte ((int) ((float) red * keep + grey * towardGrey));
        out[argb::greenByte] = (uint8_t) clampToByte ((int) ((float) green * keep + grey * towardGrey));
        out[argb::blueByte] = (uint8_t) clampToByte ((int) ((float) blue * keep + grey * towardGrey));
    }
};
} // namespace

// Members initialise in declaration order, so keep must stay declared before towardGrey, which is
// derived from it.
GreyMixRow::GreyMixRow (float red, float green, float blue, float amount) noexcept
    : weightRed (red), weightGreen (green), weightBlue (blue), keep (1.0f - amount), towardGrey (1.0f - keep)
{
}

void GreyMixRow::operator() (uint8_t* out, const uint8_t* in, int count) const noexcept
{
    const GreyMix mixPixel { weightRed, weightGreen, weightBlue, keep, towardGrey }; // kept out of reach of the byte stores
    // The four input bytes are passed by value before the first store, which is what lets out
    // equal in.
    for (int x = 0; x < count; ++x, out += 4, in += 4)
        mixPixel (out, in[argb::redByte], in[argb::greenByte], in[argb::blueByte], in[argb::alphaByte]);
}

void mixChannelsToGray (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const PixelRegion* region,
                        float weightRed, float weightGreen, float weightBlue, float amount) noexcept
{
    const PreparedOperation<SxImageRgbaBytes> prepared (destination, source, InPlace::direct);
    if (prepared.isEmpty())
        return;

    const GreyMixRow mix (weightRed, weightGreen, weightBlue, amount);
    const auto span = prepared.within (clippedToImage (region, destination.getWidth(), destination.getHeight()));
    forEachRowOf (span, [&] (int y) {
        mix (destination.getRowPointer (y) + (size_t) span.left * 4, source.getRowPointer (y) + (size_t) span.left * 4,
             span.width());
    });
}
