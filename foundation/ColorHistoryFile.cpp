/*
 * Converts between properties XML and a list of packed colours, with a sorted name-to-text map in
 * between. readColours goes through readValues, so one malformed colour entry empties the whole
 * history. To save, pass the map from readValues to writeColours, which carries unrelated entries
 * over.
 */
#include "foundation/ColorHistoryFile.h"

#include "platform/OutsideXml.h"

namespace colorhistory
{
namespace
{
const char* const channelKeys[] = { "red", "green", "blue", "alpha" };

bool isWholeNumber (const juce::String& text)
{
    auto t = text.trim();
    if (t.startsWithChar ('-'))
        t = t.substring (1);
    // The emptiness test is needed because containsOnly accepts an empty string; "-12" passes,
    // while "-" and "1.5" fail.
    return t.isNotEmpty() && t.length() <= 10 && t.containsOnly ("0123456789");
}
} // namespace

std::optional<std::map<juce::String, juce::String>> readValues (const void* data, size_t numBytes)
{
    auto root = outsideXml::parse (data, numBytes);
    if (root == nullptr || ! root->hasTagName ("PROPERTIES"))
        return std::nullopt;

    std::map<juce::String, juce::String> values;
    for (auto* entry : root->getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = entry->getStringAttribute ("name");
        // A repeated name keeps its last value.
        if (name.isNotEmpty())
            values[name] = entry->getStringAttribute ("val");
    }

    // Every colour key must hold a number; anything else means the file is not ours any more.
    for (const auto& [name, value] : values)
        for (auto* key : channelKeys)
            if (name.startsWith (key) && name.substring ((int) std::strlen (key)).containsOnly ("0123456789")
                && ! isWholeNumber (value))
                return std::nullopt;
    // Names such as "redMode" are not colour keys, so their values may be any text.
    return values;
}

std::vector<PackedArgb> readColours (const void* data, size_t numBytes, int capacity)
{
    const auto values = readValues (data, numBytes);
    if (! values)
        return {};

    auto byte = [&values] (const char* key, int i)
    {
        const auto found = values->find (key + juce::String (i));
        // Ten digits can exceed 32 bits, hence the 64-bit read.
        const auto number = found == values->end() ? 0 : found->second.getLargeIntValue();
        // The second modulo lifts negative remainders: -1 becomes 255, and 300 becomes 44.
        return (uint8_t) (((number % 256) + 256) % 256);
    };

    std::vector<PackedArgb> colours;
    for (int i = 0; i < capacity; ++i)
        colours.push_back (argb::pack (byte ("alpha", i), byte ("red", i), byte ("green", i), byte ("blue", i)));
    return colours;
}

juce::String writeColours (const std::map<juce::String, juce::String>& stored, const std::vector<PackedArgb>& colours)
{
    auto values = stored;
    for (size_t i = 0; i < colours.size(); ++i)
    {
        const auto index = juce::String ((int) i);
        values["red" + index] = juce::String ((int) argb::red (colours[i]));
        values["green" + index] = juce::String ((int) argb::green (colours[i]));
        values["blue" + index] = juce::String ((int) argb::blue (colours[i]));
        values["alpha" + index] = juce::String ((int) argb::alpha (colours[i]));
    }

    juce::XmlElement root ("PROPERTIES");
    // The map iterates in text order, so "red10" is written before "red2".
    for (const auto& [name, value] : values)
    {
        auto* entry = root.createNewChildElement ("VALUE");
        entry->setAttribute ("name", name);
        entry->setAttribute ("val", value);
    }
    return root.toString();
}
} // namespace colorhistory
