/*
 * Validates bytes by decoding each sequence to its code point, and builds a juce::String only
 * after that check has passed, so rejected input leaves the text empty.
 */
#include "foundation/Utf8Text.h"

#include <cstdint>
#include <limits>

namespace utf8Text
{
bool isValid (const char* data, size_t numBytes) noexcept
{
    if (numBytes > 0 && data == nullptr)
        return false;

    const auto* p = reinterpret_cast<const uint8_t*> (data);
    const auto* end = p + numBytes;
    while (p < end)
    {
        const uint8_t lead = *p++;
        if (lead < 0x80)
        {
            if (lead == 0)
                return false;
            continue;
        }

        int extra = 0;
        uint32_t minimum = 0, code = 0;
        if ((lead & 0xe0) == 0xc0)      { extra = 1; minimum = 0x80;    code = lead & 0x1fu; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; minimum = 0x800;   code = lead & 0x0fu; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; minimum = 0x10000; code = lead & 0x07u; }
        else
            return false;

        // Checked before the loop reads, so a sequence cut off by the end never takes p past it.
        if (end - p < extra)
            return false;
        for (int i = 0; i < extra; ++i)
        {
            const uint8_t next = *p++;
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3fu);
        }

        // The bit patterns alone let these through: C0 AF decodes to 0x2F, below the two-byte
        // minimum of 0x80, so it is overlong.
        if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
    }
    return true;
}

bool toString (const char* data, size_t numBytes, juce::String& text)
{
    // fromUTF8 takes an int, so a larger count is refused before the cast could change it.
    if (numBytes > (size_t) std::numeric_limits<int>::max() || ! isValid (data, numBytes))
    {
        text = {};
        return false;
    }
    text = numBytes == 0 ? juce::String() : juce::String::fromUTF8 (data, (int) numBytes);
    return true;
}
} // namespace utf8Text
