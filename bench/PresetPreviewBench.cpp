#include "bench/BenchPictures.h"
#include "files/RenderPresetImagePreviewsThread.h"
#include "files/PresetFileOrder.h"
#include "foundation/ProductServices.h"
#include "foundation/ResourceArchive.h"
#include "layers/BlackWhite.h"
#include "layers/GrainTextureCache.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
/** The 20 built-in presets of the first style, installed once into a scratch support folder. */
const juce::Array<juce::File>& builtInPresets (const Layer& effect)
{
    static const auto files = [&effect] {
        static juce::TemporaryFile scratch;
        scratch.getFile().createDirectory();
        setenv ("XDG_DATA_HOME", scratch.getFile().getFullPathName().toRawUTF8(), 1);
        const_cast<Layer&> (effect).installEmbeddedPresets();
        auto found = presetFileOrder::findPresetFiles (effect.getEffectPresetFolder());
        presetFileOrder::sortFiles (found);
        return found;
    }();
    return files;
}

/** Every preset of one style rendered from a 1301 x 867 photo, one after the other, as the
    preview worker does; with decodeTextures the texture cache is cleared before each preset,
    which is what every fresh effect paid before decoded textures were kept. */
void renderAllPresets (benchmark::State& state, bool decodeTextures)
{
    auto photo = photoLikePicture (1301, 867);
    BlackWhite effect;
    const auto& files = builtInPresets (effect);
    const auto square = RenderPresetImagePreviewsThread::makePreviewSquare (photo);
    for (auto _ : state)
        for (const auto& file : files)
        {
            if (decodeTextures)
                GrainTextureCache::clear();
            benchmark::DoNotOptimize (RenderPresetImagePreviewsThread::renderPreset (*square, effect, file));
        }
    state.counters["presets"] = (double) files.size();
}
} // namespace

static void BM_PresetPreviewsOfOneStyle (benchmark::State& state) { renderAllPresets (state, false); }
BENCHMARK (BM_PresetPreviewsOfOneStyle)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_PresetPreviewsOfOneStyleDecodingTextures (benchmark::State& state) { renderAllPresets (state, true); }
BENCHMARK (BM_PresetPreviewsOfOneStyleDecodingTextures)->Unit (benchmark::kMillisecond)->UseRealTime();

/** The strip a fresh process shows first: every preset of the first style rendered from the
    preview's square with no grain texture decoded yet (the cache is cleared once per strip),
    the textures decoded and the presets rendered as the preview worker does after start-up. */
static void BM_FirstStripOfFreshProcess (benchmark::State& state)
{
    auto photo = photoLikePicture (1301, 867);
    BlackWhite effect;
    const auto& files = builtInPresets (effect);
    const auto square = RenderPresetImagePreviewsThread::makePreviewSquare (photo);
    const int decodesBefore = GrainTextureCache::getDecodeCount();
    for (auto _ : state)
    {
        GrainTextureCache::clear();
        RenderPresetImagePreviewsThread::decodeGrainTextures (*square, effect, files);
        for (const auto& file : files)
            benchmark::DoNotOptimize (RenderPresetImagePreviewsThread::renderPreset (*square, effect, file));
    }
    state.counters["presets"] = (double) files.size();
    state.counters["textures"] = (double) (GrainTextureCache::getDecodeCount() - decodesBefore) / (double) state.iterations();
}
BENCHMARK (BM_FirstStripOfFreshProcess)->Unit (benchmark::kMillisecond)->UseRealTime();

// What the message thread does per finished preview: the copy into a framework image.
static void BM_PresetPreviewHandOver (benchmark::State& state)
{
    auto picture = photoLikePicture (300, 300);
    for (auto _ : state)
    {
        juce::Image shared;
        picture.toJuceImage (shared);
        benchmark::DoNotOptimize (shared.createCopy());
    }
}
BENCHMARK (BM_PresetPreviewHandOver)->Unit (benchmark::kMicrosecond);

// One grain texture from the archive, at full size (the preview and the saved picture) and
// reduced for a 300 x 300 thumbnail.
static void BM_GrainTextureDecode (benchmark::State& state)
{
    const int minimumSide = (int) state.range (0);
    for (auto _ : state)
        benchmark::DoNotOptimize (ResourceArchive::loadGrayImage (BlackWhite::grainGroup, "Grain-05", minimumSide));
}
BENCHMARK (BM_GrainTextureDecode)->Arg (0)->Arg (300)->Unit (benchmark::kMillisecond)->UseRealTime();
