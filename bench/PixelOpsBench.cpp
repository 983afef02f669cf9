/*
 * Times single pixel operations on generated pictures at two sizes. Small templates build the
 * inputs, run the operation passed to them in the timing loop and report the pixel count, so most
 * benchmarks are one lambda naming the call and its settings. Operations that can run repeatedly
 * on the same picture work in place, while those that would change its size or opacity start each
 * pass from an unchanged original. The benchmark argument is an index into the shared table of
 * sizes.
 */
#include "bench/BenchPictures.h"
#include "foundation/ChannelMix.h"
#include "foundation/Compositing.h"
#include "foundation/Resampling.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/ToneCurve.h"

#include <benchmark/benchmark.h>

#include <memory>

/* The compositing, resampling, channel mix and tone curve operations at the preview size
   (1301 x 867) and at a full-resolution photo (6000 x 4000). */
namespace
{
/** A picture with every byte varying and alpha covering 0 ... 255, so no shortcut dominates. */
std::unique_ptr<SxImageRgbaBytes> photo (int width, int height, uint32_t seed)
{
    auto image = std::make_unique<SxImageRgbaBytes> (width, height);
    uint8_t* bytes = image->getPixels();
    for (size_t i = 0; i < image->getByteCount(); ++i)
    {
        // The multiplication wraps at 32 bits by design. The top byte is used because the low bits
        // of such a generator repeat after a short period. The same seed gives the same picture.
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = (uint8_t) (seed >> 24);
    }
    return image;
}

// A diagonal ramp that repeats every 256 pixels, so all weights from 0 to 255 occur. At x = 200, y
// = 100 the sum 300 wraps to 44.
std::unique_ptr<SxImageAlphaByte> mask (int width, int height)
{
    auto image = std::make_unique<SxImageAlphaByte> (width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->setPixel ((uint8_t) ((x + y) & 255), x, y);
    return image;
}

void countPixels (benchmark::State& state, int width, int height)
{
    state.SetItemsProcessed ((int64_t) state.iterations() * width * height);
}

// Runs an operation in place on one picture. The picture is not restored between passes, so each
// pass works on the result of the one before; an operation that must see the original pixels each
// time belongs in onFreshCopy.
template <typename Operation>
void onePhoto (benchmark::State& state, Operation operation)
{
    const auto size = benchSizes[state.range (0)];
    auto image = photo (size.width, size.height, 1);
    for (auto _ : state)
    {
        operation (*image);
        benchmark::ClobberMemory();
    }
    countPixels (state, size.width, size.height);
}

// Like onePhoto, with a second picture and a mask of the same size. The seeds differ so that the
// two pictures do not hold equal pixels. All three inputs are built even when the operation
// ignores one, but outside the timing.
template <typename Operation>
void twoPhotos (benchmark::State& state, Operation operation)
{
    const auto size = benchSizes[state.range (0)];
    auto image = photo (size.width, size.height, 1);
    // The const covers the pointer, not the pixels: the operation receives a writable picture and
    // has to leave it unchanged for the passes to stay comparable.
    const auto other = photo (size.width, size.height, 2);
    const auto weights = mask (size.width, size.height);
    for (auto _ : state)
    {
        operation (*image, *other, *weights);
        benchmark::ClobberMemory();
    }
    countPixels (state, size.width, size.height);
}

/** Scales into a destination of the benchmark's size from a source `factor` times as wide and high. */
void scaling (benchmark::State& state, int mode, float factor)
{
    const auto size = benchSizes[state.range (0)];
    // The factor applies to the source, so 0.8 enlarges and 1.25 shrinks. For a 1301 x 867
    // destination, 0.8 gives a source of 1040 x 693 and 1.25 one of 1626 x 1083, with fractions
    // cut off.
    const auto source = photo ((int) (size.width * factor), (int) (size.height * factor), 3);
    SxImageRgbaBytes destination (size.width, size.height);
    const auto from = PixelRegion::ofImage (source->getWidth(), source->getHeight());
    const auto to = PixelRegion::ofImage (size.width, size.height);
    for (auto _ : state)
    {
        destination.scaleRegionFrom (*source, from, to, mode);
        benchmark::ClobberMemory();
    }
    // Counts destination pixels, so the rates of the scaling modes are comparable although their
    // sources differ in size.
    countPixels (state, size.width, size.height);
}
} // namespace

static void BM_CompositeOver (benchmark::State& state)
{
    twoPhotos (state, [] (auto& image, auto& other, auto&) { compositeOver (image, other); });
}
static void BM_CompositeThroughMask (benchmark::State& state)
{
    twoPhotos (state, [] (auto& image, auto& other, auto& weights) { compositeThroughMask (image, other, weights); });
}
static void BM_FillThroughMask (benchmark::State& state)
{
    twoPhotos (state, [] (auto& image, auto&, auto& weights) { fillThroughMask (image, 0xc0000000u, weights); });
}
static void BM_FlattenOntoColor (benchmark::State& state)
{
    // Flattening makes the picture opaque, so each pass starts again from the same picture.
    const auto size = benchSizes[state.range (0)];
    const auto original = photo (size.width, size.height, 1);
    // One buffer is refilled in each pass, which works because flattening keeps the size; the copy
    // falls in the paused stretch.
    SxImageRgbaBytes image (size.width, size.height);
    for (auto _ : state)
    {
        state.PauseTiming();
        image.copyPixelsFrom (*original);
        state.ResumeTiming();
        flattenOntoColor (image, 0xffffffffu);
        benchmark::ClobberMemory();
    }
    countPixels (state, size.width, size.height);
}
static void BM_MultiplyAlpha (benchmark::State& state)
{
    twoPhotos (state, [] (auto& image, auto& other, auto&) { multiplyAlpha (image, other); });
}
static void BM_BlendWith (benchmark::State& state)
{
    twoPhotos (state, [] (auto& image, auto& other, auto&) { blendWith (image, other, nullptr, 0.35f); });
}
static void BM_ApplyScreenBlend (benchmark::State& state)
{
    // The picture is passed twice, so the blend runs in place without a separate destination.
    twoPhotos (state, [] (auto& image, auto& other, auto&) { applyScreenBlend (image, image, other); });
}
static void BM_MixChannelsToGray (benchmark::State& state)
{
    onePhoto (state, [] (auto& image) { mixChannelsToGray (image, image, nullptr, 0.3f, 1.1f, 0.6f, 0.9f); });
}
static void BM_AdjustBrightnessContrast (benchmark::State& state)
{
    onePhoto (state, [] (auto& image) { adjustBrightnessContrast (image, image, nullptr, 0.05f, 0.15f); });
}
static void BM_CopyRegionFrom (benchmark::State& state)
{
    // Both pictures have the same size, so the whole of the second one fits at position 0, 0.
    twoPhotos (state, [] (auto& image, auto& other, auto&) {
        image.copyRegionFrom (other, PixelRegion::ofImage (other.getWidth(), other.getHeight()), 0, 0);
    });
}
static void BM_ScaleNearestEnlarging (benchmark::State& state) { scaling (state, 0, 0.8f); }
static void BM_ScaleBilinearEnlarging (benchmark::State& state) { scaling (state, 1, 0.8f); }
static void BM_ScaleAreaShrinking (benchmark::State& state) { scaling (state, 3, 1.25f); }
static void BM_Sample (benchmark::State& state)
{
    const auto size = benchSizes[state.range (0)];
    const auto image = photo (size.width, size.height, 4);
    uint32_t sum = 0;
    for (auto _ : state)
        for (int y = 0; y < size.height; y += 16)
            for (int x = 0; x < size.width; ++x)
                sum += sample (*image, (float) x + 0.37f, (float) y + 0.61f);
    // Using the sum keeps the compiler from removing the sampling calls; its unsigned wrap-around
    // is harmless.
    benchmark::DoNotOptimize (sum);
    // Rounds the row count up to match the loop: 867 rows give 882 / 16 = 55, which are rows 0, 16
    // ... 864.
    state.SetItemsProcessed ((int64_t) state.iterations() * size.width * ((size.height + 15) / 16));
}
/** Runs an operation that replaces the image's pixels on a fresh copy of the photo each pass. */
template <typename Operation>
void onFreshCopy (benchmark::State& state, Operation operation)
{
    const auto size = benchSizes[state.range (0)];
    const auto original = photo (size.width, size.height, 5);
    for (auto _ : state)
    {
        state.PauseTiming();
        // A new image in each pass, since the operation may change its size. It is created while
        // timing is paused but destroyed at the end of the pass, after timing has resumed, so
        // freeing it is counted.
        SxImageRgbaBytes image (*original);
        state.ResumeTiming();
        operation (image);
        benchmark::ClobberMemory();
    }
    // Counts the pixels of the original photo, not those of the resulting picture.
    countPixels (state, size.width, size.height);
}

static void BM_Resize (benchmark::State& state)
{
    // The working copy of a loaded photo: the picture scaled to 1301 pixels across.
    onFreshCopy (state, [] (SxImageRgbaBytes& image) {
        // Multiplying before dividing keeps the proportion in integer arithmetic: 1301 * 4000 /
        // 6000 is 867, whereas 4000 / 6000 alone would be 0.
        image.resize (1301, 1301 * image.getHeight() / image.getWidth(), 4);
    });
}
// The region's bounds are inclusive, so 0 ... 399 spans 400 pixels.
static void BM_CropToRegion (benchmark::State& state)
{
    // A 400 x 400 thumbnail: the whole picture aspect-filled into the square.
    onFreshCopy (state, [] (SxImageRgbaBytes& image) { image.cropToRegion ({ 0, 0, 399, 399 }, 4); });
}

// Registers a benchmark for both entries of benchSizes. The function must read its size from range
// (0), and the semicolon comes from the place of use.
#define PIXEL_BENCHMARK(name) BENCHMARK (name)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime()
PIXEL_BENCHMARK (BM_CompositeOver);
PIXEL_BENCHMARK (BM_CompositeThroughMask);
PIXEL_BENCHMARK (BM_FillThroughMask);
PIXEL_BENCHMARK (BM_FlattenOntoColor);
PIXEL_BENCHMARK (BM_MultiplyAlpha);
PIXEL_BENCHMARK (BM_BlendWith);
PIXEL_BENCHMARK (BM_ApplyScreenBlend);
PIXEL_BENCHMARK (BM_MixChannelsToGray);
PIXEL_BENCHMARK (BM_AdjustBrightnessContrast);
PIXEL_BENCHMARK (BM_CopyRegionFrom);
PIXEL_BENCHMARK (BM_ScaleNearestEnlarging);
PIXEL_BENCHMARK (BM_ScaleBilinearEnlarging);
PIXEL_BENCHMARK (BM_ScaleAreaShrinking);
PIXEL_BENCHMARK (BM_Sample);
PIXEL_BENCHMARK (BM_Resize);
PIXEL_BENCHMARK (BM_CropToRegion);
