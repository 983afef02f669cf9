#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

/** Pixel arrays of the image containers and of the operations' large working buffers: one
    place that allocates them, so that large ones are backed by huge pages where the system
    offers them (see platform::adviseLargeBuffer).
*/
namespace pixelMemory
{
/** numBytes bytes, all zero. */
std::unique_ptr<uint8_t[]> allocateZeroed (size_t numBytes);

/** numBytes bytes the caller overwrites completely before reading them. */
std::unique_ptr<uint8_t[]> allocateUninitialised (size_t numBytes);
} // namespace pixelMemory
