#include "foundation/MemoryBlockText.h"

#include "foundation/Utf8Text.h"

#include <cstring>

namespace memoryBlockText
{
juce::String encode (const void* data, size_t numBytes)
{
    return juce::MemoryBlock (data, numBytes).toBase64Encoding();
}

bool decode (const juce::String& text, juce::MemoryBlock& block)
{
    block.reset();

    // Counted in bytes, not in the characters the framework would make of them: the text may
    // come from outside and need not be valid UTF-8.
    const char* bytes = text.toRawUTF8();
    const size_t numBytes = std::strlen (bytes);
    if (! utf8Text::isValid (bytes, numBytes))
        return false;

    const char* dot = static_cast<const char*> (std::memchr (bytes, '.', numBytes));
    if (dot == nullptr || dot == bytes)
        return false;

    const auto charsAfterDot = (uint64_t) (numBytes - (size_t) (dot - bytes) - 1);
    const uint64_t maxBytes = (charsAfterDot * 6 + 7) / 8;
    uint64_t declared = 0;
    for (const char* p = bytes; p < dot; ++p)
    {
        if (*p < '0' || *p > '9')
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
