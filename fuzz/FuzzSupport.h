#pragma once

// Shared by the harnesses: each fuzzing process keeps its Application Support files (swap files,
// the image store) in a temporary folder of its own, and hands bytes to readers that want files.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdlib>

namespace fuzzsupport
{
/** A folder of this process's own, made on first use and set as XDG_DATA_HOME. */
inline const juce::File& processFolder()
{
    static const juce::File folder = [] {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("murovel-fuzz-" + juce::String (juce::Time::currentTimeMillis())
                                    + "-" + juce::String (juce::Random::getSystemRandom().nextInt()));
        f.createDirectory();
        setenv ("XDG_DATA_HOME", f.getFullPathName().toRawUTF8(), 1);
        return f;
    }();
    return folder;
}

/** Writes the bytes into a file of the process folder and returns it. */
inline juce::File fileWith (const juce::String& name, const uint8_t* data, size_t size)
{
    const auto file = processFolder().getChildFile (name);
    file.replaceWithData (data, size);
    return file;
}
} // namespace fuzzsupport
