/*
 * Keeps a single-channel image in one heap array whose row stride equals its width, and copies or
 * samples it. Constructors given a size or an image get their array through allocate, which zeroes
 * it, or adoptPixels, which takes one over; both set pointer and size together, since row
 * addresses are computed from the width. blitAlphaRegion turns the requested region into inclusive
 * destination bounds, then copies row by row. sampleAlphaImage turns empty images away before
 * choosing a sampler, and both samplers rely on that.
 */
#include "foundation/SxImageAlphaByte.h"

#include "foundation/PixelMemory.h"
#include "foundation/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

size_t SxImageAlphaByte::byteCountFor (int w, int h) noexcept
{
    // Widening before the multiplication avoids int overflow: 50000 x 50000 is 2.5 billion, beyond
    // a 32-bit int.
    return w > 0 && h > 0 ? (size_t) w * (size_t) h : 0;
}

SxImageAlphaByte::SxImageAlphaByte() = default;

SxImageAlphaByte::SxImageAlphaByte (int w, int h)
{
    allocate (w, h);
}

SxImageAlphaByte::SxImageAlphaByte (const SxImageRgbaBytes& colour)
{
    allocate (colour.getWidth(), colour.getHeight());
    if (isEmpty() || colour.isEmpty())
        return;

    for (int y = 0; y < height; ++y)
    {
        const auto* in = colour.getRowPointer (y);
        auto* out = getRowPointer (y);
        for (int x = 0; x < width; ++x, in += 4)
            out[x] = (uint8_t) (((int) in[argb::redByte] + (int) in[argb::greenByte] + (int) in[argb::blueByte]) / 3);
    }
}

SxImageAlphaByte::SxImageAlphaByte (const SxImageAlphaByte& other)
    : SxSmartPtr()
{
    // A 0 x 5 image has a height but no array, so the size is carried over without copying from
    // null.
    if (other.pixels == nullptr)
    {
        allocate (other.width, other.height);
        return;
    }
    adoptPixels (pixelMemory::allocateUninitialised (byteCountFor (other.width, other.height)), other.width, other.height);
    pixelMemory::copy (pixels.get(), other.pixels.get(), getByteCount());
}

void SxImageAlphaByte::allocate (int newWidth, int newHeight)
{
    width = std::max (newWidth, 0);
    height = std::max (newHeight, 0);
    const auto bytes = byteCountFor (width, height);
    pixels = bytes > 0 ? pixelMemory::allocateZeroed (bytes) : nullptr;
}

// Frees the previous array. Nothing is checked here, so the data must hold newWidth x newHeight
// bytes.
void SxImageAlphaByte::adoptPixels (std::unique_ptr<uint8_t[]> data, int newWidth, int newHeight) noexcept
{
    pixels = std::move (data);
    width = newWidth;
    height = newHeight;
}

uint8_t SxImageAlphaByte::getPixel (int x, int y) const noexcept
{
    if (x < 0 || y < 0 || x >= width || y >= height || pixels == nullptr)
        return 0;
    return pixels[(size_t) y * (size_t) width + (size_t) x];
}

void blitAlphaRegion (SxImageAlphaByte& destination, const SxImageAlphaByte& source,
                      const PixelRegion& sourceRegion, float destinationX, float destinationY) noexcept
{
    if (destination.isEmpty() || source.isEmpty())
        return;

    const int left = (int) sourceRegion.left, top = (int) sourceRegion.top;
    const int right = (int) sourceRegion.right, bottom = (int) sourceRegion.bottom;
    // Offset from source to destination columns: with left 10 and destinationX 4, ox is -6, so
    // source column 10 lands in column 4.
    const int ox = (int) (destinationX - (float) left);
    const int oy = (int) (destinationY - (float) top);

    // Bounding by ox/oy and the source size keeps every read inside the source.
    const int x0 = std::max ({ (int) destinationX, 0, ox });
    // Bounds are inclusive, hence the -1 on sizes; with ox -6 and right 19 the last column written
    // is at most 13.
    const int x1 = std::min ({ right + ox, destination.getWidth() - 1, ox + source.getWidth() - 1 });
    const int y0 = std::max ({ (int) destinationY, 0, oy });
    const int y1 = std::min ({ bottom + oy, destination.getHeight() - 1, oy + source.getHeight() - 1 });
    if (x0 > x1 || y0 > y1)
        return;

    // These tests also force ox and oy to 0: a positive offset would raise x0 or y0, a negative
    // one would lower x1 or y1. One block copy is therefore equivalent to the row loop.
    const bool wholeImage = source.getWidth() == destination.getWidth() && source.getHeight() == destination.getHeight()
                            && destinationX == 0.0f && destinationY == 0.0f && x0 == 0 && y0 == 0
                            && x1 == destination.getWidth() - 1 && y1 == destination.getHeight() - 1;
    if (wholeImage)
    {
        pixelMemory::copy (destination.getPixels(), source.getPixels(), destination.getByteCount());
        return;
    }

    for (int y = y0; y <= y1; ++y)
        std::memcpy (destination.getRowPointer (y) + x0, source.getRowPointer (y - oy) + (x0 - ox), (size_t) (x1 - x0 + 1));
}

namespace
{
// Cubic convolution weight for a distance of 0 to 2; the second branch has no cut-off beyond 2.
// Halfway between pixels the four weights are -0.0625, 0.5625, 0.5625 and -0.0625, which sum to 1.
float cubicWeight (float d) noexcept
{
    const float t = std::fabs (d);
    if (t < 1.0f)
        return 1.5f * t * t * t - 2.5f * t * t + 1.0f;
    return -0.5f * t * t * t + 2.5f * t * t - 4.0f * t + 2.0f;
}

int sampleBilinear (const SxImageAlphaByte& image, float x, float y) noexcept
{
    const int w = image.getWidth(), h = image.getHeight();
    const int y0 = juce::jlimit (0, h - 1, (int) y);
    const int y1 = y0 < h - 1 ? y0 + 1 : y0;
    // The caller keeps x inside the image; clamping keeps a stray x from reading outside it.
    const int x0 = juce::jlimit (0, w - 1, (int) x);
    const int x1 = x0 < w - 1 ? x0 + 1 : x0;

    // Fractions are in 1/256 steps, so >> 8 undoes the scaling. At x = 2.25 fx is 64, and
    // neighbours 100 and 200 give (19200 + 12800 + 127) >> 8 = 125. The clamp makes positions
    // before the first pixel return the edge value.
    const int fx = juce::jlimit (0, 256, (int) ((x - (float) x0) * 256.0f));
    const int fy = juce::jlimit (0, 256, (int) ((y - (float) y0) * 256.0f));

    const uint8_t* row0 = image.getRowPointer (y0);
    const uint8_t* row1 = image.getRowPointer (y1);
    const int top = ((row0[x0] * (256 - fx) + row0[x1] * fx + 127) >> 8) & 0xff;
    const int bottom = ((row1[x0] * (256 - fx) + row1[x1] * fx + 127) >> 8) & 0xff;
    return (top * (256 - fy) + bottom * fy + 127) >> 8;
}

int sampleBicubic (const SxImageAlphaByte& image, float x, float y) noexcept
{
    const int w = image.getWidth(), h = image.getHeight();
    const int ix = (int) x, iy = (int) y;
    const float fx = x - (float) ix, fy = y - (float) iy;

    const float columnWeights[4] = { cubicWeight (fx + 1.0f), cubicWeight (fx), cubicWeight (1.0f - fx), cubicWeight (2.0f - fx) };
    const float rowWeights[4] = { cubicWeight (fy + 1.0f), cubicWeight (fy), cubicWeight (1.0f - fy), cubicWeight (2.0f - fy) };

    float sum = 0.0f;
    for (int j = 0; j < 4; ++j)
    {
        // Clamping the row, and the column below, repeats edge pixels: at ix = 0 the first tap
        // reads column 0 instead of -1.
        const uint8_t* row = image.getRowPointer (juce::jlimit (0, h - 1, iy - 1 + j));
        float rowSum = 0.0f;
        for (int i = 0; i < 4; ++i)
            rowSum += columnWeights[i] * (float) row[juce::jlimit (0, w - 1, ix - 1 + i)];
        sum += rowWeights[j] * rowSum;
    }
    // The outer weights are negative, so the sum can overshoot 0 .. 255 next to sharp edges and
    // has to be limited.
    return juce::jlimit (0, 255, (int) (sum + 0.5f));
}
} // namespace

// Any mode other than 1 or 2 truncates to one pixel and gives 0 beyond the right or bottom edge,
// where the two samplers repeat the edge instead.
int sampleAlphaImage (const SxImageAlphaByte& image, int mode, float x, float y) noexcept
{
    if (image.isEmpty())
        return 0;
    if (mode == 2)
        return sampleBicubic (image, x, y);
    if (mode == 1)
        return sampleBilinear (image, x, y);
    return image.getPixel ((int) x, (int) y);
}
