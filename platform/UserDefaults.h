#pragma once

#include "platform/SettingsFile.h"

#include <memory>

namespace platform
{
/** The small per-user store the system keeps for panels ("LastDirectory"): text values by
    key in "UserDefaults.xml" inside the given folder (the product's support folder).
*/
class UserDefaults
{
public:
    explicit UserDefaults (const juce::File& folder);
    ~UserDefaults();

    juce::String getString (const juce::String& key) const;
    void setString (const juce::String& key, const juce::String& value);

    /** Writes the store to its file; false when that failed. */
    bool synchronise();

    static constexpr const char* fileName = "UserDefaults.xml";

private:
    std::unique_ptr<SettingsFile> store;
};
} // namespace platform
