#pragma once

#include <juce_core/juce_core.h>

class SxPropertySet;

/** The stored text form of a set: its XML as one line with the XML declaration. */
juce::String xmlTextOf (const SxPropertySet& set);

/** Fills an empty set from stored text; false (and the set untouched) when the text is empty
    or does not parse.
*/
bool restoreFromXmlText (SxPropertySet& set, const juce::String& text);
