// Makes the film-grain textures the effects lay over a photo, and their chooser thumbnails:
//
//     murovel_grain_generator <folder>
//
// writes <folder>/Murovel_Grains/Grain-NN.jpg and <folder>/Murovel_Thumbnail_Grains/Grain-NN.jpg
// (each folder emptied first). Runs repeat exactly: every texture grows from a fixed seed of
// its own, whichever thread makes it.
//
// The effects stretch a texture over the whole photo, so its size decides how crisp the grain
// stays. The finest textures are 1800 pixels square: a 6000 x 4000 photo enlarges them 3.3 times
// across and 2.2 times down, which keeps the finest grain at two to three photo pixels while a
// dozen textures stay near 5 MB. Coarser grain is made smaller with a proportionally smaller
// radius, since stretching loses nothing of it.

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
constexpr int fullSize = 1800;
constexpr float sharpestRadiusKept = 1.6f;
constexpr int thumbnailSize = 130;
constexpr float textureQuality = 0.72f;
constexpr float thumbnailQuality = 0.9f;

/** What sets one texture apart. */
struct GrainCharacter
{
    float radius;    // blur of the grain in pixels of a full-size texture: fine to coarse
    float clumping;  // how strongly a coarser field bunches the grains together: 0 .. 1
    float hardness;  // how sharply grains stand out from the grey: 0 soft .. 3 hard
    float deviation; // standard deviation around 127, in grey levels
};

// Ordered roughly from fine and soft to coarse and hard, with a few mixtures between.
constexpr GrainCharacter characters[] = {
    { 0.5f, 0.0f, 0.0f, 16.0f },
    { 0.6f, 0.2f, 0.5f, 20.0f },
    { 0.8f, 0.0f, 2.0f, 22.0f },
    { 1.0f, 0.4f, 0.0f, 24.0f },
    { 1.2f, 0.3f, 1.5f, 26.0f },
    { 1.5f, 0.6f, 0.5f, 26.0f },
    { 1.8f, 0.2f, 3.0f, 28.0f },
    { 2.2f, 0.5f, 1.0f, 30.0f },
    { 2.6f, 0.8f, 0.0f, 30.0f },
    { 3.0f, 0.3f, 2.5f, 32.0f },
    { 3.6f, 0.6f, 1.5f, 34.0f },
    { 4.5f, 0.9f, 3.0f, 36.0f },
};

/** A square field of floats. */
struct Field
{
    int size = 0;
    std::vector<float> values;

    explicit Field (int n) : size (n), values ((size_t) n * (size_t) n) {}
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
};

/** Nearly Gaussian white noise: the sum of four uniform 16-bit values, centred. */
Field whiteNoise (int size, uint64_t seed)
{
    Random random { seed };
    Field field (size);
    for (auto& value : field.values)
    {
        const uint64_t bits = random.next();
        const int64_t sum = (int64_t) (bits & 0xffff) + (int64_t) ((bits >> 16) & 0xffff)
                          + (int64_t) ((bits >> 32) & 0xffff) + (int64_t) (bits >> 48);
        value = (float) (sum - 2 * 65535) / 65535.0f;
    }
    return field;
}

/** One box blur pass along rows or columns, wrapping at the edges so the texture has no border
    of its own.
*/
void boxPass (Field& field, int halfWidth, bool alongRows)
{
    const int n = field.size;
    const size_t step = alongRows ? 1 : (size_t) n;
    const size_t lineStep = alongRows ? (size_t) n : 1;
    const float scale = 1.0f / (float) (2 * halfWidth + 1);
    std::vector<float> line ((size_t) n);

    for (int l = 0; l < n; ++l)
    {
        float* start = field.values.data() + (size_t) l * lineStep;
        for (int i = 0; i < n; ++i)
            line[(size_t) i] = start[(size_t) i * step];

        float sum = 0.0f;
        for (int k = -halfWidth; k <= halfWidth; ++k)
            sum += line[(size_t) (((k % n) + n) % n)];
        for (int i = 0; i < n; ++i)
        {
            start[(size_t) i * step] = sum * scale;
            sum += line[(size_t) ((i + halfWidth + 1) % n)] - line[(size_t) (((i - halfWidth) % n + n) % n)];
        }
    }
}

/** One pass of the kernel (a, 1 - 2a, a) along rows or columns, wrapping at the edges. */
void threeTapPass (Field& field, float a, bool alongRows)
{
    const int n = field.size;
    const size_t step = alongRows ? 1 : (size_t) n;
    const size_t lineStep = alongRows ? (size_t) n : 1;
    std::vector<float> line ((size_t) n);

    for (int l = 0; l < n; ++l)
    {
        float* start = field.values.data() + (size_t) l * lineStep;
        for (int i = 0; i < n; ++i)
            line[(size_t) i] = start[(size_t) i * step];
        for (int i = 0; i < n; ++i)
            start[(size_t) i * step] = a * line[(size_t) ((i + n - 1) % n)] + (1.0f - 2.0f * a) * line[(size_t) i]
                                     + a * line[(size_t) ((i + 1) % n)];
    }
}

/** A blur of about the given radius (standard deviation): below one pixel a three-tap kernel of
    that variance, above it three box passes per axis, which approximate a Gaussian.
*/
void blur (Field& field, float radius)
{
    const int halfWidth = (int) std::lround ((std::sqrt (4.0f * radius * radius + 1.0f) - 1.0f) / 2.0f);
    if (halfWidth < 1)
    {
        const float a = std::min (radius * radius / 2.0f, 1.0f / 3.0f);
        threeTapPass (field, a, true);
        threeTapPass (field, a, false);
        return;
    }
    for (int pass = 0; pass < 3; ++pass)
    {
        boxPass (field, halfWidth, true);
        boxPass (field, halfWidth, false);
    }
}

void normalise (Field& field)
{
    double sum = 0.0, squares = 0.0;
    for (float v : field.values)
    {
        sum += v;
        squares += (double) v * v;
    }
    const double count = (double) field.values.size();
    const double mean = sum / count;
    const double deviation = std::sqrt (std::max (1e-12, squares / count - mean * mean));
    for (auto& v : field.values)
        v = (float) (((double) v - mean) / deviation);
}

/** The grain as grey bytes centred on 127, size x size. */
std::vector<uint8_t> makeGrain (const GrainCharacter& character, int size, float radius, uint64_t seed)
{
    Field grain = whiteNoise (size, seed);
    blur (grain, radius);
    normalise (grain);

    if (character.clumping > 0.0f)
    {
        // Real grains gather in clusters: a field several grains wide scales them up and down.
        Field clusters = whiteNoise (size, seed ^ 0x5eedc1u);
        blur (clusters, 3.0f * radius + 3.0f);
        normalise (clusters);
        for (size_t i = 0; i < grain.values.size(); ++i)
            grain.values[i] *= std::max (0.0f, 1.0f + 0.5f * character.clumping * clusters.values[i]);
        normalise (grain);
    }

    if (character.hardness > 0.0f)
    {
        // A steep S-curve pushes each grain towards full dark or full light.
        for (auto& v : grain.values)
            v = std::tanh (character.hardness * v);
        normalise (grain);
    }

    std::vector<uint8_t> bytes (grain.values.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (uint8_t) std::clamp (std::lround (127.0f + character.deviation * grain.values[i]), 0l, 255l);
    return bytes;
}

juce::Image greyImage (const uint8_t* bytes, int width, int height, int stride)
{
    juce::Image image (juce::Image::RGB, width, height, false);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint8_t v = bytes[(size_t) y * (size_t) stride + (size_t) x];
            data.setPixelColour (x, y, juce::Colour (v, v, v));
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

/** Writes one texture and its thumbnail. A coarse grain is made at a smaller size with a
    proportionally smaller radius: stretched over a photo it looks the same, in far fewer bytes.
*/
bool writeGrain (const GrainCharacter& character, uint64_t seed, const juce::File& texture, const juce::File& thumbnail)
{
    const float scale = std::min (1.0f, sharpestRadiusKept / std::max (character.radius, 1.0e-3f));
    const int size = (int) std::lround ((float) fullSize * scale);
    const auto bytes = makeGrain (character, size, character.radius * scale, seed);
    const auto image = greyImage (bytes.data(), size, size, size);

    // The thumbnail shows the middle of the grain at the scale of a full-size texture, so the
    // chooser compares the textures as they will look on the same photo.
    const int shown = std::max (8, (int) std::lround ((float) thumbnailSize * scale));
    const auto crop = enlargedMiddle (bytes, size, shown);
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
