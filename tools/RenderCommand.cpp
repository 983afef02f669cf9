#include "tools/RenderCommand.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/Random.h"
#include "layers/EffectStackRenderer.h"
#include "tools/ToolSupport.h"

namespace renderCommand
{
namespace
{
Result failure (int code, const juce::String& message)
{
    Result result;
    result.exitCode = code;
    result.error = message;
    return result;
}

/** A whole decimal number that fits 64 bits; anything else is refused, not read as 0. */
bool parseSeed (const juce::String& text, long long& seed)
{
    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;
    if (digits.isEmpty() || digits.length() > 18 || ! digits.containsOnly ("0123456789"))
        return false;
    seed = text.getLargeIntValue();
    return true;
}

struct Options
{
    juce::File photo, output, preset;
    juce::String style;
    bool full = false;
    bool seeded = false;
    long long seed = 0;
};

/** The options, or a usage failure naming what is wrong. */
bool parseArguments (const juce::StringArray& arguments, Options& options, Result& problem)
{
    if (arguments.size() < 3)
    {
        problem = failure (usage, "expected a photo, a style and an output file");
        return false;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    options.photo = cwd.getChildFile (arguments[0]);
    options.style = arguments[1];
    options.output = cwd.getChildFile (arguments[2]);
    for (int i = 3; i < arguments.size(); ++i)
    {
        const auto& arg = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (arg == "--full")
        {
            options.full = true;
        }
        else if (arg == "--preset" || arg == "--seed")
        {
            if (! hasValue)
            {
                problem = failure (usage, arg + " needs a value");
                return false;
            }
            const auto value = arguments[++i];
            if (arg == "--preset")
            {
                options.preset = cwd.getChildFile (value);
            }
            else if (! parseSeed (value, options.seed))
            {
                problem = failure (usage, "--seed " + value + ": not a whole number");
                return false;
            }
            else
            {
                options.seeded = true;
            }
        }
        else
        {
            problem = failure (usage, "unknown option " + arg);
            return false;
        }
    }
    return true;
}

bool readPreset (const juce::File& file, SxPropertySet& preset, juce::String& problem)
{
    if (! file.existsAsFile())
    {
        problem = file.isDirectory() ? "it is a folder" : "no such file";
        return false;
    }
    if (! toolsupport::readPresetFile (file, preset))
    {
        problem = "not a preset file (XML property set)";
        return false;
    }
    return true;
}
} // namespace

juce::String usageLine (const juce::String& programName)
{
    return "usage: " + programName + " <photo> <bw|murovel|infrared> <output.png> [--preset file.pre] [--full] [--seed n]";
}

Result run (const juce::StringArray& arguments)
{
    Options options;
    Result problem;
    if (! parseArguments (arguments, options, problem))
        return problem;

    auto effect = toolsupport::createStyle (options.style);
    if (effect == nullptr)
        return failure (usage, "unknown style " + options.style + " (bw, murovel, infrared)");

    // Checked before the work, so a render is not wasted on an output that cannot be written.
    if (options.output.isDirectory())
        return failure (failed, "cannot write " + options.output.getFullPathName() + ": it is a folder");
    if (! options.output.getParentDirectory().isDirectory())
        return failure (failed, "cannot write " + options.output.getFullPathName() + ": no such folder");

    SxPropertySet preset;
    juce::String presetProblem;
    if (options.preset != juce::File() && ! readPreset (options.preset, preset, presetProblem))
        return failure (failed, "cannot read the preset " + options.preset.getFullPathName() + ": " + presetProblem);

    juce::String photoProblem;
    auto photo = toolsupport::loadPhoto (options.photo, &photoProblem);
    if (photo == nullptr)
        return failure (failed, photoProblem);
    if (! options.full)
        photo = toolsupport::scaledToLongSide (*photo, toolsupport::previewLongSide);

    if (options.seeded)
        seedRandomGenerator (options.seed);

    EffectStackRenderer renderer (*photo, *effect);
    if (options.preset != juce::File())
    {
        LayerStateOptions stateOptions;
        stateOptions.privateSpotlights = true;
        effect->loadState (preset, stateOptions);
    }

    const auto started = juce::Time::getMillisecondCounterHiRes();
    auto picture = renderer.render (options.full);
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;
    if (picture == nullptr)
        return failure (failed, "the render gave no picture (not enough memory?)");

    const auto written = toolsupport::writePng (*picture, options.output);
    if (written.failed())
        return failure (failed, written.getErrorMessage());

    Result result;
    result.output = effect->getTypeName() + ": " + juce::String (picture->getWidth()) + " x "
                  + juce::String (picture->getHeight()) + " in " + juce::String (elapsed, 1) + " ms";
    return result;
}
} // namespace renderCommand
