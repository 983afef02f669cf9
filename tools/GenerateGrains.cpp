// Makes the film-grain textures the effects lay over a photo, and their chooser thumbnails:
//
//     murovel_grain_generator <folder>
//
// writes <folder>/Murovel_Grains/Grain-NN.jpg and <folder>/Murovel_Thumbnail_Grains/Grain-NN.jpg
// (each folder emptied first). Runs repeat exactly: every texture grows from a fixed seed of
// its own, whichever thread makes it.
//
// Each texture is a piece of evenly exposed film seen through an enlarger. The emulsion is the
// Boolean model of film grain (Newson, Delon and Galerne, "A Stochastic Film Grain Model for
// Resolution-Independent Rendering", 2017): developed silver grains are disks dropped at random
// places, with log-normally spread radii, just densely enough that they cover the share of the
// film that a mid-grey needs. The enlarger's lens blurs them with a Gaussian; each pixel's value
// is that blurred coverage, estimated by Monte-Carlo sampling: every pixel tests a stratified,
// jittered set of points against the disks, and the Gaussian then weighs the pixels' hit
// counts. The print is centred on grey 127 with the contrast that gives each texture its
// strength. Grains are placed on a torus, so a texture has no edge of its own.
//
// The effects take from a texture its centred part of the photo's aspect ratio and resample that
// to the photo's size, so the texture's size decides how far the grain is enlarged. Every
// texture is 3000 pixels square: a 24-megapixel photo (6000 x 4000) enlarges it twice, a
// preview shrinks it, and the grain's size comes from the model's grain radius and blur alone,
// from fine (01) to coarse (12). The twelve JPEGs, at a quality that keeps the grain's fine
// detail, stay under 60 MB.

#include "foundation/JPEGFileFormat.h"
#include "foundation/ParallelBands.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
constexpr int textureSize = 3000;
constexpr int thumbnailSize = 130;
constexpr float textureQuality = 0.92f;
constexpr float thumbnailQuality = 0.9f;

/** The share of the film the grains cover: the print of a mid-grey, grey 127 of 255. */
constexpr double coverage = 1.0 - 127.0 / 255.0;

/** What sets one texture apart; lengths in texture pixels. */
struct GrainCharacter
{
    float meanRadius; // mean radius of the silver grains
    float spread;     // standard deviation of the radii, as a share of the mean
    float blur;       // standard deviation of the enlarger's Gaussian blur
    float deviation;  // the print's standard deviation around 127 in grey levels: its contrast grade
};

// From fine (slow film, small even grains, a sharp enlargement) to coarse (fast film, large
// mixed grains); the sixth and ninth are softer prints of their neighbours' film, blurred more.
// A photo enlarges the texture about twice, so the coarsest grain's blur stays near 2.5 photo
// pixels: grain, not mottling.
constexpr GrainCharacter characters[] = {
    { 0.25f, 0.25f, 0.40f, 16.0f },
    { 0.28f, 0.28f, 0.45f, 17.0f },
    { 0.32f, 0.30f, 0.50f, 19.0f },
    { 0.37f, 0.33f, 0.56f, 21.0f },
    { 0.42f, 0.36f, 0.62f, 23.0f },
    { 0.42f, 0.36f, 0.72f, 18.0f },
    { 0.55f, 0.40f, 0.76f, 25.0f },
    { 0.65f, 0.42f, 0.84f, 27.0f },
    { 0.65f, 0.42f, 0.98f, 22.0f },
    { 0.80f, 0.45f, 1.00f, 29.0f },
    { 0.92f, 0.48f, 1.10f, 31.0f },
    { 1.05f, 0.50f, 1.22f, 33.0f },
};

/** splitmix64: small, fast and the same everywhere. */
struct Random
{
    uint64_t state;

    uint64_t next() noexcept
    {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    /** Uniform in [0, 1). */
    double uniform() noexcept { return (double) (next() >> 11) * (1.0 / 9007199254740992.0); }

    /** A Poisson count of that mean: by multiplying uniforms for small means, by Hormann's
        transformed rejection (PTRS) for larger ones.
    */
    int poisson (double mean) noexcept
    {
        if (mean < 10.0)
        {
            const double limit = std::exp (-mean);
            int k = 0;
            for (double product = uniform(); product > limit; product *= uniform())
                ++k;
            return k;
        }
        const double root = std::sqrt (mean), b = 0.931 + 2.53 * root, a = -0.059 + 0.02483 * b;
        const double inverseAlpha = 1.1239 + 1.1328 / (b - 3.4), vr = 0.9277 - 3.6224 / (b - 2.0);
        for (;;)
        {
            const double u = uniform() - 0.5, v = uniform(), us = 0.5 - std::abs (u);
            const double k = std::floor ((2.0 * a / us + b) * u + mean + 0.43);
            if (us >= 0.07 && v <= vr)
                return (int) k;
            if (k < 0.0 || (us < 0.013 && v > us))
                continue;
            if (std::log (v) + std::log (inverseAlpha) - std::log (a / (us * us) + b)
                <= -mean + k * std::log (mean) - logFactorial (k))
                return (int) k;
        }
    }

private:
    /** log k!, exactly below 10 and by Stirling's series above (std::lgamma writes a global). */
    static double logFactorial (double k) noexcept
    {
        if (k < 10.0)
        {
            double product = 1.0;
            for (int i = 2; i <= (int) k; ++i)
                product *= i;
            return std::log (product);
        }
        const double pi = 3.14159265358979323846;
        return (k + 0.5) * std::log (k) - k + 0.5 * std::log (2.0 * pi) + 1.0 / (12.0 * k) - 1.0 / (360.0 * k * k * k);
    }
};

/** Grain radii drawn by their quantiles: a log-normal law with the given mean and standard
    deviation, tabulated once so that millions of grains cost a table lookup each.
*/
class RadiusLaw
{
public:
    RadiusLaw (double mean, double deviation)
    {
        const double s2 = std::log (1.0 + (deviation * deviation) / (mean * mean));
        const double s = std::sqrt (s2), m = std::log (mean) - s2 / 2.0;
        double squares = 0.0;
        for (int i = 0; i < size; ++i)
        {
            quantiles[(size_t) i] = std::exp (m + s * standardNormalQuantile (((double) i + 0.5) / size));
            squares += quantiles[(size_t) i] * quantiles[(size_t) i];
        }
        meanSquare = squares / size;
    }

    double draw (Random& random) const noexcept { return quantiles[(size_t) (random.next() >> (64 - bits))]; }

    /** E[r²] of the radii actually drawn, which sets how many grains give the coverage. */
    double meanSquare = 0.0;

private:
    static constexpr int bits = 12, size = 1 << bits;

    static double standardNormalQuantile (double p)
    {
        double low = -10.0, high = 10.0;
        for (int i = 0; i < 60; ++i)
        {
            const double middle = 0.5 * (low + high);
            (0.5 * std::erfc (-middle / std::sqrt (2.0)) < p ? low : high) = middle;
        }
        return 0.5 * (low + high);
    }

    std::vector<double> quantiles = std::vector<double> ((size_t) size);
};

/** One texture's grains and the sample points every pixel tests against them, on a square of
    `size` pixels that wraps around at its edges (so the texture has no border of its own).
*/
class Emulsion
{
public:
    Emulsion (int size, int samplesAcross, Random& random)
        : size (size), across (samplesAcross), hits ((size_t) size * (size_t) size, 0)
    {
        // One jittered point in each cell of an across x across grid over the pixel, held as
        // its place within the pixel; point k = b * across + a lies in column a, row b. A few
        // such sets, picked per pixel by a hash, keep one set's chance shape from showing as a
        // direction in the grain.
        offsets.resize ((size_t) (patterns * across * across));
        for (int pattern = 0; pattern < patterns; ++pattern)
            for (int b = 0; b < across; ++b)
                for (int a = 0; a < across; ++a)
                {
                    const double jitterX = random.uniform(), jitterY = random.uniform();
                    offsets[(size_t) ((pattern * across + b) * across + a)] = { (float) ((a + jitterX) / across),
                                                                                (float) ((b + jitterY) / across) };
                }
    }

    /** Marks the sample points inside a disk (coordinates in pixels). */
    void addDisk (float cx, float cy, float radius)
    {
        const float r2 = radius * radius;
        const int firstRow = (int) std::floor ((cy - radius) * (float) across), lastRow = (int) std::floor ((cy + radius) * (float) across);
        const int firstColumn = (int) std::floor ((cx - radius) * (float) across), lastColumn = (int) std::floor ((cx + radius) * (float) across);
        const int firstPixelColumn = floorDiv (firstColumn, across), firstA = firstColumn - firstPixelColumn * across;

        int pixelRow = floorDiv (firstRow, across), b = firstRow - pixelRow * across;
        for (int row = firstRow; row <= lastRow; ++row)
        {
            const int y = wrap (pixelRow);
            uint32_t* hitRow = hits.data() + (size_t) y * (size_t) size;
            const int firstBit = b * across;
            int pixelColumn = firstPixelColumn, a = firstA;
            int x = wrap (pixelColumn);
            const Point* rowOffsets = offsetsAt (x, y, b);
            for (int column = firstColumn; column <= lastColumn; ++column)
            {
                // Without a branch: about half the points near a small disk are in it.
                const float dx = (float) pixelColumn + rowOffsets[a].x - cx;
                const float dy = (float) pixelRow + rowOffsets[a].y - cy;
                hitRow[x] |= (uint32_t) (dx * dx + dy * dy <= r2) << (firstBit + a);
                if (++a == across)
                {
                    a = 0;
                    x = wrap (++pixelColumn);
                    rowOffsets = offsetsAt (x, y, b);
                }
            }
            if (++b == across)
            {
                b = 0;
                ++pixelRow;
            }
        }
    }

    /** The share of each pixel's sample points that lie in a grain. */
    std::vector<float> coveredShares() const
    {
        std::vector<float> shares (hits.size());
        const float perPoint = 1.0f / (float) offsets.size();
        for (size_t i = 0; i < hits.size(); ++i)
            shares[i] = (float) __builtin_popcount (hits[i]) * perPoint;
        return shares;
    }

private:
    struct Point
    {
        float x, y;
    };

    /** Row b of the points of pixel (x, y). */
    const Point* offsetsAt (int x, int y, int b) const noexcept
    {
        const uint32_t pattern = ((uint32_t) x * 0x9e3779b1u ^ (uint32_t) y * 0x85ebca77u) >> 28;
        return offsets.data() + ((int) pattern * across + b) * across;
    }

    static int floorDiv (int a, int b) noexcept { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    /** Disks reach at most a few pixels past an edge, so one step back in brings any pixel in. */
    int wrap (int i) const noexcept { return i < 0 ? i + size : (i >= size ? i - size : i); }

    static constexpr int patterns = 16;
    int size, across;
    std::vector<Point> offsets;
    std::vector<uint32_t> hits; // one bit per sample point, at most 5 x 5 a pixel
};

/** The Gaussian of that standard deviation integrated over each whole pixel, as a kernel. */
std::vector<float> gaussianKernel (double sigma)
{
    const int half = std::max (1, (int) std::ceil (3.5 * sigma));
    std::vector<float> kernel ((size_t) (2 * half + 1));
    double sum = 0.0;
    for (int i = -half; i <= half; ++i)
    {
        const double w = std::erf ((i + 0.5) / (sigma * std::sqrt (2.0))) - std::erf ((i - 0.5) / (sigma * std::sqrt (2.0)));
        kernel[(size_t) (i + half)] = (float) w;
        sum += w;
    }
    for (auto& w : kernel)
        w = (float) (w / sum);
    return kernel;
}

/** Convolves a wrapping square field with the kernel along rows, then along columns. */
void blur (std::vector<float>& field, int size, const std::vector<float>& kernel)
{
    const int half = (int) kernel.size() / 2;
    const int taps = (int) kernel.size();
    std::vector<float> line ((size_t) (size + 2 * half));
    for (int pass = 0; pass < 2; ++pass)
    {
        const size_t step = pass == 0 ? 1 : (size_t) size, lineStep = pass == 0 ? (size_t) size : 1;
        for (int l = 0; l < size; ++l)
        {
            // The line with `half` wrapped pixels on either side.
            float* start = field.data() + (size_t) l * lineStep;
            for (int i = -half; i < size + half; ++i)
                line[(size_t) (i + half)] = start[(size_t) ((i + size) % size) * step];
            for (int i = 0; i < size; ++i)
            {
                const float* window = line.data() + i;
                float sum = 0.0f;
                for (int k = 0; k < taps; ++k)
                    sum += kernel[(size_t) k] * window[k];
                start[(size_t) i * step] = sum;
            }
        }
    }
}

/** The grain as grey bytes centred on 127, size x size. */
std::vector<uint8_t> makeGrain (const GrainCharacter& character, int size, uint64_t seed)
{
    Random random { seed };
    const double meanRadius = (double) character.meanRadius;
    const RadiusLaw radii (meanRadius, meanRadius * character.spread);

    // Enough points per pixel that even a small grain holds a few of them.
    const int across = std::clamp ((int) std::ceil (0.9 / meanRadius), 2, 5);
    Emulsion emulsion (size, across, random);

    // A Poisson process of intensity lambda leaves 1 - exp (-lambda pi E[r²]) of the plane
    // covered. It is drawn tile by tile (independent Poisson counts, uniform places), so that
    // neighbouring grains mark neighbouring memory.
    const double lambda = std::log (1.0 / (1.0 - coverage)) / (juce::MathConstants<double>::pi * radii.meanSquare);
    constexpr int tile = 8;
    for (int ty = 0; ty < size; ty += tile)
        for (int tx = 0; tx < size; tx += tile)
        {
            const int w = std::min (tile, size - tx), h = std::min (tile, size - ty);
            for (int g = random.poisson (lambda * w * h); g > 0; --g)
            {
                const double x = tx + random.uniform() * w, y = ty + random.uniform() * h;
                emulsion.addDisk ((float) x, (float) y, (float) radii.draw (random));
            }
        }

    auto print = emulsion.coveredShares();
    blur (print, size, gaussianKernel ((double) character.blur));

    double sum = 0.0, squares = 0.0;
    for (float v : print)
    {
        sum += v;
        squares += (double) v * v;
    }
    const double mean = sum / (double) print.size();
    const double deviation = std::sqrt (std::max (1.0e-12, squares / (double) print.size() - mean * mean));

    // Silver is dark: more coverage prints darker.
    const double gain = character.deviation / deviation;
    std::vector<uint8_t> bytes (print.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (uint8_t) std::clamp (std::lround (127.0 + gain * (mean - (double) print[i])), 0l, 255l);
    return bytes;
}

juce::Image greyImage (const uint8_t* bytes, int width, int height, int stride)
{
    juce::Image image (juce::Image::RGB, width, height, false);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        uint8_t* pixel = data.getLinePointer (y);
        for (int x = 0; x < width; ++x, pixel += data.pixelStride)
            pixel[0] = pixel[1] = pixel[2] = bytes[(size_t) y * (size_t) stride + (size_t) x];
    }
    return image;
}

bool writeJpeg (const juce::Image& image, float quality, const juce::File& file)
{
    JPEGFileFormat format;
    format.setQuality (quality);
    juce::FileOutputStream stream (file);
    if (! stream.openedOk() || ! stream.setPosition (0) || ! stream.truncate().wasOk())
        return false;
    if (! format.writeImageToStream (image, stream))
        return false;
    stream.flush();
    return stream.getStatus().wasOk();
}

/** The middle shown x shown pixels of a size x size grain, enlarged bilinearly to the
    thumbnail's size.
*/
std::vector<uint8_t> enlargedMiddle (const std::vector<uint8_t>& grain, int size, int shown)
{
    const int corner = (size - shown) / 2;
    const float step = (float) shown / (float) thumbnailSize;
    std::vector<uint8_t> out ((size_t) thumbnailSize * thumbnailSize);
    for (int y = 0; y < thumbnailSize; ++y)
    {
        const float fy = std::max (0.0f, ((float) y + 0.5f) * step - 0.5f);
        const int y0 = std::min ((int) fy, shown - 1), y1 = std::min (y0 + 1, shown - 1);
        const float ty = fy - (float) y0;
        for (int x = 0; x < thumbnailSize; ++x)
        {
            const float fx = std::max (0.0f, ((float) x + 0.5f) * step - 0.5f);
            const int x0 = std::min ((int) fx, shown - 1), x1 = std::min (x0 + 1, shown - 1);
            const float tx = fx - (float) x0;
            const auto at = [&] (int px, int py) { return (float) grain[(size_t) (corner + py) * (size_t) size + (size_t) (corner + px)]; };
            const float top = at (x0, y0) + (at (x1, y0) - at (x0, y0)) * tx;
            const float bottom = at (x0, y1) + (at (x1, y1) - at (x0, y1)) * tx;
            out[(size_t) y * thumbnailSize + (size_t) x] = (uint8_t) std::lround (top + (bottom - top) * ty);
        }
    }
    return out;
}

/** Writes one texture and its thumbnail. */
bool writeGrain (const GrainCharacter& character, uint64_t seed, const juce::File& texture, const juce::File& thumbnail)
{
    const auto bytes = makeGrain (character, textureSize, seed);
    const auto image = greyImage (bytes.data(), textureSize, textureSize, textureSize);

    // The thumbnail shows the middle of the grain enlarged twice, as a 24-megapixel photo shows
    // it, so the chooser compares the textures as they will look on the same photo.
    const auto crop = enlargedMiddle (bytes, textureSize, thumbnailSize / 2);
    const auto thumbnailImage = greyImage (crop.data(), thumbnailSize, thumbnailSize, thumbnailSize);

    return writeJpeg (image, textureQuality, texture) && writeJpeg (thumbnailImage, thumbnailQuality, thumbnail);
}

juce::String grainName (int index)
{
    return juce::String::formatted ("Grain-%02d", index + 1);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }

    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto grains = output.getChildFile ("Murovel_Grains");
    const auto thumbnails = output.getChildFile ("Murovel_Thumbnail_Grains");
    for (const auto& folder : { grains, thumbnails })
    {
        folder.deleteRecursively();
        if (! folder.createDirectory())
        {
            std::fprintf (stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
            return 1;
        }
    }

    constexpr int count = (int) (sizeof (characters) / sizeof (characters[0]));
    std::vector<int> written ((size_t) count, 0);
    forEachBand (count, [&] (int begin, int end)
    {
        for (int i = begin; i < end; ++i)
        {
            const auto name = grainName (i) + ".jpg";
            written[(size_t) i] = writeGrain (characters[i], 0x6a7261696e000000ull + (uint64_t) i,
                                              grains.getChildFile (name), thumbnails.getChildFile (name));
        }
    }, 1);

    for (int i = 0; i < count; ++i)
    {
        if (! written[(size_t) i])
        {
            std::fprintf (stderr, "cannot write %s\n", grainName (i).toRawUTF8());
            return 1;
        }
    }
    return 0;
}
