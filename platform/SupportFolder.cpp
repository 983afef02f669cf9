#include "platform/SupportFolder.h"

#include <cstdlib>

namespace platform
{
static juce::File dataHome()
{
    // The XDG base-directory rules ignore a relative XDG_DATA_HOME.
    if (const char* value = std::getenv ("XDG_DATA_HOME"))
    {
        const juce::String path = juce::String::fromUTF8 (value);
        if (juce::File::isAbsolutePath (path))
            return juce::File (path);
    }
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
}

juce::File applicationSupportFolder (const juce::String& productName)
{
    auto folder = dataHome().getChildFile (productName);
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder;
}
} // namespace platform
