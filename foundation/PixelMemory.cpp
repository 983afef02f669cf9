#include "foundation/PixelMemory.h"

#include "foundation/ParallelBands.h"
#include "platform/MemoryAdvice.h"

#include <cstring>

namespace pixelMemory
{
namespace
{
// Below this a single thread's memset or memcpy is over before bands would start.
constexpr size_t bandedFrom = (size_t) 4 << 20;
constexpr size_t bytesPerBlock = (size_t) 256 << 10;

/** Runs work (offset, length) over [0, numBytes) in blocks spread over the band pool. */
template <typename Work>
void inBlocks (size_t numBytes, Work&& work) noexcept
{
    if (numBytes < bandedFrom)
    {
        work ((size_t) 0, numBytes);
        return;
    }

    const auto blocks = (int) ((numBytes + bytesPerBlock - 1) / bytesPerBlock);
    try
    {
        forEachBand (blocks, [&] (int begin, int end) {
            const size_t first = (size_t) begin * bytesPerBlock;
            const size_t last = std::min (numBytes, (size_t) end * bytesPerBlock);
            work (first, last - first);
        }, 1);
    }
    catch (...)
    {
        // The pool could not start its bands (out of memory): do it all here.
        work ((size_t) 0, numBytes);
    }
}
} // namespace

std::unique_ptr<uint8_t[]> allocateUninitialised (size_t numBytes)
{
    std::unique_ptr<uint8_t[]> data (new uint8_t[numBytes]);
    platform::adviseLargeBuffer (data.get(), numBytes);
    return data;
}

std::unique_ptr<uint8_t[]> allocateZeroed (size_t numBytes)
{
    auto data = allocateUninitialised (numBytes);
    zero (data.get(), numBytes);
    return data;
}

void zero (uint8_t* data, size_t numBytes) noexcept
{
    inBlocks (numBytes, [data] (size_t offset, size_t length) { std::memset (data + offset, 0, length); });
}

void copy (uint8_t* destination, const uint8_t* source, size_t numBytes) noexcept
{
    inBlocks (numBytes, [=] (size_t offset, size_t length) { std::memcpy (destination + offset, source + offset, length); });
}
} // namespace pixelMemory
