#pragma once

/** The optional region argument of image operations: left, top, right, bottom in pixels, right
    and bottom inclusive, so a whole w x h image is (0, 0, w - 1, h - 1). Operations truncate the
    edges toward zero. They take it as a pointer; nullptr means the whole image.
*/
struct PixelRegion
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    /** The marker that clipRectangle turns into the whole of its bounds. */
    static constexpr PixelRegion unbounded() noexcept { return { 50000.0f, 50000.0f, -50000.0f, -50000.0f }; }

    /** The whole of an image of this size. */
    static constexpr PixelRegion ofImage (int width, int height) noexcept
    {
        return { 0.0f, 0.0f, (float) (width - 1), (float) (height - 1) };
    }

    bool operator== (const PixelRegion& other) const noexcept
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!= (const PixelRegion& other) const noexcept { return ! operator== (other); }
};

/** Clips a region to bounds, in place. The unbounded marker and the all-zero region become
    the bounds; otherwise each edge is limited on its own, so a region wholly outside collapses
    onto the nearest edge row or column of the bounds.
*/
void clipRectangle (PixelRegion& region, const PixelRegion& bounds) noexcept;

/** A region clipped to the image's bounds: the whole image when region is nullptr. */
PixelRegion clippedToImage (const PixelRegion* region, int width, int height) noexcept;
