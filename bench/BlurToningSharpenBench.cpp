/*
 * Measures the speed of the blur, toning and sharpening operations on noise pictures. withSizes()
 * registers each benchmark for every picture size combined with every listed strength. The two
 * runOn helpers read those arguments back, make the pictures, time the operation and report
 * megapixels per second.
 */
#include "bench/BenchPictures.h"
#include "foundation/Blur.h"
#include "foundation/Sharpen.h"
#include "foundation/Toning.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
template <typename Image>
void fillNoise (Image& image)
{
    // The fixed seed gives the same bytes in every run, so timings stay comparable. The shift
    // keeps the top 8 of the generator's 32 bits.
    std::mt19937 generator (1);
    auto* bytes = image.getPixels();
    for (size_t i = 0; i < image.getByteCount(); ++i)
        bytes[i] = (uint8_t) (generator() >> 24);
}

void reportPixels (benchmark::State& state, int width, int height)
{
    const double pixels = (double) width * height;
    // kIsRate divides the total by the elapsed time: 100 iterations at 6000 x 4000 in 2 s give 24
    // * 100 / 2 = 1200 MP/s.
    state.counters["MP/s"] = benchmark::Counter (pixels * 1e-6 * (double) state.iterations(), benchmark::Counter::kIsRate);
}

template <typename Operation>
void runOnColour (benchmark::State& state, Operation&& operation)
{
    // Allocation and noise filling happen before the loop, so they are not timed.
    const int width = (int) state.range (0), height = (int) state.range (1);
    SxImageRgbaBytes source (width, height), destination (width, height);
    fillNoise (source);
    for (auto _ : state)
    {
        operation (source, destination, (double) state.range (2) * 0.1);
        // Makes the compiler treat the written pixels as used, so it cannot drop the work.
        benchmark::ClobberMemory();
    }
    reportPixels (state, width, height);
}

template <typename Operation>
void runOnSingleChannel (benchmark::State& state, Operation&& operation)
{
    const int width = (int) state.range (0), height = (int) state.range (1);
    SxImageAlphaByte source (width, height), destination (width, height);
    fillNoise (source);
    for (auto _ : state)
    {
        operation (source, destination, (double) state.range (2) * 0.1);
        benchmark::ClobberMemory();
    }
    reportPixels (state, width, height);
}

// The third argument is the radius, sigma or strength in tenths.
void withSizes (benchmark::internal::Benchmark* b, std::initializer_list<int> tenths)
{
    // Benchmark arguments are integers, hence the tenths: 25 reaches the operation as 2.5. Three
    // values at two sizes make six runs.
    for (const auto& size : benchSizes)
        for (int t : tenths)
            b->Args ({ size.width, size.height, t });
    // Wall-clock time also counts correctly when work is spread over threads.
    b->Unit (benchmark::kMillisecond)->UseRealTime();
}

void BM_BoxBlur (benchmark::State& state)
{
    runOnColour (state, [] (auto& s, auto& d, double r) { boxBlur (s, d, (float) r); });
}
// Radii of 4, 40 and 140 pixels.
BENCHMARK (BM_BoxBlur)->Apply ([] (auto* b) { withSizes (b, { 40, 400, 1400 }); });

void BM_BoxBlurAlpha (benchmark::State& state)
{
    runOnSingleChannel (state, [] (auto& s, auto& d, double r) { boxBlurAlpha (s, d, nullptr, (float) r); });
}
BENCHMARK (BM_BoxBlurAlpha)->Apply ([] (auto* b) { withSizes (b, { 40, 400 }); });

void BM_BlurImage (benchmark::State& state)
{
    runOnColour (state, [] (auto& s, auto& d, double r) { blurImage (s, d, (float) r); });
}
BENCHMARK (BM_BlurImage)->Apply ([] (auto* b) { withSizes (b, { 25, 40, 830 }); });

void BM_BlurAlphaImage (benchmark::State& state)
{
    runOnSingleChannel (state, [] (auto& s, auto& d, double r) { blurAlphaImage (s, d, (float) r); });
}
BENCHMARK (BM_BlurAlphaImage)->Apply ([] (auto* b) { withSizes (b, { 55, 250 }); });

void BM_ApplyToning (benchmark::State& state)
{
    // Toning takes only the destination, so the source goes unused here; the strength is 0.9.
    runOnColour (state, [] (auto&, auto& d, double s) { applyToning (d, argb::pack (255, 103, 91, 26), nullptr, (float) s); });
}
BENCHMARK (BM_ApplyToning)->Apply ([] (auto* b) { withSizes (b, { 9 }); });

void BM_ApplyGaussianSharpen (benchmark::State& state)
{
    // The destination comes first here, unlike in the blurs. Sigma runs through 0.9, 4 and 18.4
    // while the last argument stays at 0.95.
    runOnColour (state, [] (auto& s, auto& d, double sigma) { applyGaussianSharpen (d, s, sigma, 0.95); });
}
BENCHMARK (BM_ApplyGaussianSharpen)->Apply ([] (auto* b) { withSizes (b, { 9, 40, 184 }); });

void BM_ApplyClarity (benchmark::State& state)
{
    runOnColour (state, [] (auto& s, auto& d, double radius) { applyClarity (d, s, radius, 0.5); });
}
// Radii of 17.6 and 80, with the last argument fixed at 0.5.
BENCHMARK (BM_ApplyClarity)->Apply ([] (auto* b) { withSizes (b, { 176, 800 }); });
} // namespace
