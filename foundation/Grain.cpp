/*
 * Makes film grain and lays it over pictures. Seeded value noise is summed over several octaves
 * into one byte per pixel, in bands whose bytes don't depend on where the rows are split. Laying
 * it on goes through a table of all grain and channel pairs, built before the rows start and only
 * read by them. A ready-made texture can take the noise's place, after being cropped to the
 * picture's shape and resampled.
 */
#include "foundation/Grain.h"

#include "foundation/AlphaRegionCopy.h"
#include "foundation/PackedArgb.h"
#include "foundation/ParallelBands.h"
#include "foundation/PreparedOperation.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/ValueNoise.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
/** Smoothstep interpolation between two corner values. */
float smoothBetween (float from, float to, float t) noexcept
{
    // Flat at both ends, so neighbouring cells join without a crease: from 0 to 100, t = 0.25
    // gives 15.6 and t = 0.5 gives 50.
    return (to - from) * t * t * (3.0f - 2.0f * t) + from;
}

/** Fills rowCount rows of width bytes, row r taking the noise of row r + verticalOffset. */
void fillNoiseRows (uint8_t* rows, int width, int rowCount, int seed, float verticalOffset, float grainSize,
                    float grainScale)
{
    const float cell = grainSize / 15.0f * grainScale;
    // Written as a negated comparison so that a NaN cell size is refused too, before anything
    // divides by it.
    if (! (cell > 0.0f) || width <= 0)
        return;

    ValueNoise noise;
    noise.reset (seed);
    noise.setScale (5.0f);
    noise.setSize (20.0f);
    noise.setOctaveCount (7);
    noise.setPersistence (0.75f);
    const float seedValue = noise.getSeed();
    const int seedKey = (int) seedValue;

    std::vector<int> accumulator ((size_t) width);
    for (int r = 0; r < rowCount; ++r)
    {
        std::fill (accumulator.begin(), accumulator.end(), 0);
        for (int octave = 0; octave < noise.getOctaveCount(); ++octave)
        {
            const float step = noise.getStep (octave);
            const float amplitude = noise.getAmplitude (octave);

            // Depends only on the sum of offset and row, so a band starting at row 40 computes the
            // same position for its first row as a full run does for row 40.
            const float fy = (verticalOffset + (float) r) * step / cell;
            const int iy = (int) fy;
            const float ty = fy - (float) iy;
            // Each lattice row gets its own key from the seed, and hashing a column with that key
            // gives the corner value. The two keys are for the lattice rows above and below this
            // pixel row.
            const int key0 = (int) ((float) latticeHash (iy, seedKey) + seedValue);
            const int key1 = (int) ((float) latticeHash (iy + 1, seedKey) + seedValue);

            // The left corners start at cell 0 and then follow the previous column's right
            // corners, so a column that skips cells keeps the cell after the previous one.
            int topLeft = latticeHash (0, key0);
            int bottomLeft = latticeHash (0, key1);
            for (int x = 0; x < width; ++x)
            {
                const float fx = (float) x * step / cell;
                const int ix = (int) fx;
                const float tx = fx - (float) ix;
                const int topRight = latticeHash (ix + 1, key0);
                const int bottomRight = latticeHash (ix + 1, key1);

                // The truncations to int here and in the running sum are part of the result;
                // keeping the fractions would change the noise bytes.
                const int top = (int) smoothBetween ((float) topLeft, (float) topRight, tx);
                const int bottom = (int) smoothBetween ((float) bottomLeft, (float) bottomRight, tx);
                const float value = smoothBetween ((float) top, (float) bottom, ty) * amplitude;
                accumulator[(size_t) x] = (int) ((float) accumulator[(size_t) x] + value);

                // Moves on only when the next column enters another cell. With step / cell = 0.5,
                // columns 0 and 1 share cell 0 and the corners move after column 1. With 2.5,
                // column 1 is in cell 2 and blends from corner 1 to corner 3.
                if ((int) ((float) (x + 1) * step / cell) > ix)
                {
                    topLeft = topRight;
                    bottomLeft = bottomRight;
                }
            }
        }

        uint8_t* out = rows + (size_t) r * (size_t) width;
        // A sum of 25700 gives 100, and 65535 gives 255; sums outside that range are clamped
        // before the cast.
        for (int x = 0; x < width; ++x)
            out[x] = (uint8_t) std::min (255.0, std::max (0.0, std::trunc (accumulator[(size_t) x] / 257.0)));
    }
}
} // namespace

void fillValueNoise (SxImageAlphaByte& image, int seed, float verticalOffset, float grainSize, float grainScale)
{
    if (image.isEmpty())
        return;
    fillNoiseRows (image.getPixels(), image.getWidth(), image.getHeight(), seed, verticalOffset, grainSize,
                   grainScale);
}

void generateGrainNoise (SxImageAlphaByte& image, int seed, float grainSize, float grainScale)
{
    if (image.isEmpty())
        return;
    const int width = image.getWidth();
    forEachBand (
        image.getHeight(),
        [&] (int begin, int end) {
            // The band's first row serves both as the place to write and as the noise offset,
            // which is what makes the bands join up.
            fillNoiseRows (image.getRowPointer (begin), width, end - begin, seed, (float) begin, grainSize,
                           grainScale);
        },
        4);
}

void applyGrain (SxImageRgbaBytes& picture, const SxImageAlphaByte* grain, int seed, const PixelRegion* region,
                 float grainSize, float grainScale, float strength)
{
    // The procedural grain is made only when the picture has pixels to lay it on.
    std::unique_ptr<SxImageAlphaByte> generated;
    if (grain == nullptr && ! picture.isEmpty())
    {
        generated = std::make_unique<SxImageAlphaByte> (picture.getWidth(), picture.getHeight());
        generateGrainNoise (*generated, seed, grainSize, grainScale);
    }
    // Gives the reference below something to bind to when there is neither a grain nor a picture
    // to make one for; the overlap is then empty.
    const SxImageAlphaByte noGrain;
    const SxImageAlphaByte& laid = grain != nullptr ? *grain : (generated != nullptr ? *generated : noGrain);

    const PreparedOperation<SxImageRgbaBytes, SxImageAlphaByte> prepared (picture, laid, InPlace::direct);
    const auto span = prepared.within (clippedToImage (region, picture.getWidth(), picture.getHeight()));
    if (span.isEmpty())
        return;

    // Every (grain, channel) pair maps to one result, the same single-precision sum each time.
    std::vector<uint8_t> shifted (256 * 256);
    // Row g of the table holds the results for grain g, and grain 127 changes nothing. With
    // strength 0.5, grain 150 adds 11.5: channel 100 becomes 111 and 250 is capped at 255.
    for (int g = 0; g < 256; ++g)
    {
        const float offset = (float) (g - 127) * strength;
        for (int v = 0; v < 256; ++v)
            shifted[(size_t) (g * 256 + v)] = (uint8_t) std::min (255.0f, std::max (0.0f, (float) v + offset));
    }

    forEachRowOf (span, [&] (int y) {
        uint8_t* pixel = picture.getRowPointer (y) + 4 * (size_t) span.left;
        const uint8_t* g = laid.getRowPointer (y) + span.left;
        for (int x = span.left; x < span.right; ++x, pixel += 4, ++g)
        {
            // One grain byte picks the table row for all three colours, so they shift by the same
            // amount until one of them clamps.
            const uint8_t* row = shifted.data() + 256 * (size_t) *g;
            pixel[argb::redByte] = row[pixel[argb::redByte]];
            pixel[argb::greenByte] = row[pixel[argb::greenByte]];
            pixel[argb::blueByte] = row[pixel[argb::blueByte]];
        }
    });
}

PixelRegion centredGrainRegion (int textureWidth, int textureHeight, int width, int height) noexcept
{
    if (textureWidth <= 0 || textureHeight <= 0 || width <= 0 || height <= 0)
        return {};

    // Cross-multiplied in 64 bits: the texture is wider than the picture when W / H > w / h.
    const int64_t wide = (int64_t) textureWidth * height, tall = (int64_t) textureHeight * width;
    // Only the axis that is too long is cropped, rounded to the nearest pixel and kept to at least
    // 1. A 400 x 300 texture for a 200 x 100 picture has wide = 40000 and tall = 60000, so the
    // height becomes 200 and the region is (0, 50) to (400, 250).
    int64_t cropWidth = textureWidth, cropHeight = textureHeight;
    if (wide > tall)
        cropWidth = std::max<int64_t> (1, (tall + height / 2) / height);
    else if (tall > wide)
        cropHeight = std::max<int64_t> (1, (wide + width / 2) / width);

    const auto left = (float) ((textureWidth - cropWidth) / 2), top = (float) ((textureHeight - cropHeight) / 2);
    return { left, top, left + (float) cropWidth, top + (float) cropHeight };
}

void fitGrainTexture (SxImageAlphaByte& destination, const SxImageAlphaByte& texture, int mode)
{
    if (destination.isEmpty() || texture.isEmpty())
        return;
    auto from = centredGrainRegion (texture.getWidth(), texture.getHeight(), destination.getWidth(),
                                    destination.getHeight());
    // Far edges are one past the last pixel, matching the source region.
    PixelRegion to { 0.0f, 0.0f, (float) destination.getWidth(), (float) destination.getHeight() };
    copyAlphaRegion (destination, texture, from, to, mode);
}
