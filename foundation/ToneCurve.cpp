/*
 * Turns a brightness and a contrast setting into one 256-entry level table and maps the red, green
 * and blue bytes of pixels through it. The constructor does the floating-point work, so each pixel
 * costs three lookups. adjustBrightnessContrast builds the table once and runs it over every row
 * of the clipped region.
 */
#include "foundation/ToneCurve.h"

#include "foundation/PreparedOperation.h"
#include "foundation/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>

namespace
{
using LevelTable = uint8_t[256];

uint8_t saturatedLevel (double v) noexcept
{
    // Bounded before the cast, because converting a double outside int's range is undefined.
    return (uint8_t) clampToByte ((int) std::max (-1.0, std::min (v, 256.0)));
}

/** The S-curve for one exponent: a lower half-curve below 128 and an upper one from 128. */
void buildContrastCurve (LevelTable& curve, double exponent) noexcept
{
    for (int v = 0; v < 256; ++v)
    {
        if (v < 128)
        {
            const double x = (double) ((float) v / 255.0f);
            // With exponent 2, level 64 gives about 32.1 and becomes 32.
            curve[v] = saturatedLevel (0.5 * std::pow (2.0 * x, exponent) * 255.0);
        }
        else
        {
            // The lower half mirrored: with exponent 2, level 191 gives about 222.9 and becomes
            // 222.
            curve[v] = saturatedLevel ((1.0 - 0.5 * std::pow (2.0 * (1.0 - v / 255.0), exponent)) * 255.0);
        }
    }
}

void buildBrightnessTable (LevelTable& table, float brightness) noexcept
{
    for (int v = 0; v < 256; ++v)
    {
        if (brightness < 0.0f)
        {
            // Scales towards black: at -0.5, level 200 becomes 100.
            table[v] = (uint8_t) saturatedTrunc ((float) v * (1.0f + brightness));
        }
        else
        {
            const float towardWhite = 1.0f - (float) v / 255.0f;
            table[v] = (uint8_t) saturatedTrunc ((towardWhite * brightness) * 255.0f + (float) v);
        }
    }
}
} // namespace

BrightnessContrastRow::BrightnessContrastRow (float brightness, float contrast) noexcept
{
    // A contrast of 1 would divide by zero in the exponent below.
    float limited = contrast;
    if (contrast >= 1.0f)
        limited = 0.99f;
    else if (contrast <= -1.0f)
        limited = -0.99f;

    // One table: brightness first, then the contrast curve, as the per-pixel steps run.
    for (int v = 0; v < 256; ++v)
        levels[v] = (uint8_t) v;
    if (brightness != 0.0f)
        buildBrightnessTable (levels, brightness);
    if (limited > 0.0f || limited < 0.0f)
    {
        // Contrast 0.5 gives exponent 2, and -0.5 gives 0.5.
        const float exponent = limited > 0.0f ? 1.0f / (1.0f - limited) : 1.0f + limited;
        LevelTable curve;
        buildContrastCurve (curve, (double) exponent);
        // Chains the tables: a level that brightness moved to 100 ends as curve[100].
        for (auto& level : levels)
            level = curve[level];
    }
}

void BrightnessContrastRow::operator() (uint8_t* out, const uint8_t* in, int count) const noexcept
{
    for (int x = 0; x < count; ++x, in += 4, out += 4)
    {
        // All four bytes are read before any is written, which allows out to be in.
        const uint8_t alpha = in[argb::alphaByte];
        const uint8_t red = levels[in[argb::redByte]];
        const uint8_t green = levels[in[argb::greenByte]];
        const uint8_t blue = levels[in[argb::blueByte]];
        out[argb::alphaByte] = alpha;
        out[argb::redByte] = red;
        out[argb::greenByte] = green;
        out[argb::blueByte] = blue;
    }
}

void adjustBrightnessContrast (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                               const PixelRegion* region, float brightness, float contrast) noexcept
{
    const PreparedOperation<SxImageRgbaBytes> prepared (destination, source, InPlace::direct);
    if (prepared.isEmpty())
        return;

    const BrightnessContrastRow levels (brightness, contrast);
    const auto span = prepared.within (clippedToImage (region, source.getWidth(), source.getHeight()));
    forEachRowOf (span, [&] (int y) {
        // Pixels take four bytes, so column 10 starts 40 bytes into the row.
        levels (destination.getRowPointer (y) + (size_t) span.left * 4, source.getRowPointer (y) + (size_t) span.left * 4,
                span.width());
    });
}
