#pragma once

#include "foundation/ParallelBands.h"
#include "foundation/PixelRegion.h"

/** The whole pixels an operation visits, as half-open column and row ranges. */
struct PixelSpan
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const noexcept { return right > left ? right - left : 0; }
    int height() const noexcept { return bottom > top ? bottom - top : 0; }
    bool isEmpty() const noexcept { return width() == 0 || height() == 0; }
};

/** A float coordinate truncated toward zero, kept within +-2^28 (NaN gives the lower limit) so
    that a hostile region can never overflow the integer arithmetic that follows; every real
    image coordinate lies far inside that range.
*/
int saturatedTrunc (float value) noexcept;

/** The pixels of a walk that runs columns from trunc(left) while x <= right and rows from
    trunc(top) while y <= bottom, limited to [0, width) x [0, height). Operations whose region
    is not clipped first use it to stay inside every image they touch.
*/
PixelSpan pixelsWithin (const PixelRegion& region, int width, int height) noexcept;

/** Runs rowWork (y) for every row of the span, the rows split into bands on the shared pool. */
template <typename RowWork>
void forEachRowOf (const PixelSpan& span, RowWork&& rowWork)
{
    if (span.isEmpty())
        return;
    forEachBand (span.height(), [&] (int begin, int end) {
        for (int y = span.top + begin; y < span.top + end; ++y)
            rowWork (y);
    });
}

/** v limited to the byte range. */
inline int clampToByte (int v) noexcept
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}
