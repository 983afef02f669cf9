/*
 * Measures decoding from memory, without disk access. A synthetic 24-megapixel picture is drawn
 * and encoded once for each format, and the timing loop then hands the same bytes to the format
 * lookup again and again. JPEG has one case; PNG takes an argument that chooses between the opaque
 * picture and the one with alpha.
 */
#include "foundation/ImageFormats.h"
#include "foundation/JPEGFileFormat.h"
#include "foundation/PNGFileFormat.h"

#include <benchmark/benchmark.h>

/* Decoding a full-resolution photo (6000 x 4000) through the format lookup, as opening a photo
   does: JPEG, and PNG with and without alpha. */
namespace
{
/** A smooth picture with some texture, compressed as a camera JPEG or PNG would be. */
juce::MemoryBlock encodedPhoto (juce::ImageFileFormat& format, bool alpha)
{
    const int width = 6000, height = 4000;
    // The image is created without being cleared, because the loops below write each pixel before
    // it is encoded.
    juce::Image image (alpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The cast keeps the low 8 bits. At x = 100, y = 50 this is 1350 ^ 78 = 1288, which
            // becomes 8, so blue is 8 / 4 + 60 = 62.
            const auto texture = (uint8_t) ((x * 7 + y * 13) ^ (x * y >> 6));
            const auto colour = juce::Colour ((uint8_t) (x / 24), (uint8_t) (y / 16), (uint8_t) (texture / 4 + 60),
                                              (uint8_t) (alpha ? 128 + (x & 127) : 255));
            pixels.setPixelColour (x, y, colour);
        }
    juce::MemoryOutputStream out;
    format.writeImageToStream (image, out);
    return out.getMemoryBlock();
}

void decode (benchmark::State& state, const juce::MemoryBlock& bytes)
{
    for (auto _ : state)
    {
        auto image = imageFormats::loadFrom (bytes.getData(), bytes.getSize());
        benchmark::DoNotOptimize (image);
    }
    // Each iteration decodes 6000 x 4000 = 24 million pixels. The counter's flag multiplies that
    // by the iteration count and divides by the time.
    state.counters["MP/s"] = benchmark::Counter (24.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DecodeJpeg (benchmark::State& state)
{
    JPEGFileFormat jpeg;
    jpeg.setQuality (0.9f);
    // Static, because the library may call this function several times while it settles on an
    // iteration count, and the encoding should run only once.
    static const auto bytes = encodedPhoto (jpeg, false);
    decode (state, bytes);
}

void BM_DecodePng (benchmark::State& state)
{
    PNGFileFormat png;
    static const auto opaque = encodedPhoto (png, false);
    static const auto withAlpha = encodedPhoto (png, true);
    decode (state, state.range (0) != 0 ? withAlpha : opaque);
}
} // namespace

BENCHMARK (BM_DecodeJpeg)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DecodePng)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();
