#pragma once

#include <cstdint>

/** The eight EXIF orientations: how the stored pixels are turned and mirrored to be shown. */
namespace exifOrientation
{
/** Whether the shown picture's width is the stored height (orientations 5 to 8). */
bool swapsSides (int orientation) noexcept;

/** Writes the stored pixels (4 bytes each, width x height) into destination as they are shown
    under the orientation; destination is height x width when the orientation swaps the sides.
    An orientation outside 1 to 8 is taken as 1, the way viewers treat it.
*/
void applyToPixels (const uint8_t* source, int width, int height, int orientation, uint8_t* destination);
} // namespace exifOrientation
