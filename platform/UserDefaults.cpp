/*
 * Forwards text reads and writes to one settings file object, where changes wait until synchronise
 * asks for them to be saved.
 */
#include "platform/UserDefaults.h"

namespace platform
{
UserDefaults::UserDefaults (const juce::File& folder)
    : store (std::make_unique<SettingsFile> (folder.getChildFile (fileName), -1)) // written only when synchronised
{
}

UserDefaults::~UserDefaults() = default;

juce::String UserDefaults::getString (const juce::String& key) const
{
    // A key with no stored value gives an empty string.
    return store->getValue (key);
}

void UserDefaults::setString (const juce::String& key, const juce::String& value)
{
    store->setValue (key, value);
}

bool UserDefaults::synchronise()
{
    return store->saveIfNeeded();
}
} // namespace platform
