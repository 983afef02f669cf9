#include "platform/UserDefaults.h"

namespace platform
{
namespace
{
juce::PropertiesFile::Options storeOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1; // written only when synchronised
    return options;
}
} // namespace

UserDefaults::UserDefaults (const juce::File& folder)
    : store (std::make_unique<juce::PropertiesFile> (folder.getChildFile (fileName), storeOptions()))
{
}

UserDefaults::~UserDefaults() = default;

juce::String UserDefaults::getString (const juce::String& key) const
{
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
