/*
 * Times the local histogram equalisation and the grain step, the latter once with a texture and
 * once without. All three use the same synthetic picture, a smooth wave with noise on top, built
 * before the timing loop. Fixed random seeds make the input identical from run to run, so results
 * can be compared.
 */
#include "foundation/Grain.h"
#include "foundation/LocalHistogram.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace
{
SxImageRgbaBytes equalisationPicture (int width, int height)
{
    SxImageRgbaBytes picture (width, height);
    std::mt19937 random (1);
    for (int y = 0; y < height; ++y)
    {
        uint8_t* p = picture.getRowPointer (y);
        for (int x = 0; x < width; ++x, p += 4)
        {
            // The wave stays within 28 ... 228; at x = 0 the sine is 0, which gives 128.
            const int base = (int) (100.0 * std::sin (x * 0.003) * std::cos (y * 0.004) + 128.0);
            p[0] = 255;
            // The remainder is cast to int before 15 is subtracted, since unsigned arithmetic
            // would wrap for small values. The noise here is -15 ... 15, so the result stays
            // within 13 ... 243.
            p[1] = (uint8_t) std::min (255, std::max (0, base + (int) (random() % 31) - 15));
            p[2] = (uint8_t) std::min (255, std::max (0, base + (int) (random() % 21) - 10));
            p[3] = (uint8_t) std::min (255, std::max (0, base - 20 + (int) (random() % 41)));
        }
    }
    return picture;
}

void setPixelCounters (benchmark::State& state, int width, int height)
{
    state.SetItemsProcessed (state.iterations() * (int64_t) width * height);
    // The total already includes the iteration count, so a plain rate is enough. For that reason
    // this must be called after the timing loop, when the count is final.
    state.counters["MP/s"] = benchmark::Counter ((double) width * height * 1.0e-6 * (double) state.iterations(),
                                                 benchmark::Counter::kIsRate);
}

void BM_EqualiseLocalHistogram (benchmark::State& state)
{
    const int width = (int) state.range (0), height = (int) state.range (1);
    const auto source = equalisationPicture (width, height);
    SxImageRgbaBytes destination (width, height);
    for (auto _ : state)
    {
        // The style's own settings at a middle contrast strength.
        equaliseLocalHistogram (destination, source, 0.4375f, 0.65f, 1.0f, 0.15f, 0.0f);
        // Makes the compiler treat the pixels as read, so it cannot drop the writes.
        benchmark::ClobberMemory();
    }
    setPixelCounters (state, width, height);
}

void BM_ApplyGrainTexture (benchmark::State& state)
{
    const int width = (int) state.range (0), height = (int) state.range (1);
    auto picture = equalisationPicture (width, height);
    SxImageAlphaByte grain (width, height);
    std::mt19937 random (2);
    // A different seed from the picture's keeps the texture from repeating the picture's noise
    // sequence.
    for (size_t i = 0; i < grain.getByteCount(); ++i)
        grain.getPixels()[i] = (uint8_t) (random() % 256);
    for (auto _ : state)
    {
        // The picture is not restored between passes, so whatever one pass writes into it is the
        // input of the next.
        applyGrain (picture, &grain, 0, nullptr, 6.0f, 1.0f, 0.3f);
        benchmark::ClobberMemory();
    }
    setPixelCounters (state, width, height);
}

void BM_ApplyGrainProcedural (benchmark::State& state)
{
    const int width = (int) state.range (0), height = (int) state.range (1);
    auto picture = equalisationPicture (width, height);
    for (auto _ : state)
    {
        // Apart from the null texture, the arguments equal those of BM_ApplyGrainTexture, so the
        // two timings can be compared directly.
        applyGrain (picture, nullptr, 0, nullptr, 6.0f, 1.0f, 0.3f);
        benchmark::ClobberMemory();
    }
    setPixelCounters (state, width, height);
}
} // namespace

BENCHMARK (BM_EqualiseLocalHistogram)->Args ({ 1301, 867 })->Args ({ 6000, 4000 })->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_ApplyGrainTexture)->Args ({ 1301, 867 })->Args ({ 6000, 4000 })->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_ApplyGrainProcedural)->Args ({ 1301, 867 })->Args ({ 6000, 4000 })->Unit (benchmark::kMillisecond)->UseRealTime();
