#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <limits>

namespace platform
{
/** True when the bytes are UTF-8 that juce::String can hold: JUCE's own check lets overlong
    forms (C0 8C for a control character, say) through, and a string made of them disagrees with
    its own length, so later copies read past the buffer. Each character here must use the
    shortest form, and no zero byte may end the text early. */
inline bool isShortestUtf8 (const char* bytes, size_t size)
{
    if (bytes == nullptr || size > (size_t) std::numeric_limits<int>::max()
        || ! juce::CharPointer_UTF8::isValidString (bytes, (int) size))
        return false;

    const auto* end = bytes + size;
    juce::CharPointer_UTF8 p (bytes);
    while (p.getAddress() < end)
    {
        const auto* before = p.getAddress();
        const auto c = p.getAndAdvance();
        if (c == 0 || p.getAddress() > end
            || (size_t) (p.getAddress() - before) != juce::CharPointer_UTF8::getBytesRequiredFor (c))
            return false;
    }
    return true;
}
} // namespace platform
