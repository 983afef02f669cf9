#pragma once

#include <juce_core/juce_core.h>

/** The command-line renderer apart from its process, so that tests can run it:

        murovel_render <photo> <style> <output> [--preset <file.pre>] [--full] [--seed <n>]

    The photo is read by the program's own loader (every format it opens, turned upright) and
    the picture written by its own writer, in the format the output's extension names (.jpg or
    .jpeg, .jp2, .png, .tif or .tiff), with the photo's metadata and resolution. Every failure ends with one line on the error channel that names what went wrong and a
    non-zero exit code: usage for a command line that is wrong, failed for input that cannot be
    used (a photo readable only in part included) or output that cannot be written. The output
    file is written atomically: it appears whole or not at all, and an old file stays until the
    new one is complete.
*/
namespace renderCommand
{
enum ExitCode
{
    success = 0,
    failed = 1,
    usage = 2,
};

struct Result
{
    int exitCode = success;
    juce::String output; // the line for standard output on success
    juce::String error;  // the line for standard error otherwise
};

/** Runs the renderer with the arguments after the program's name; relative paths are taken
    from the current working directory.
*/
Result run (const juce::StringArray& arguments);

/** The usage line, for the program name given. */
juce::String usageLine (const juce::String& programName);
} // namespace renderCommand
