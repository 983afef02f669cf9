#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

/** Pixel arrays of the image containers and of the operations' large working buffers: one
    place that allocates them, so that large ones are backed by huge pages where the system
    offers them (see platform::adviseLargeBuffer).

    Large arrays are cleared and copied in bands on the shared band pool: the first write to a
    fresh array is where its pages are faulted in, and one thread faulting in a full-size
    picture leaves the other cores waiting.
*/
namespace pixelMemory
{
/** numBytes bytes, all zero. */
std::unique_ptr<uint8_t[]> allocateZeroed (size_t numBytes);

/** numBytes bytes the caller overwrites completely before reading them. */
std::unique_ptr<uint8_t[]> allocateUninitialised (size_t numBytes);

/** memset (data, 0, numBytes), large arrays in bands. */
void zero (uint8_t* data, size_t numBytes) noexcept;

/** memcpy (destination, source, numBytes) for arrays that do not overlap, large ones in bands. */
void copy (uint8_t* destination, const uint8_t* source, size_t numBytes) noexcept;
} // namespace pixelMemory
