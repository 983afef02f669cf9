#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

/** XML that comes from outside (preset files, stored layer stacks, the archive's directory,
    settings files) is parsed here, by expat, into the juce::XmlElement tree the program works
    with; JUCE's own parser only ever sees text the program made itself.

    The bytes must be UTF-8 whatever the declaration says. A document type declaration (and with
    it every entity definition) is refused, and so is nesting deeper than maxDepth. Character
    data is kept as JUCE keeps it: text that is only white space between elements is dropped.
*/
namespace outsideXml
{
/** Far beyond any document the program writes (a property set is three levels deep), and far
    below what walking the tree recursively can survive.
*/
constexpr int maxDepth = 256;

/** The document's root element, or nullptr when the bytes are not a well-formed document
    within the limits above.
*/
std::unique_ptr<juce::XmlElement> parse (const void* data, size_t numBytes);
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

/** Reads the whole file first; nullptr when it cannot be read or does not parse. */
std::unique_ptr<juce::XmlElement> parse (const juce::File& file);
} // namespace outsideXml
