/*
 * Renders one photo in a chosen style and writes the picture to a file, reporting through a Result
 * instead of printing or exiting. The arguments are first parsed into an Options value; then
 * style, output path and preset are checked, and only after that is the photo loaded, shrunk
 * unless a full render is asked for, rendered and written. The first step that fails ends the run
 * with an exit code and one message. The effect carries the settings: a preset is loaded into it
 * before the renderer draws with it.
 */
#include "tools/RenderCommand.h"

#include "files/ImageSavePanelModel.h"
#include "foundation/Compositing.h"
#include "foundation/Random.h"
#include "layers/EffectStackRenderer.h"
#include "platform/ImageFileWriter.h"
#include "platform/StraightArgbImage.h"
#include "tools/ToolSupport.h"

#include <optional>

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
    // The sign is cut off only for the check, so "-42" passes while "-", "+5" and "--5" are
    // refused.
    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;
    // Eighteen digits stay below the 64-bit limit of about 9.22e18, so the conversion cannot
    // overflow; a number of 19 digits is refused even if it would fit.
    if (digits.isEmpty() || digits.length() > 18 || ! digits.containsOnly ("0123456789"))
        return false;
    seed = text.getLargeIntValue();
    return true;
}

struct Options
{
    // A preset equal to juce::File() means that none was given.
    juce::File photo, output, preset;
    juce::String style;
    bool full = false;
    // Kept apart from the number because 0 is a valid seed.
    bool seeded = false;
    long long seed = 0;
};

/** The options, or a usage failure naming what is wrong. */
bool parseArguments (const juce::StringArray& arguments, Options& options, Result& problem)
{
    // The first three arguments are taken by position, so options can only follow them.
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
            // Advancing i consumes the value, so the loop does not take it for an option; this
            // lets "--seed -5" work. When an option is repeated, the last value wins.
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

/** The format the output's extension names, as the save panel reads it, and ".jpeg" as JPEG
    (the panel keeps its selected type for that one). */
std::optional<platform::SaveFormat> outputFormatFor (const juce::File& output)
{
    const auto extension = output.getFileExtension().fromFirstOccurrenceOf (".", false, false);
    if (extension.equalsIgnoreCase ("jpeg"))
        return platform::SaveFormat::jpeg;
    return ImageSavePanelModel::formatForExtension (extension);
}

// Gives only the reason on failure; run() puts the file's path in front of it.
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
    return "usage: " + programName + " <photo> <" + toolsupport::styleNames().joinIntoString ("|")
           + "> <output.jpg|.jp2|.png|.tif> [--preset file.pre] [--full] [--seed n]";
}

Result run (const juce::StringArray& arguments)
{
    Options options;
    Result problem;
    if (! parseArguments (arguments, options, problem))
        return problem;

    // A null effect is how an unknown style name shows itself, and it counts as a usage error.
    auto effect = toolsupport::createStyle (options.style);
    if (effect == nullptr)
        return failure (usage, "unknown style " + options.style + " (" + toolsupport::styleNames().joinIntoString (", ") + ")");

    // Checked before the work, so a render is not wasted on an output that cannot be written.
    const auto format = outputFormatFor (options.output);
    if (! format)
        return failure (usage, "cannot write " + options.output.getFullPathName()
                                   + ": the output's name must end in .jpg, .jpeg, .jp2, .png, .tif or .tiff");
    // From here on the command line is well formed, so failures give the code failed and no longer
    // usage. A missing parent folder is reported, not created.
    if (options.output.isDirectory())
        return failure (failed, "cannot write " + options.output.getFullPathName() + ": it is a folder");
    if (! options.output.getParentDirectory().isDirectory())
        return failure (failed, "cannot write " + options.output.getFullPathName() + ": no such folder");

    // Read ahead of the photo, so a bad preset ends the run before an image is decoded.
    SxPropertySet preset;
    juce::String presetProblem;
    if (options.preset != juce::File() && ! readPreset (options.preset, preset, presetProblem))
        return failure (failed, "cannot read the preset " + options.preset.getFullPathName() + ": " + presetProblem);

    LoadedPhoto photo;
    juce::String photoProblem;
    if (! toolsupport::loadPhoto (options.photo, photo, photoProblem))
        return failure (failed, photoProblem);
    // Only the image is moved out; photo still supplies the resolution and metadata for the
    // writer.
    OwnedImage source = std::move (photo.image);
    if (! options.full)
    {
        // The preview keeps the photo's size on paper: its resolution shrinks with it.
        const int fullWidth = source->getWidth();
        source = toolsupport::scaledToLongSide (*source, toolsupport::previewLongSide);
        // For example, a width going from 6000 to 1500 gives 0.25, so 300 dpi becomes 75 and the
        // print stays 20 inches wide. The old width had to be taken first, since source now holds
        // the smaller picture.
        const float scale = (float) source->getWidth() / (float) fullWidth;
        photo.dpiWidth *= scale;
        photo.dpiHeight *= scale;
    }

    if (options.seeded)
        seedRandomGenerator (options.seed);

    // The effect is handed over before its preset is loaded, so the loading below must come before
    // render() for the settings to count.
    EffectStackRenderer renderer (*source, *effect);
    if (options.preset != juce::File())
    {
        LayerStateOptions stateOptions;
        stateOptions.privateSpotlights = true;
        effect->loadState (preset, stateOptions);
    }

    // The time reported covers the render alone, without loading, scaling or writing.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    auto picture = renderer.render (options.full);
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;
    if (picture == nullptr)
        return failure (failed, "the render gave no picture (not enough memory?)");

    // As the application saves: JPEG has no transparency, so the picture lies on white.
    if (*format == platform::SaveFormat::jpeg)
        flattenOntoColor (*picture, 0xFFFFFFFFu);

    platform::ImageWriteSettings settings;
    settings.format = *format;
    settings.dpiWidth = photo.dpiWidth;
    settings.dpiHeight = photo.dpiHeight;
    settings.exif = std::move (photo.exif);
    juce::String writeError;
    // The wrapper gets a raw pointer to the pixels, so picture has to stay alive until the write
    // returns.
    if (! platform::writeImageFile (platform::StraightArgbImage (picture->getPixels(), picture->getWidth(), picture->getHeight()),
                                    options.output, settings, writeError))
        return failure (failed, "cannot write " + options.output.getFullPathName() + ": " + writeError);

    Result result;
    // The exit code keeps its default, success.
    result.output = effect->getTypeName() + ": " + juce::String (picture->getWidth()) + " x "
                  + juce::String (picture->getHeight()) + " in " + juce::String (elapsed, 1) + " ms";
    return result;
}
} // namespace renderCommand
