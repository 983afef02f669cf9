#include "platform/MemoryAdvice.h"

#include <cstdint>

#include <sys/mman.h>

namespace platform
{
void adviseLargeBuffer (void* data, size_t numBytes) noexcept
{
    constexpr uintptr_t hugePage = (uintptr_t) 2 << 20;
    if (data == nullptr || numBytes < 2 * hugePage)
        return;

    // Only whole huge pages inside the buffer can be backed by one.
    const auto begin = ((uintptr_t) data + hugePage - 1) & ~(hugePage - 1);
    const auto end = ((uintptr_t) data + numBytes) & ~(hugePage - 1);
    if (end > begin)
        madvise ((void*) begin, end - begin, MADV_HUGEPAGE);
}
} // namespace platform
