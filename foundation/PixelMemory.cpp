#include "foundation/PixelMemory.h"

#include "platform/MemoryAdvice.h"

#include <cstring>

namespace pixelMemory
{
std::unique_ptr<uint8_t[]> allocateUninitialised (size_t numBytes)
{
    std::unique_ptr<uint8_t[]> data (new uint8_t[numBytes]);
    platform::adviseLargeBuffer (data.get(), numBytes);
    return data;
}

std::unique_ptr<uint8_t[]> allocateZeroed (size_t numBytes)
{
    auto data = allocateUninitialised (numBytes);
    std::memset (data.get(), 0, numBytes);
    return data;
}
} // namespace pixelMemory
