// The memory-block text form, from text that passed the UTF-8 gate and from raw bytes that did
// not: the decoder must refuse the latter on its own.

#include "foundation/MemoryBlockText.h"
#include "foundation/Utf8Text.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string bytes (reinterpret_cast<const char*> (data), size);
    juce::MemoryBlock block;

    juce::String text;
    if (utf8Text::toString (bytes.data(), bytes.size(), text) && memoryBlockText::decode (text, block))
    {
        // What decodes must encode to text that decodes to the same bytes.
        juce::MemoryBlock again;
        if (! memoryBlockText::decode (memoryBlockText::encode (block.getData(), block.getSize()), again)
            || again != block)
            std::abort();
    }

    const auto unchecked = juce::String::fromUTF8 (bytes.c_str(), (int) std::char_traits<char>::length (bytes.c_str()));
    (void) memoryBlockText::decode (unchecked, block);
    return 0;
}
