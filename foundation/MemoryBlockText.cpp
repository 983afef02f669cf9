#include "foundation/MemoryBlockText.h"

namespace memoryBlockText
{
juce::String encode (const void* data, size_t numBytes)
{
    return juce::MemoryBlock (data, numBytes).toBase64Encoding();
}

bool decode (const juce::String& text, juce::MemoryBlock& block)
{
    block.reset();
    const int dot = text.indexOfChar ('.');
    if (dot <= 0)
        return false;

    const auto charsAfterDot = (uint64_t) (text.length() - dot - 1);
    const uint64_t maxBytes = (charsAfterDot * 6 + 7) / 8;
    uint64_t declared = 0;
    for (auto p = text.getCharPointer(); *p != '.'; ++p)
    {
        if (! juce::CharacterFunctions::isDigit (*p))
            return false;
        declared = declared * 10 + (uint64_t) (*p - '0');
        if (declared > maxBytes)
            return false;
    }

    if (! block.fromBase64Encoding (text))
    {
        block.reset();
        return false;
    }
    return true;
}
} // namespace memoryBlockText
