#pragma once

#include <juce_core/juce_core.h>

/** The order and the favourites of the preset strip. */
namespace presetFileOrder
{
/** Natural order of two names: digit runs compare as numbers (leading zeros ignored), a digit
    sorts before any other character, other bytes compare as signed bytes, and a name that ends
    first sorts first. Negative, zero or positive like strcmp.
*/
int compareNatural (const juce::String& a, const juce::String& b);

/** Sorts files by their lower-cased file name (with extension) in natural order. */
void sortFiles (juce::Array<juce::File>& files);

/** The preset files ("*.pre*", letter case ignored) directly in a folder, hidden ones included;
    none when the folder does not exist. */
juce::Array<juce::File> findPresetFiles (const juce::File& folder);

/** The names stored in the favourites setting: every piece followed by ";", in order. */
juce::StringArray parseFavourites (const juce::String& setting);

/** The favourites setting: each name followed by ";". */
juce::String formatFavourites (const juce::StringArray& favourites);
} // namespace presetFileOrder
