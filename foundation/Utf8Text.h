#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** The one gate through which outside bytes become text. juce::String assumes valid UTF-8:
    invalid sequences make its length and its searches disagree, and reads run past the buffer.
*/
namespace utf8Text
{
/** Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no truncated
    sequence, and no zero byte (which would end the text early).
*/
bool isValid (const char* data, size_t numBytes) noexcept;

/** The text of the bytes; false (and `text` emptied) when they are not valid UTF-8. */
bool toString (const char* data, size_t numBytes, juce::String& text);
} // namespace utf8Text
