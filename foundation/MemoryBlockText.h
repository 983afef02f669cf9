#pragma once

#include <juce_core/juce_core.h>

/** JUCE's own text form of a memory block ("<byte count>.<chars>", six bits per character from
    the alphabet ".ABC...xyz0123456789+"), which is not RFC 4648 base-64. Property sets keep
    image data in it.
*/
namespace memoryBlockText
{
juce::String encode (const void* data, size_t numBytes);

/** Decodes text written by encode. The byte count at the front comes from outside data, so it
    must be plain decimal digits and no larger than the characters after the "." can carry;
    anything else is refused (false, block left empty).
*/
bool decode (const juce::String& text, juce::MemoryBlock& block);
} // namespace memoryBlockText
