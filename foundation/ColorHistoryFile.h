#pragma once

#include "foundation/PackedArgb.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

/** The "Color History" file: the framework's properties-file XML (a PROPERTIES element of
    VALUE elements with name and val) holding "red%d", "green%d", "blue%d" and "alpha%d" for
    each colour. Read through the outside-XML parser: the file is outside bytes. */
namespace colorhistory
{
/** Every stored name and value; nothing when the bytes are not such a file or a value is not a
    whole number. */
std::optional<std::map<juce::String, juce::String>> readValues (const void* data, size_t numBytes);

/** The history of `capacity` colours: each missing byte 0, each stored one taken modulo 256;
    empty when the bytes are damaged. */
std::vector<PackedArgb> readColours (const void* data, size_t numBytes, int capacity);

/** The file's text with each colour written over the stored values; other entries, those of
    colours beyond the list included, stay as they were. */
juce::String writeColours (const std::map<juce::String, juce::String>& stored, const std::vector<PackedArgb>& colours);
} // namespace colorhistory
