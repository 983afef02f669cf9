#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>
#include <memory>
#include <optional>

namespace platform
{
/** A settings file in the framework's XML form (a PROPERTIES element of VALUE elements with
    name and val), as the product's settings and the user defaults are kept.

    The file is outside bytes: it is read through the outside-XML parser, and written by our
    own writer, which stores every value as text (the framework's writer parses each value as
    XML and hangs on some). The framework's base class is given no file, so its own load and
    save never reach the disk; callers keep working with the juce::PropertiesFile they know.
    Files the framework wrote still load, values it nested as XML elements included, and what
    this class writes the framework reads back to the same values.
*/
class SettingsFile : public juce::PropertiesFile
{
public:
    /** Loads the file at once. A file that is there but is not such a file is renamed
        "<name>.damaged" beside it with a message on the console, and the settings start empty.
        Changes are written `millisecondsBeforeSaving` after the last one; with -1 only when
        saved.
    */
    SettingsFile (const juce::File& file, int millisecondsBeforeSaving);
    ~SettingsFile() override;

    const juce::File& getFile() const noexcept { return file; }

    /** Writes the values when they changed since the last write; false when writing failed. */
    bool saveIfNeeded();

    /** Writes the values now; false when writing failed. */
    bool save();

    /** The names and values in a settings file's bytes; nothing when they are not one. */
    static std::optional<juce::StringPairArray> readValues (const void* data, size_t numBytes);

    /** The file's text for these values. A name or value XML cannot carry (a control
        character, say) is left out with a message on the console: written, it would make the
        whole file unreadable.
    */
    static juce::String writeValues (const juce::StringPairArray& values);

private:
    struct SaveTimer;

    void propertyChanged() override;
    void setAside();

    const juce::File file;
    const int millisecondsBeforeSaving;
    std::unique_ptr<SaveTimer> saveTimer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFile)
};

/** Writes settings that changed now. The framework's saveIfNeeded is not virtual: called on a
    SettingsFile through a juce::PropertiesFile it would write nothing, so callers that hold
    only the base class save through here. False when writing failed. */
bool saveSettings (juce::PropertiesFile& settings);
} // namespace platform
