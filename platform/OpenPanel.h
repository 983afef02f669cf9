#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** A modal panel in which the user picks one existing file of the given types. Types are
    extensions without the full stop, compared ignoring case as the system this program
    was made for does, although Linux file names are case-sensitive.
*/
class OpenPanel
{
public:
    OpenPanel (const juce::StringArray& fileTypes, const juce::File& startFolder);

    /** Runs the panel; true when the user confirmed a file of an allowed type. */
    bool runModal();

    juce::File getChosenFile() const { return chosenFile; }

    /** The folder the panel ended in: the chosen file's folder. */
    juce::File getCurrentFolder() const { return chosenFile.getParentDirectory(); }

    /** Wildcards in lower and upper case for each type ("*.jpg;*.JPG;..."). */
    static juce::String wildcardsFor (const juce::StringArray& fileTypes);

    static bool hasAllowedType (const juce::File& file, const juce::StringArray& fileTypes);

private:
    juce::StringArray fileTypes;
    juce::File startFolder;
    juce::File chosenFile;
};
} // namespace platform
