/*
 * Times a complete effect render for each style and, apart from it, two single operations: drawing
 * one elliptical mask and fitting a grain texture to a picture. Pictures, settings, spotlights and
 * buffers are all prepared before the timing loop, so the loops measure only the render or the
 * single call. The benchmark arguments choose the style, size, spotlight count, grain and fitting
 * mode.
 */
#include "bench/BenchPictures.h"
#include "foundation/Random.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/Grain.h"
#include "layers/BlackWhite.h"
#include "layers/EffectStackRenderer.h"
#include "layers/MurovelBlackWhite.h"
#include "layers/MurovelInfrared.h"
#include "layers/SpotlightEllipse.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace
{
std::unique_ptr<BlackWhite> makeStyle (int style)
{
    switch (style)
    {
        case 0: return std::make_unique<BlackWhite>();
        case 1: return std::make_unique<MurovelBlackWhite>();
        default: return std::make_unique<MurovelInfrared>();
    }
}

/** Arguments: style (0 Zezor & Vurud, 1 Murovel B&W, 2 Infrared), long side (1301 preview,
    6000 full size), spotlight count, grain on (1) or off (0). Soften/sharpen is set to a
    moderate sharpen, the costlier of its two directions.
*/
void BM_RenderStyle (benchmark::State& state)
{
    const int style = (int) state.range (0);
    // Only 6000 selects the full size; any other value means 1301 x 867. The same flag is passed
    // to render(), so the picture size and the kind of render always change together.
    const bool full = state.range (1) == 6000;
    const int width = full ? 6000 : 1301, height = full ? 4000 : 867;

    auto photo = photoLikePicture (width, height);
    auto effect = makeStyle (style);
    applyBenchSettings (effect->getParameters(), state.range (3) != 0);
    effect->setUsesPrivateSpotlights (true);
    effect->getSpotlights() = spotlightsFor ((int) state.range (2), width, height);

    // One renderer serves all iterations, so its construction is not timed and anything it keeps
    // between renders is reused.
    EffectStackRenderer renderer (photo, *effect);
    for (auto _ : state)
    {
        auto picture = renderer.render (full);
        benchmark::DoNotOptimize (picture.get());
    }
    state.SetLabel (effect->getTypeName().toStdString());
}

void renderArguments (benchmark::internal::Benchmark* b)
{
    // 3 styles x 2 sizes x 3 spotlight counts x 2 grain states make 36 runs. The order inside the
    // braces must match the range() indices read in BM_RenderStyle.
    for (int style = 0; style < 3; ++style)
        for (int size : { 1301, 6000 })
            for (int spotlights : { 0, 1, 3 })
                for (int grain : { 0, 1 })
                    b->Args ({ style, size, spotlights, grain });
}
BENCHMARK (BM_RenderStyle)->Apply (renderArguments)->Unit (benchmark::kMillisecond)->UseRealTime();

void BM_RenderEllipseMask (benchmark::State& state)
{
    // Integer division gives 867 rows for 1301 and 4000 for 6000, the same sizes as the render
    // benchmark.
    const int width = (int) state.range (0), height = width * 2 / 3;
    SxImageAlphaByte mask (width, height);
    auto e = spotlightsFor (1, width, height).front();
    e.angle = 0.2;
    for (auto _ : state)
        renderEllipseMask (e, mask, false, false);
}
BENCHMARK (BM_RenderEllipseMask)->Arg (1301)->Arg (6000)->Unit (benchmark::kMillisecond)->UseRealTime();

void BM_CopyAlphaRegion (benchmark::State& state)
{
    const int width = (int) state.range (0), height = width * 2 / 3;
    const int mode = (int) state.range (1);
    // The 3000 x 3000 texture is larger than 1301 x 867 in both directions and smaller than 6000 x
    // 4000 in both, so the two registered cases cover both situations.
    SxImageAlphaByte grain (3000, 3000), fitted (width, height);
    for (auto _ : state)
        fitGrainTexture (fitted, grain, mode);
}
BENCHMARK (BM_CopyAlphaRegion)->Args ({ 1301, 3 })->Args ({ 6000, 1 })->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
