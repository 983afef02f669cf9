/*
 * Reduces an orientation to a starting byte and two signed byte steps through the stored picture,
 * then copies pixels in shown order. Bands of shown rows can run in parallel because a row
 * computes its own start and writes only its own bytes.
 */
#include "foundation/Orientation.h"

#include "foundation/ParallelBands.h"

#include <cstring>

namespace exifOrientation
{
bool swapsSides (int orientation) noexcept
{
    return orientation >= 5 && orientation <= 8;
}

void applyToPixels (const uint8_t* source, int width, int height, int orientation, uint8_t* destination)
{
    if (orientation < 1 || orientation > 8)
        orientation = 1;
    const bool swapped = swapsSides (orientation);
    const int shownWidth = swapped ? height : width, shownHeight = swapped ? width : height;

    // The stored pixel of each shown one: (sx, sy) = origin + x * stepX + y * stepY.
    const bool mirrorX = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
    const bool mirrorY = orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
    const int64_t pixelStep = 4, rowStep = (int64_t) width * 4;
    // Along a shown row the stored picture is walked along its rows or, swapped, its columns.
    const int64_t alongRow = swapped ? (mirrorY ? -rowStep : rowStep) : (mirrorX ? -pixelStep : pixelStep);
    const int64_t alongColumn = swapped ? (mirrorX ? -pixelStep : pixelStep) : (mirrorY ? -rowStep : rowStep);
    // Example: orientation 6 on a 3 x 2 picture gives origin 12, alongRow -12 and alongColumn 4,
    // so the first shown row is the stored left column read from the bottom up.
    const int64_t origin = (mirrorX ? (int64_t) (width - 1) * pixelStep : 0) + (mirrorY ? (int64_t) (height - 1) * rowStep : 0);

    forEachBand (shownHeight, [&] (int begin, int end)
    {
        for (int y = begin; y < end; ++y)
        {
            const uint8_t* from = source + origin + (int64_t) y * alongColumn;
            uint8_t* to = destination + (int64_t) y * shownWidth * 4;
            // A step of 4 means contiguous pixels: orientations 1 and 4, and also 5 and 8 when the
            // stored width is 1.
            if (alongRow == 4)
            {
                std::memcpy (to, from, (size_t) shownWidth * 4);
                continue;
            }
            for (int x = 0; x < shownWidth; ++x, from += alongRow, to += 4)
                std::memcpy (to, from, 4);
        }
    });
}
} // namespace exifOrientation
