/*
 * Turns float coordinates into integers and index ranges, testing the limits before each cast so
 * that it cannot overflow.
 */
#include "foundation/RegionPixels.h"

int saturatedTrunc (float value) noexcept
{
    constexpr float limit = 268435456.0f;
    // Negated so that NaN, which fails the comparison, leaves here too.
    if (! (value > -limit))
        return -(int) limit;
    if (value > limit)
        return (int) limit;
    return (int) value;
}

namespace
{
/** [first, end) of the indices i >= trunc(from) with i <= to, limited to [0, size). */
void walkRange (float from, float to, int size, int& first, int& end) noexcept
{
    // With size 10, from 2.7 and to 5.0 give [2, 6): to is inclusive, hence the + 1.
    first = from > 0.0f ? (from < (float) size ? (int) from : size) : 0;
    end = to >= 0.0f ? (to < (float) size ? (int) to + 1 : size) : 0;
    if (end < first)
        end = first;
}
} // namespace

PixelSpan pixelsWithin (const PixelRegion& region, int width, int height) noexcept
{
    PixelSpan span;
    walkRange (region.left, region.right, width > 0 ? width : 0, span.left, span.right);
    walkRange (region.top, region.bottom, height > 0 ? height : 0, span.top, span.bottom);
    return span;
}
