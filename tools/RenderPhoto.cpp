// Turns a photo into one of the three styles, for looking at results:
//
//     murovel_render <photo> <style> <output.png> [--preset <file.pre>] [--full] [--seed <n>]
//
// style is bw, murovel or infrared. Without --full the photo is first scaled to the working
// size the program edits (longer side 1301) and rendered as a preview; with --full it renders
// at the photo's own size with the final-render grain fitting. Without a preset the style draws
// random settings; --seed fixes the random generator first, for a repeatable picture.

#include "foundation/Random.h"
#include "layers/EffectStackRenderer.h"
#include "tools/ToolSupport.h"

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf (stderr, "usage: %s <photo> <bw|murovel|infrared> <output.png> [--preset file.pre] [--full] [--seed n]\n",
                      argv[0]);
        return 2;
    }

    juce::File presetFile;
    bool full = false;
    for (int i = 4; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--preset" && i + 1 < argc)
            presetFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (arg == "--full")
            full = true;
        else if (arg == "--seed" && i + 1 < argc)
            seedRandomGenerator (juce::String (argv[++i]).getLargeIntValue());
        else
        {
            std::fprintf (stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    auto photo = toolsupport::loadPhoto (cwd.getChildFile (argv[1]));
    if (photo == nullptr)
    {
        std::fprintf (stderr, "cannot read the photo %s\n", argv[1]);
        return 1;
    }
    if (! full)
        photo = toolsupport::scaledToLongSide (*photo, toolsupport::previewLongSide);

    auto effect = toolsupport::createStyle (argv[2]);
    if (effect == nullptr)
    {
        std::fprintf (stderr, "unknown style %s (bw, murovel, infrared)\n", argv[2]);
        return 2;
    }

    EffectStackRenderer renderer (*photo, *effect);
    if (presetFile != juce::File())
    {
        SxPropertySet preset;
        if (! toolsupport::readPresetFile (presetFile, preset))
        {
            std::fprintf (stderr, "cannot read the preset %s\n", presetFile.getFullPathName().toRawUTF8());
            return 1;
        }
        LayerStateOptions options;
        options.privateSpotlights = true;
        effect->loadState (preset, options);
    }

    const auto started = juce::Time::getMillisecondCounterHiRes();
    auto picture = renderer.render (full);
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;
    if (picture == nullptr)
    {
        std::fprintf (stderr, "the render gave no picture\n");
        return 1;
    }

    if (! toolsupport::writePng (*picture, cwd.getChildFile (argv[3])))
    {
        std::fprintf (stderr, "cannot write %s\n", argv[3]);
        return 1;
    }

    std::printf ("%s: %d x %d in %.1f ms\n", effect->getTypeName().toRawUTF8(), picture->getWidth(),
                 picture->getHeight(), elapsed);
    return 0;
}
