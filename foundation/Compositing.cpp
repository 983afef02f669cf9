/*
 * Combines 8-bit images whose colours are not premultiplied by alpha: over, masked over, masked
 * fill, flattening, screen, blending and alpha edits. The image functions share one pattern:
 * PreparedOperation yields the common area, a region may narrow it, and a row loop changes the
 * destination in place. compositePixel does the over step for compositeOver and fillThroughMask,
 * while the compositingRow functions do the row work of blendWith and applyScreenBlend. Rounding
 * differs between the operations, some truncating and some rounding to nearest, so swapping one
 * formula for another can shift bytes by one.
 */
#include "foundation/Compositing.h"

#include "foundation/PreparedOperation.h"
#include "foundation/RegionPixels.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

#include <algorithm>
#include <cstring>

namespace
{
/** t / 255 rounded to nearest, in integers. */
inline int divideBy255Rounded (int t) noexcept
{
    // Adding t / 256 before the final shift corrects for dividing by 256 instead of 255: 127 gives
    // 255 >> 8 = 0, and 128 gives 257 >> 8 = 1.
    return (t + ((t + 128) >> 8) + 128) >> 8;
}

/** 1 / a in single precision for every alpha, so the per-pixel division becomes a lookup. */
struct Reciprocals
{
    // Entry 0 stays 0 because the loop starts at 1; callers look up only alphas of at least 1.
    float of[256] {};
    constexpr Reciprocals() noexcept
    {
        for (int a = 1; a < 256; ++a)
            of[a] = 1.0f / (float) a;
    }
};
constexpr Reciprocals reciprocals;

/** The screen step's per-pixel divisions by 255, worked out once with the same single-precision
    steps: the screened byte of every overlay and source byte, and every alpha as a weight.
*/
struct ScreenTables
{
    // Indexed by overlay byte first, then source byte. For 128 and 128 the entry is 255 - 127 *
    // 127 / 255 = 191.75, truncated to 191.
    uint8_t screened[256][256] {};
    float weight[256] {};
    constexpr ScreenTables() noexcept
    {
        for (int o = 0; o < 256; ++o)
            for (int s = 0; s < 256; ++s)
                screened[o][s] = (uint8_t) (int) (255.0f - (float) ((255 - o) * (255 - s)) / 255.0f);
        for (int a = 0; a < 256; ++a)
            weight[a] = (float) a / 255.0f;
    }
};
constexpr ScreenTables screenTables;

/** The over operator on one destination pixel for a source pixel of alpha sa. */
inline void compositePixel (uint8_t* d, int sa, int sr, int sg, int sb) noexcept
{
    // Returning here keeps the colour bytes even of a fully transparent destination; the general
    // path would multiply them by reciprocal 0 and lose them.
    if (sa == 0)
        return;
    if (sa == 255)
    {
        d[argb::alphaByte] = 255;
        d[argb::redByte] = (uint8_t) sr;
        d[argb::greenByte] = (uint8_t) sg;
        d[argb::blueByte] = (uint8_t) sb;
        return;
    }

    // d2 is the destination's remaining share. It is at most 255 - sa, so a stays within 1 to 255
    // and fits both the byte and the table. With sa 128 over an opaque pixel, d2 is 127 and a is
    // 255.
    const int d2 = divideBy255Rounded (d[argb::alphaByte] * (255 - sa));
    const int a = sa + d2;
    const float reciprocal = reciprocals.of[a];
    d[argb::alphaByte] = (uint8_t) a;
    // Each colour is weighted by its alpha share and divided by the resulting alpha, then
    // truncated: red 200 over 100 with shares 128 and 127 gives 38300 / 255 = 150.2, so 150.
    d[argb::redByte] = (uint8_t) (int) ((float) (sr * sa + d[argb::redByte] * d2) * reciprocal);
    d[argb::greenByte] = (uint8_t) (int) ((float) (sg * sa + d[argb::greenByte] * d2) * reciprocal);
    d[argb::blueByte] = (uint8_t) (int) ((float) (sb * sa + d[argb::blueByte] * d2) * reciprocal);
}

PixelRegion regionOrWhole (const PixelRegion* region, int width, int height) noexcept
{
    // A given region is returned as it stands, without clipping; the callers narrow it through
    // prepared.within.
    return region != nullptr ? *region : PixelRegion::ofImage (width, height);
}
} // namespace

void compositeOver (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const PixelRegion* region) noexcept
{
    const PreparedOperation<SxImageRgbaBytes> prepared (destination, source, InPlace::direct);
    const auto span = prepared.within (regionOrWhole (region, destination.getWidth(), destination.getHeight()));
    forEachRowOf (span, [&] (int y) {
        uint8_t* d = destination.getRowPointer (y) + (size_t) span.left * 4;
        const uint8_t* s = source.getRowPointer (y) + (size_t) span.left * 4;
        // A pixel depends only on the same position in both images, and its source bytes are read
        // before the call writes, so source and destination may be one image.
        for (int x = span.left, end = span.right; x < end; ++x, d += 4, s += 4)
            compositePixel (d, s[argb::alphaByte], s[argb::redByte], s[argb::greenByte], s[argb::blueByte]);
    });
}

void compositeThroughMask (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                           const SxImageAlphaByte& mask, const PixelRegion* region) noexcept
{
    const PreparedOperation<SxImageRgbaBytes> prepared (destination, source, InPlace::direct, mask);
    const auto span = prepared.within (regionOrWhole (region, destination.getWidth(), destination.getHeight()));

    forEachRowOf (span, [&] (int y) {
        uint8_t* d = destination.getRowPointer (y) + (size_t) span.left * 4;
        const uint8_t* s = source.getRowPointer (y) + (size_t) span.left * 4;
        const uint8_t* m = mask.getRowPointer (y) + span.left;
        for (int x = span.left, end = span.right; x < end; ++x, d += 4, s += 4, ++m)
        {
            // Mask and source alpha multiply to at most 65025. A product below 255 would divide
            // down to 0, so the pixel is left alone; past this test w is at least 1, which also
            // keeps a from being 0 as a divisor.
            int w = *m * s[argb::alphaByte];
            if (w < 255)
                continue;
            w /= 255;

            const int da = d[argb::alphaByte];
            const double a = da + (double) ((255 - da) * w) / 255.0;
            const double reciprocal = 1.0 / a;
            // Equals da * (1 - w / 255), the share the destination keeps. For da 255 and w 128, a
            // is 255 and this is 127.
            const double destinationWeight = a - w;
            // Only the stored alpha is truncated; the colours below still use the fractional a.
            d[argb::alphaByte] = (uint8_t) (int) a;
            // The loop relies on the three colour bytes being consecutive from redByte to
            // blueByte, with alphaByte outside them. The added 0.5 rounds to nearest, where
            // compositePixel truncates.
            for (int c = argb::redByte; c <= argb::blueByte; ++c)
                d[c] = (uint8_t) (int) (((double) (s[c] * w) + d[c] * destinationWeight) * reciprocal + 0.5);
        }
    });
}

void fillThroughMask (SxImageRgbaBytes& destination, PackedArgb colour, const SxImageAlphaByte& mask,
                      const PixelRegion* region) noexcept
{
    const PreparedOperation<SxImageRgbaBytes, SxImageAlphaByte> prepared (destination, mask, InPlace::direct);
    const auto span = prepared.within (regionOrWhole (region, destination.getWidth(), destination.getHeight()));
    // Computed once as a fraction: an opaque colour gives exactly 1, so mask byte 255 reaches
    // compositePixel's opaque shortcut. With colour alpha 128, mask byte 128 gives 64.25, used as
    // 64.
    const float alphaScale = (float) argb::alpha (colour) / 255.0f;
    const int r = argb::red (colour), g = argb::green (colour), b = argb::blue (colour);

    forEachRowOf (span, [&] (int y) {
        uint8_t* d = destination.getRowPointer (y) + (size_t) span.left * 4;
        const uint8_t* m = mask.getRowPointer (y) + span.left;
        // Row-local copies, since byte stores through d could otherwise force the captured values
        // to be reloaded for each pixel.
        const float scale = alphaScale;
        const int red = r, green = g, blue = b;
        for (int x = span.left, end = span.right; x < end; ++x, d += 4, ++m)
            compositePixel (d, (int) ((float) *m * scale), red, green, blue);
    });
}

void flattenOntoColor (SxImageRgbaBytes& image, PackedArgb background) noexcept
{
    const PreparedOperation<SxImageRgbaBytes> prepared (image, image, InPlace::direct);
    if (prepared.isEmpty())
        return;

    const int ba = argb::alpha (background);
    // Laid out in the image's own byte order, so that a transparent pixel can be replaced by one
    // four-byte copy.
    uint8_t backgroundBytes[4];
    backgroundBytes[argb::alphaByte] = (uint8_t) ba;
    backgroundBytes[argb::redByte] = argb::red (background);
    backgroundBytes[argb::greenByte] = argb::green (background);
    backgroundBytes[argb::blueByte] = argb::blue (background);

    forEachRowOf (prepared.area(), [&] (int y) {
        uint8_t* p = image.getRowPointer (y);
        const int backgroundAlpha = ba;
        for (int x = 0, end = prepared.width(); x < end; ++x, p += 4)
        {
            const int m = p[argb::alphaByte];
            if (m == 255)
                continue;
            if (m == 0)
            {
                // The hidden colour of a transparent pixel is dropped, and the background's alpha
                // is taken over too, so a translucent background leaves a translucent result.
                std::memcpy (p, backgroundBytes, 4);
                continue;
            }
            // The background shows through what the pixel leaves uncovered: m 128 over an opaque
            // background gives o 127 and a 255. As m is at least 1 here, a is never 0.
            const int o = divideBy255Rounded ((255 - m) * backgroundAlpha);
            const int a = m + o;
            const float reciprocal = reciprocals.of[a];
            p[argb::alphaByte] = (uint8_t) a;
            for (int c = argb::redByte; c <= argb::blueByte; ++c)
                p[c] = (uint8_t) (int) ((float) (p[c] * m + o * backgroundBytes[c]) * reciprocal);
        }
    });
}

void setOpaque (SxImageRgbaBytes& image) noexcept
{
    // The image is passed as both operands because the preparation takes two; the area is then the
    // image's own.
    const PreparedOperation<SxImageRgbaBytes> prepared (image, image, InPlace::direct);
    const int width = prepared.width();
    forEachRowOf (prepared.area(), [&] (int y) {
        uint8_t* p = image.getRowPointer (y);
        for (int x = 0; x < width; ++x, p += 4)
            p[argb::alphaByte] = 255;
    });
}

void takeAlphaFrom (SxImageRgbaBytes& image, const SxImageRgbaBytes& other) noexcept
{
    const PreparedOperation<SxImageRgbaBytes> prepared (image, other, InPlace::direct);
    if (prepared.isEmpty())
        return;

    // There are only 256 possible alphas, so the float conversion runs once for each value instead
    // of once per pixel.
    uint8_t alphaOf[256];
    for (int a = 0; a < 256; ++a)
        alphaOf[a] = (uint8_t) (int) (255.0f * ((float) a / 255.0f));

    forEachRowOf (prepared.area(), [&] (int y) {
        uint8_t* p = image.getRowPointer (y);
        const uint8_t* o = other.getRowPointer (y);
        for (int x = 0, end = prepared.width(); x < end; ++x, p += 4, o += 4)
            p[argb::alphaByte] = alphaOf[o[argb::alphaByte]];
    });
}

void multiplyAlpha (SxImageRgbaBytes& image, const SxImageRgbaBytes& other, const PixelRegion* region) noexcept
{
    const PreparedOperation<SxImageRgbaBytes> prepared (image, other, InPlace::direct);
    const auto span = prepared.within (clippedToImage (region, image.getWidth(), image.getHeight()));
    forEachRowOf (span, [&] (int y) {
        uint8_t* p = image.getRowPointer (y) + (size_t) span.left * 4;
        const uint8_t* o = other.getRowPointer (y) + (size_t) span.left * 4;
        // Alphas multiply as fractions and truncate: 128 with 128 gives 64. An other alpha of 255
        // leaves the byte unchanged and 0 clears it, while colours are not touched.
        for (int x = span.left, end = span.right; x < end; ++x, p += 4, o += 4)
            p[argb::alphaByte] = (uint8_t) (int) ((float) p[argb::alphaByte] * ((float) o[argb::alphaByte] / 255.0f));
    });
}

void blendWith (SxImageRgbaBytes& image, const SxImageRgbaBytes& other, const PixelRegion* region, float amount) noexcept
{
    const PreparedOperation<SxImageRgbaBytes> prepared (image, other, InPlace::direct);
    // The region is clipped against other, not image; prepared.within then applies the limit of
    // both.
    const auto span = prepared.within (clippedToImage (region, other.getWidth(), other.getHeight()));
    forEachRowOf (span, [&] (int y) {
        compositingRow::blend (image.getRowPointer (y) + (size_t) span.left * 4,
                               other.getRowPointer (y) + (size_t) span.left * 4, span.width(), amount);
    });
}

void compositingRow::blend (uint8_t* p, const uint8_t* o, int count, float amount) noexcept
{
    const int bytes = count * 4;
    const float toward = amount, stay = 1.0f - amount;
    // Runs over bytes, not pixels, so alpha is blended like a colour and does not weight the
    // others. From 100 toward 200 by 0.25 gives 50 + 75 = 125. Amounts outside 0 to 1 extrapolate,
    // and the clamp catches the overshoot.
    for (int i = 0; i < bytes; ++i)
        p[i] = (uint8_t) clampToByte ((int) ((float) o[i] * toward + (float) p[i] * stay));
}

// Screens overlay with source, then mixes the result into what d already holds by the overlay's
// alpha. The source's alpha is not read.
void compositingRow::screen (uint8_t* d, const uint8_t* s, const uint8_t* o, int count) noexcept
{
    for (int x = 0; x < count; ++x, d += 4, s += 4, o += 4)
    {
        const int oa = o[argb::alphaByte];
        uint8_t out[4];
        if (oa == 255 || oa == 0)
        {
            // Weights of exactly 1 and 0: the sums below give the screened bytes or keep the
            // destination's, so an opaque or transparent overlay pixel skips the arithmetic.
            if (oa == 255)
            {
                for (int c = argb::redByte; c <= argb::blueByte; ++c)
                    out[c] = screenTables.screened[o[c]][s[c]];
                out[argb::alphaByte] = 255;
                std::memcpy (d, out, 4);
            }
            continue;
        }
        const float a = screenTables.weight[oa];
        const float keep = 1.0f - a;
        for (int c = argb::redByte; c <= argb::blueByte; ++c)
        {
            const int screened = screenTables.screened[o[c]][s[c]];
            // With overlay alpha 128, a screened 191 over a destination byte of 100 gives 95.9 +
            // 49.8, truncated to 145.
            out[c] = (uint8_t) clampToByte ((int) ((float) screened * a + (float) d[c] * keep));
        }
        // Alpha follows the same weighted mix rather than the over formula: overlay alpha 128 on
        // an opaque destination gives 64.25 + 127 = 191.
        out[argb::alphaByte] = (uint8_t) clampToByte ((int) (a * (float) oa + keep * (float) d[argb::alphaByte]));
        std::memcpy (d, out, 4);
    }
}

void applyScreenBlend (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                       const SxImageRgbaBytes& overlay) noexcept
{
    // Outside the overlay its pixels are transparent black, whose weight 0 keeps the
    // destination exactly, so only the pixels all three images share are visited.
    const PreparedOperation<SxImageRgbaBytes> prepared (destination, source, InPlace::direct, overlay);
    forEachRowOf (prepared.area(), [&] (int y) {
        compositingRow::screen (destination.getRowPointer (y), source.getRowPointer (y), overlay.getRowPointer (y),
                                prepared.width());
    });
}

// Sets mask bytes directly, without blending with their old values.
void SxImageAlphaByte::fillRegion (const PixelRegion& region, uint8_t value) noexcept
{
    if (isEmpty())
        return;

    // The rows and columns run to trunc(bottom) and trunc(right) inclusive.
    const PixelRegion whole { region.left, region.top, (float) saturatedTrunc (region.right),
                              (float) saturatedTrunc (region.bottom) };
    const auto span = pixelsWithin (whole, width, height);
    // The span's bottom is exclusive, and with one byte per pixel its width is also the byte count
    // for memset.
    for (int y = span.top; y < span.bottom; ++y)
        std::memset (getRowPointer (y) + span.left, value, (size_t) span.width());
}
