// The program's raw "JRA" picture format, from a stream of known and of unknown length.

#include "foundation/RAWJuceImageFormat.h"

#include <algorithm>
#include <cstring>

namespace
{
// Stands in for a source that cannot tell its length, so the decoder's second run has to find the
// end by reading.
class UnsizedStream : public juce::InputStream
{
public:
    UnsizedStream (const uint8_t* d, size_t n) : data (d), size (n) {}
    juce::int64 getTotalLength() override { return -1; }
    bool isExhausted() override { return position >= size; }
    int read (void* destination, int maxBytes) override
    {
        // position never passes size, so the subtraction cannot wrap, and a negative maxBytes
        // counts as 0. With 10 bytes and position 8, a request for 4 copies 2.
        const auto n = std::min ((size_t) std::max (maxBytes, 0), size - position);
        if (n > 0)
            std::memcpy (destination, data + position, n);
        position += n;
        return (int) n;
    }
    juce::int64 getPosition() override { return (juce::int64) position; }
    bool setPosition (juce::int64 p) override
    {
        // Holding the target between 0 and size is what keeps the subtraction in read() valid; a
        // seek past the end lands on the end and still reports success.
        position = std::min ((size_t) std::max<juce::int64> (p, 0), size);
        return true;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    RAWJuceImageFormat format;
    juce::MemoryInputStream sized (data, size, false);
    (void) format.decodeImage (sized);
    UnsizedStream unsized (data, size);
    (void) format.decodeImage (unsized);
    return 0;
}
