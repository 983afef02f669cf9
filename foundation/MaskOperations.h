#pragma once

#include "foundation/SxImageAlphaByte.h"

#include <cstddef>
#include <cstdint>

/** The per-row steps of the mask operations. Each byte depends only on its own inputs, so a
    band's rows can run several steps in one pass.
*/
namespace maskRow
{
/** lit becomes lit + other (255 - lit) / 255: lit by either mask. */
inline void unite (uint8_t* lit, const uint8_t* other, int count) noexcept
{
    for (int x = 0; x < count; ++x)
        lit[x] = (uint8_t) (lit[x] + other[x] * (255 - lit[x]) / 255);
}

inline void invert (uint8_t* mask, int count) noexcept
{
    for (int x = 0; x < count; ++x)
        mask[x] = (uint8_t) (255 - mask[x]);
}
} // namespace maskRow

/** Unites other into lit (maskRow::unite) over the overlap of the two masks. */
void uniteMasks (SxImageAlphaByte& lit, const SxImageAlphaByte& other);

/** Every byte m becomes 255 - m. */
void invertMask (SxImageAlphaByte& mask);
