#include "platform/SupportFolder.h"
#include "platform/ShortestUtf8.h"

#include <cstdlib>
#include <cstring>

namespace platform
{
static juce::File dataHome()
{
    // The XDG base-directory rules ignore a relative XDG_DATA_HOME.
    if (const char* value = std::getenv ("XDG_DATA_HOME"))
    {
        // The environment is outside text: bytes that are not UTF-8 name no folder we can use.
        const auto length = std::strlen (value);
        const juce::String path = platform::isShortestUtf8 (value, length)
                                      ? juce::String::fromUTF8 (value, (int) length) : juce::String();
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
