/*
 * Runs a file chooser filtered by wildcards, then checks the extension of the result again before
 * storing it.
 */
#include "platform/OpenPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
OpenPanel::OpenPanel (const juce::StringArray& types, const juce::File& folder)
    : fileTypes (types), startFolder (folder)
{
}

juce::String OpenPanel::wildcardsFor (const juce::StringArray& types)
{
    juce::StringArray wildcards;
    for (const auto& type : types)
    {
        // A type without letters, such as "001", yields the same wildcard twice and is listed
        // once.
        wildcards.addIfNotAlreadyThere ("*." + type.toLowerCase());
        wildcards.addIfNotAlreadyThere ("*." + type.toUpperCase());
    }
    return wildcards.joinIntoString (";");
}

bool OpenPanel::hasAllowedType (const juce::File& file, const juce::StringArray& types)
{
    // "photo.JpG" gives "JpG", which matches "jpg"; a file without an extension is refused.
    const auto extension = file.getFileExtension().fromFirstOccurrenceOf (".", false, false);
    return extension.isNotEmpty() && types.contains (extension, true);
}

bool OpenPanel::runModal()
{
    juce::FileChooser chooser ("Open", startFolder, wildcardsFor (fileTypes));
    // The chooser's wildcards match case by case; a mixed-case name the user typed is checked here.
    if (! chooser.browseForFileToOpen() || ! hasAllowedType (chooser.getResult(), fileTypes))
        return false;
    // Stored only on success, so a cancelled run leaves the earlier choice in place.
    chosenFile = chooser.getResult();
    return true;
}
} // namespace platform
