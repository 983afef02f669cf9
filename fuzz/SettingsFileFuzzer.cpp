// Settings files (the product's settings, the user defaults): read from bytes and from a file,
// written back, and read again to the same names and values.

#include "FuzzSupport.h"
#include "platform/SettingsFile.h"

#include <cstdint>
#include <cstdlib>

namespace
{
void requireSame (const juce::StringPairArray& expected, const juce::StringPairArray& actual)
{
    if (expected.size() != actual.size())
        std::abort();
    for (int i = 0; i < expected.size(); ++i)
        if (actual.getAllKeys().indexOf (expected.getAllKeys()[i]) < 0
            || actual[expected.getAllKeys()[i]] != expected.getAllValues()[i])
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto values = platform::SettingsFile::readValues (data, size);
    if (values)
    {
        const auto text = platform::SettingsFile::writeValues (*values);
        const auto again = platform::SettingsFile::readValues (text.toRawUTF8(), text.getNumBytesAsUTF8());
        if (! again)
            std::abort();
        requireSame (*values, *again);
    }

    // The same bytes as a file on disk: loaded (or set aside), changed, saved and loaded again.
    const auto file = fuzzsupport::fileWith ("settings.plist", data, size);
    const auto aside = file.getSiblingFile ("settings.plist.damaged");
    aside.deleteFile();
    const bool present = file.existsAsFile(); // no file at all for empty bytes
    juce::StringPairArray saved;
    {
        platform::SettingsFile settings (file, -1);
        if (aside.existsAsFile() != (present && ! values))
            std::abort();
        settings.setValue ("lastVersionNumber", 7);
        if (! settings.saveIfNeeded())
            std::abort();
        saved = settings.getAllProperties();
    }
    platform::SettingsFile reloaded (file, -1);
    if (aside.existsAsFile() && values)
        std::abort();
    requireSame (saved, reloaded.getAllProperties());
    return 0;
}
