// Prints a digest of every picture the styles make from a fixed photo-like picture, one line
// per case, so that two builds of the render chain can be compared byte for byte:
//
//     murovel_render_digests [--quick] > digests.txt
//
// Cases: each style with soften and sharpen, 0, 1 and 3 spotlights, grain off and on, at the
// preview size and at 6000 x 4000 (final render); every built-in preset at the preview size
// and as a final render of 3000 x 2000; a picture with varying alpha; and one effect rendering
// full size, preview and full size again (working pictures kept between renders must not
// change what a later render gives). --quick leaves out the 6000 x 4000 cases.
//
// The spotlight mask dithers from one random generator per worker thread, so pictures with
// spotlights repeat only when one thread renders them: compare two builds with
// `taskset -c 2 murovel_render_digests`. The grain textures come from the archive beside the
// program (run it from the build's bin folder, or copy MurovelBW.bin along).

#include "bench/BenchPictures.h"
#include "foundation/Random.h"
#include "layers/EffectStackRenderer.h"
#include "layers/SpotlightEllipse.h"
#include "tools/ToolSupport.h"

#include <cstdio>
#include <cstring>

namespace
{
uint64_t digestOf (const SxImageRgbaBytes* picture)
{
    if (picture == nullptr)
        return 0;
    uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < picture->getHeight(); ++y)
    {
        const uint8_t* row = picture->getRowPointer (y);
        for (int i = 0; i < picture->getWidth() * 4; ++i)
            hash = (hash ^ row[i]) * 1099511628211ull;
    }
    return hash;
}

void print (const juce::String& name, const SxImageRgbaBytes* picture)
{
    std::printf ("%-48s %016llx\n", name.toRawUTF8(), (unsigned long long) digestOf (picture));
    std::fflush (stdout);
}

void settingsCases (int width, int height, bool full)
{
    auto photo = photoLikePicture (width, height);
    for (const auto& style : toolsupport::styleNames())
        for (float softenSharpen : { -0.5f, 0.3f })
            for (int spotlights : { 0, 1, 3 })
                for (bool grain : { false, true })
                {
                    seedRandomGenerator (1);
                    auto effect = toolsupport::createStyle (style);
                    applyBenchSettings (effect->getParameters(), grain);
                    effect->getParameters().softenSharpen = softenSharpen;
                    effect->setUsesPrivateSpotlights (true);
                    effect->getSpotlights() = spotlightsFor (spotlights, width, height);
                    EffectStackRenderer renderer (photo, *effect);
                    const auto picture = renderer.render (full);
                    print (style + " " + juce::String (width) + " s" + juce::String (softenSharpen) + " l"
                               + juce::String (spotlights) + " g" + juce::String ((int) grain),
                           picture.get());
                }
}

void presetCases (int width, int height, bool full)
{
    auto photo = photoLikePicture (width, height);
    const auto folder = juce::File (MUROVEL_SOURCE_DIR).getChildFile ("resources/embedded");
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.pre");
    files.sort();
    for (const auto& file : files)
    {
        const auto name = file.getFileNameWithoutExtension();
        const auto style = name.startsWith ("B_W") ? "bw" : name.startsWith ("Murovel") ? "murovel" : "infrared";
        SxPropertySet preset;
        if (! toolsupport::readPresetFile (file, preset))
        {
            std::printf ("%s unreadable\n", name.toRawUTF8());
            continue;
        }
        seedRandomGenerator (1);
        auto effect = toolsupport::createStyle (style);
        EffectStackRenderer renderer (photo, *effect);
        LayerStateOptions options;
        options.privateSpotlights = true;
        effect->loadState (preset, options);
        const auto picture = renderer.render (full);
        print (name + " " + juce::String (width) + (full ? " final" : " preview"), picture.get());
    }
}

void alphaAndRepeatCases (bool quick)
{
    const int w = quick ? 1800 : 6000, h = quick ? 1200 : 4000;
    for (const auto& style : toolsupport::styleNames())
    {
        auto photo = photoLikePicture (w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                photo.getRowPointer (y)[x * 4] = (uint8_t) ((x * 7 + y * 3) % 256);

        seedRandomGenerator (1);
        auto effect = toolsupport::createStyle (style);
        applyBenchSettings (effect->getParameters(), true);
        effect->setUsesPrivateSpotlights (true);
        effect->getSpotlights() = spotlightsFor (1, w, h);
        EffectStackRenderer renderer (photo, *effect);
        print (style + " alpha full", renderer.render (true).get());
        print (style + " alpha preview-size flag", renderer.render (false).get());
        print (style + " alpha full again", renderer.render (true).get());
    }
}
} // namespace

int main (int argc, char** argv)
{
    const bool quick = argc > 1 && std::strcmp (argv[1], "--quick") == 0;
    settingsCases (1301, 867, false);
    if (! quick)
        settingsCases (6000, 4000, true);
    presetCases (1301, 867, false);
    presetCases (3000, 2000, true);
    alphaAndRepeatCases (quick);
    return 0;
}
