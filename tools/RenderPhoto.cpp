// Turns a photo into one of the three styles, for looking at results:
//
//     murovel_render <photo> <style> <output> [--preset <file.pre>] [--full] [--seed <n>]
//
// style is bw, murovel or infrared (or the name the program shows); the output's extension
// (.jpg, .jpeg, .jp2, .png, .tif, .tiff) chooses its format. Without --full the photo is first scaled to the working
// size the program edits (longer side 1301) and rendered as a preview; with --full it renders
// at the photo's own size with the final-render grain fitting. Without a preset the style draws
// random settings; --seed fixes the random generator first, for a repeatable picture.
// Exit codes: 0 written, 1 input that cannot be used or output that cannot be written, 2 a
// wrong command line.

#include "foundation/Utf8Text.h"
#include "tools/RenderCommand.h"

#include <cstdio>
#include <cstring>
#include <new>

int main (int argc, char** argv)
{
    const juce::String program ("murovel_render");
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
    {
        juce::String argument;
        if (! utf8Text::toString (argv[i], std::strlen (argv[i]), argument))
        {
            std::fprintf (stderr, "%s: argument %d is not UTF-8 text\n", program.toRawUTF8(), i);
            return renderCommand::usage;
        }
        arguments.add (argument);
    }

    // A photo within the pixel limit can still be more than this machine holds.
    renderCommand::Result result;
    try
    {
        result = renderCommand::run (arguments);
    }
    catch (const std::bad_alloc&)
    {
        result.exitCode = renderCommand::failed;
        result.error = "not enough memory for this photo";
    }
    if (result.exitCode != renderCommand::success)
    {
        std::fprintf (stderr, "%s: %s\n", program.toRawUTF8(), result.error.toRawUTF8());
        if (result.exitCode == renderCommand::usage)
            std::fprintf (stderr, "%s\n", renderCommand::usageLine (program).toRawUTF8());
        return result.exitCode;
    }
    std::printf ("%s\n", result.output.toRawUTF8());
    return renderCommand::success;
}
