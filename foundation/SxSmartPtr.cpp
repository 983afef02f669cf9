/*
 * Counts references atomically; release deletes when the count before it was 1.
 */
#include "foundation/SxSmartPtr.h"

void SxSmartPtr::retain() noexcept
{
    referenceCount.fetch_add (1);
}

void SxSmartPtr::release() noexcept
{
    if (referenceCount.fetch_sub (1) == 1)
        delete this;
}
