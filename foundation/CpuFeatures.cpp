/*
 * Answers whether AVX2 may be used from a processor check made once and a process-wide override
 * flag.
 */
#include "foundation/CpuFeatures.h"

#include <atomic>

namespace
{
bool processorHasAvx2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}

std::atomic<bool> plainPathsForced { false };
} // namespace

bool useAvx2Paths() noexcept
{
    static const bool hasAvx2 = processorHasAvx2();
    return hasAvx2 && ! plainPathsForced.load (std::memory_order_relaxed);
}

// Keeps the flag's old value, so an inner scope ending leaves an outer one in force.
ScopedPlainVectorPaths::ScopedPlainVectorPaths() noexcept
    : previous (plainPathsForced.exchange (true))
{
}

ScopedPlainVectorPaths::~ScopedPlainVectorPaths()
{
    plainPathsForced.store (previous);
}
