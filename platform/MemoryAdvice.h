#pragma once

#include <cstddef>

namespace platform
{
/** Tells the system that a large buffer is about to be filled as a whole, so that it backs it
    with huge pages where it can. A full-resolution photo takes about a hundred megabytes per
    picture, and faulting that in page by page costs far more than the pixel work itself.
    Only a hint: nothing changes for buffers below a few megabytes or where it is not offered.
*/
void adviseLargeBuffer (void* data, size_t numBytes) noexcept;
} // namespace platform
