#include "foundation/Toning.h"

#include "foundation/PreparedOperation.h"

#include <array>
#include <memory>

namespace
{
inline uint8_t truncateToByte (float value) noexcept
{
    if (value >= 255.0f)
        return 255;
    return value > 0.0f ? (uint8_t) (int) value : 0;
}

/** The toned value of one channel for a pixel whose red + green + blue is sum. */
uint8_t tonedChannel (int sum, float tone) noexcept
{
    const float mean = (float) sum / 765.0f;
    if (mean <= 0.5f)
    {
        const float t = 2.0f * mean;
        return truncateToByte (t * tone);
    }
    const float above = mean - 0.5f;
    const float t = (float) (1.0 - 2.0 * (double) above);
    return truncateToByte (tone * t + (1.0f - t) * 255.0f);
}

/** Every result of the per-pixel arithmetic is a function of a few bytes, so tables computed
    with exactly that arithmetic give the same bits at a fraction of the cost.
*/
} // namespace

struct ToningRow::Tables
{
    // toned[sum][channel], sum = red + green + blue.
    std::array<std::array<uint8_t, 3>, 766> toned {};
    // mixed[toned][old] = trunc(toned x s + old x (1 - s)), clamped.
    std::array<std::array<uint8_t, 256>, 256> mixed {};

    Tables (PackedArgb toneColour, float strength) noexcept
    {
        const float tones[3] = { (float) argb::red (toneColour), (float) argb::green (toneColour),
                                 (float) argb::blue (toneColour) };
        for (int sum = 0; sum <= 765; ++sum)
            for (int c = 0; c < 3; ++c)
                toned[(size_t) sum][(size_t) c] = tonedChannel (sum, tones[c]);

        const float keep = 1.0f - strength;
        for (int t = 0; t < 256; ++t)
            for (int old = 0; old < 256; ++old)
                mixed[(size_t) t][(size_t) old] = truncateToByte ((float) t * strength + (float) old * keep);
    }
};

ToningRow::ToningRow (PackedArgb toneColour, float strength)
    : tables (std::make_unique<const Tables> (toneColour, strength))
{
}

ToningRow::~ToningRow() = default;

void ToningRow::operator() (uint8_t* pixel, int count) const noexcept
{
    for (int x = 0; x < count; ++x, pixel += 4)
    {
        const int sum = pixel[argb::redByte] + pixel[argb::greenByte] + pixel[argb::blueByte];
        const auto& toned = tables->toned[(size_t) sum];
        pixel[argb::redByte] = tables->mixed[toned[0]][pixel[argb::redByte]];
        pixel[argb::greenByte] = tables->mixed[toned[1]][pixel[argb::greenByte]];
        pixel[argb::blueByte] = tables->mixed[toned[2]][pixel[argb::blueByte]];
    }
}

void applyToning (SxImageRgbaBytes& image, PackedArgb toneColour, const PixelRegion* region, float strength)
{
    const PreparedOperation<SxImageRgbaBytes> prepared (image, image, InPlace::direct);
    const auto span = prepared.within (clippedToImage (region, image.getWidth(), image.getHeight()));
    if (span.isEmpty())
        return;

    const ToningRow tone (toneColour, strength);
    forEachRowOf (span, [&] (int y) { tone (image.getRowPointer (y) + (size_t) span.left * 4, span.width()); });
}
