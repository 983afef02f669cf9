/*
 * Turns an optional or marker region into concrete edges: the pointer form builds the image's
 * bounds and hands a copy of the region to the in-place form.
 */
#include "foundation/PixelRegion.h"

#include <algorithm>

void clipRectangle (PixelRegion& region, const PixelRegion& bounds) noexcept
{
    const bool allZero = region.left == 0.0f && region.top == 0.0f && region.right == 0.0f && region.bottom == 0.0f;
    if (allZero || region == PixelRegion::unbounded())
    {
        region = bounds;
        return;
    }

    // Both bounds hold each edge, so 120 to 150 against 0 to 99 becomes 99 to 99, one column.
    region.left = std::min (std::max (region.left, bounds.left), bounds.right);
    region.right = std::max (std::min (region.right, bounds.right), bounds.left);
    region.top = std::min (std::max (region.top, bounds.top), bounds.bottom);
    region.bottom = std::max (std::min (region.bottom, bounds.bottom), bounds.top);
}

PixelRegion clippedToImage (const PixelRegion* region, int width, int height) noexcept
{
    const auto bounds = PixelRegion::ofImage (width, height);
    if (region == nullptr)
        return bounds;

    auto clipped = *region;
    clipRectangle (clipped, bounds);
    return clipped;
}
