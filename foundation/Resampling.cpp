/*
 * Copies, scales, crops and samples images of four bytes per pixel, with places given as float
 * regions. The public methods wrap their images in raw pixel views. A scale whose source and
 * destination spans match becomes a plain copy; otherwise the mode picks nearest, bilinear or area
 * average. Each scaler works out its column mapping once, and the row bands then share it
 * read-only. resize and cropToRegion fill a fresh cleared buffer from the old pixels and adopt it
 * last, so the old pixels stay readable until then.
 */
#include "foundation/Resampling.h"

#include "foundation/RegionPixels.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/PixelMemory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
/** Raw pixels of one image: the scaling code also writes into buffers that are not yet an
    image (resize, cropToRegion), so it works on these instead of on SxImageRgbaBytes. */
struct Pixels
{
    // Not owned: the image or buffer behind the view has to outlive it.
    uint8_t* data = nullptr;
    int width = 0;
    int height = 0;

    // The casts come before the products, so a large image cannot overflow int here.
    uint8_t* row (int y) const noexcept { return data + (size_t) y * (size_t) width * 4; }
    bool isEmpty() const noexcept { return data == nullptr || width <= 0 || height <= 0; }
};

Pixels pixelsOf (const SxImageRgbaBytes& image) noexcept
{
    // The const is cast away so that one view type serves both roles; the functions below write
    // only through the destination view.
    return { const_cast<uint8_t*> (image.getPixels()), image.getWidth(), image.getHeight() };
}

/** One axis of a bilinear tap: the two indices and the weight of the second. */
struct BilinearTap
{
    int first = 0;
    int second = 0;
    float weight = 0.0f;
};

// Positions are held to [0, size - 1], so a tap beyond an edge repeats the edge pixel. With size
// 4, position 2.25 gives indices 2 and 3 with weight 0.25, and position 7 gives 3 and 3 with
// weight 0. The size must be at least 1, or the index would be negative.
BilinearTap bilinearTap (float position, int size) noexcept
{
    const float last = (float) (size - 1);
    position = position > 0.0f ? position : 0.0f; // NaN becomes 0 as well
    position = position < last ? position : last;
    const int first = (int) position;
    return { first, first < size - 1 ? first + 1 : first, position - (float) first };
}

inline void bilinearPixel (uint8_t* out, const uint8_t* topRow, const uint8_t* bottomRow,
                           const BilinearTap& column, float rowWeight) noexcept
{
    const uint8_t* p00 = topRow + (size_t) column.first * 4;
    const uint8_t* p10 = topRow + (size_t) column.second * 4;
    const uint8_t* p01 = bottomRow + (size_t) column.first * 4;
    const uint8_t* p11 = bottomRow + (size_t) column.second * 4;
    const float fx = column.weight, gx = 1.0f - fx;
    const float fy = rowWeight, gy = 1.0f - fy;
    for (int c = 0; c < 4; ++c)
    {
        // Both blending steps truncate instead of rounding: 10 and 13 at weight 0.5 make 11.5,
        // stored as 11.
        const int top = clampToByte ((int) ((float) p10[c] * fx + (float) p00[c] * gx));
        const int bottom = clampToByte ((int) ((float) p11[c] * fx + (float) p01[c] * gx));
        out[c] = (uint8_t) clampToByte ((int) (fy * (float) bottom + gy * (float) top));
    }
}

/** The source pixels that go to the destination under the one-to-one copy. */
struct CopyPlan
{
    // Destination coordinate minus source coordinate, so subtracting it from a destination pixel
    // leads back to the source.
    int offsetX = 0;
    int offsetY = 0;
    PixelSpan destination;
};

CopyPlan planCopy (const Pixels& destination, const Pixels& source, const PixelRegion& region,
                   float positionX, float positionY) noexcept
{
    CopyPlan plan;
    const int px = saturatedTrunc (positionX), py = saturatedTrunc (positionY);
    plan.offsetX = saturatedTrunc ((float) px - region.left);
    plan.offsetY = saturatedTrunc ((float) py - region.top);
    auto& span = plan.destination;
    // An edge obeys three limits: the requested place, the destination, and where the source's own
    // first or last pixel lands. Take region columns 10 to 19 of a source 15 wide, placed at 4 in
    // a destination 100 wide: the offset is -6, left is max(4, 0, -6) = 4 and right is 1 + min(13,
    // 99, 8) = 9. Destination columns 4 to 8 then read source columns 10 to 14.
    span.left = std::max ({ px, 0, plan.offsetX });
    span.top = std::max ({ py, 0, plan.offsetY });
    span.right = 1 + std::min ({ saturatedTrunc ((float) plan.offsetX + region.right), destination.width - 1,
                                 plan.offsetX + source.width - 1 });
    span.bottom = 1 + std::min ({ saturatedTrunc ((float) plan.offsetY + region.bottom), destination.height - 1,
                                  plan.offsetY + source.height - 1 });
    return plan;
}

void copyRegion (const Pixels& destination, const Pixels& source, const PixelRegion& region,
                 float positionX, float positionY) noexcept
{
    if (destination.isEmpty() || source.isEmpty())
        return;

    const auto plan = planCopy (destination, source, region, positionX, positionY);
    const auto& span = plan.destination;
    if (span.isEmpty())
        return;

    const size_t rowBytes = (size_t) span.width() * 4;
    // memmove, because a sideways shift within one image makes a row overlap itself.
    const auto copyRow = [&] (int y) {
        std::memmove (destination.row (y) + (size_t) span.left * 4,
                      source.row (y - plan.offsetY) + (size_t) (span.left - plan.offsetX) * 4, rowBytes);
    };

    // This case stays on one thread, since parallel bands could overwrite rows that others have
    // yet to read. With offsetY 3, row 8 reads row 5 and row 5 reads row 2, so going upwards uses
    // row 5 before replacing it.
    if (destination.data == source.data)
    {
        // Within one image, rows are copied in the order that reads each row before it is overwritten.
        if (plan.offsetY > 0)
            for (int y = span.bottom - 1; y >= span.top; --y)
                copyRow (y);
        else
            for (int y = span.top; y < span.bottom; ++y)
                copyRow (y);
        return;
    }

    forEachRowOf (span, copyRow);
}

/** One destination column or row of the area average: the box's source indices from first
    (inclusive) while below end, how many there are, and those inside the source. */
struct AreaBox
{
    // Includes indices below 0, which add nothing to the sum and so weigh as transparent black;
    // indices past the far edge are not counted.
    int64_t count = 0;
    int insideBegin = 0;
    int insideEnd = 0;
};

AreaBox areaBox (int index, float origin, float scale, float sourceOrigin, int sourceSize) noexcept
{
    // With scale 2.5 and both origins 0, index 2 spans 5 to 7.5 and takes pixels 5, 6 and 7, while
    // index 3 spans 7.5 to 10 and takes 7, 8 and 9. A pixel on a boundary counts in full on both
    // sides.
    const float a = ((float) index - origin) * scale + sourceOrigin;
    const float b = ((float) (index + 1) - origin) * scale + sourceOrigin;
    // A scale of zero or less gives no span from a to b, so the box covers one pixel's length
    // instead.
    float end = a < b ? b : a + 1.0f;
    end = end < (float) sourceSize ? end : (float) sourceSize;

    AreaBox box;
    const int first = saturatedTrunc (a);
    const int endIndex = saturatedTrunc (std::ceil (end)); // indices i with i < end
    box.count = std::max<int64_t> (0, (int64_t) endIndex - first);
    box.insideBegin = std::max (first, 0);
    box.insideEnd = std::max (box.insideBegin, std::min (endIndex, sourceSize));
    return box;
}

void scaleNearest (const Pixels& destination, const Pixels& source, const PixelSpan& span,
                   const PixelRegion& s, const PixelRegion& d, float kx, float ky)
{
    std::vector<int> sourceColumn ((size_t) span.width());
    for (int x = span.left; x < span.right; ++x)
    {
        const int sx = saturatedTrunc (((float) x - d.left) * kx + s.left);
        // The mapping is the same for all rows, so it is computed once; -1 marks a column outside
        // the source, which is written as transparent black. With kx 2.5 and both regions starting
        // at 0, columns 0 to 3 read 0, 2, 5 and 7.
        sourceColumn[(size_t) (x - span.left)] = sx >= 0 && sx < source.width ? sx : -1;
    }

    forEachRowOf (span, [&] (int y) {
        uint8_t* out = destination.row (y) + (size_t) span.left * 4;
        const int sy = saturatedTrunc (((float) y - d.top) * ky + s.top);
        if (sy < 0 || sy >= source.height)
        {
            std::memset (out, 0, (size_t) span.width() * 4);
            return;
        }
        const uint8_t* in = source.row (sy);
        const int* columns = sourceColumn.data();
        for (int i = 0, end = span.width(); i < end; ++i, out += 4)
        {
            const int sx = columns[i];
            if (sx < 0)
                std::memset (out, 0, 4);
            else
                std::memcpy (out, in + (size_t) sx * 4, 4);
        }
    });
}

void scaleBilinear (const Pixels& destination, const Pixels& source, const PixelSpan& span,
                    const PixelRegion& s, const PixelRegion& d, float kx, float ky)
{
    std::vector<BilinearTap> columns ((size_t) span.width());
    // Pixel corners are aligned, not centres: doubling a width of 4 samples at 0, 0.5, 1 and so on
    // to 3.5, which is held at 3. Unlike the nearest scaler, places outside the source repeat its
    // edge.
    for (int x = span.left; x < span.right; ++x)
        columns[(size_t) (x - span.left)] = bilinearTap (((float) x - d.left) * kx + s.left, source.width);

    forEachRowOf (span, [&] (int y) {
        const auto row = bilinearTap (((float) y - d.top) * ky + s.top, source.height);
        const uint8_t* topRow = source.row (row.first);
        const uint8_t* bottomRow = source.row (row.second);
        uint8_t* out = destination.row (y) + (size_t) span.left * 4;
        const BilinearTap* taps = columns.data();
        const float rowWeight = row.weight;
        for (int i = 0, end = span.width(); i < end; ++i, out += 4)
            bilinearPixel (out, topRow, bottomRow, taps[i], rowWeight);
    });
}

// Works in two steps: the source rows of a destination row's box are added up per column, then
// each destination pixel adds the column sums within its own box. Horizontally overlapping boxes
// thus reuse the vertical sums instead of reading the source rows again.
void scaleAreaAverage (const Pixels& destination, const Pixels& source, const PixelSpan& span,
                       const PixelRegion& s, const PixelRegion& d, float kx, float ky)
{
    std::vector<AreaBox> columns ((size_t) span.width());
    // Starts inverted so that the first box inside the source sets both ends; if none is inside,
    // sumWidth becomes 0.
    int sumBegin = source.width, sumEnd = 0;
    for (int x = span.left; x < span.right; ++x)
    {
        const auto box = areaBox (x, d.left, kx, s.left, source.width);
        columns[(size_t) (x - span.left)] = box;
        if (box.insideEnd > box.insideBegin)
        {
            sumBegin = std::min (sumBegin, box.insideBegin);
            sumEnd = std::max (sumEnd, box.insideEnd);
        }
    }
    const int sumWidth = std::max (0, sumEnd - sumBegin);

    // The sums are scratch space rewritten for each row, so every band needs its own.
    forEachBand (span.height(), [&] (int begin, int end) {
        // Column sums of the row box's source rows; a row's bytes never overflow 32 bits.
        std::vector<uint32_t> columnSums ((size_t) sumWidth * 4);
        for (int y = span.top + begin; y < span.top + end; ++y)
        {
            const auto rows = areaBox (y, d.top, ky, s.top, source.height);
            std::fill (columnSums.begin(), columnSums.end(), 0u);
            for (int r = rows.insideBegin; r < rows.insideEnd; ++r)
            {
                const uint8_t* in = source.row (r) + (size_t) sumBegin * 4;
                uint32_t* sums = columnSums.data();
                for (int i = 0, end = sumWidth * 4; i < end; ++i)
                    sums[i] += in[i];
            }

            uint8_t* out = destination.row (y) + (size_t) span.left * 4;
            for (int i = 0, end = span.width(); i < end; ++i, out += 4)
            {
                const auto box = columns[(size_t) i];
                // An axis can count up to 2^29 indices, so the product needs 64 bits.
                const int64_t count = box.count * rows.count;
                if (count <= 0)
                {
                    std::memset (out, 0, 4);
                    continue;
                }
                uint64_t sum[4] = { 0, 0, 0, 0 };
                for (int c = box.insideBegin; c < box.insideEnd; ++c)
                    for (int k = 0; k < 4; ++k)
                        sum[k] += columnSums[(size_t) (c - sumBegin) * 4 + (size_t) k];
                // The divisor is the whole box and the result is truncated: four pixels summing to
                // 1019 give 254.75, stored as 254.
                const float reciprocal = 1.0f / (float) count;
                for (int k = 0; k < 4; ++k)
                    out[k] = (uint8_t) (int) ((float) sum[k] * reciprocal);
            }
        }
    });
}

void scaleRegion (const Pixels& destination, const Pixels& source, const PixelRegion& s, const PixelRegion& d, int mode)
{
    const int sourceWidthStep = saturatedTrunc (s.right - s.left);
    const int sourceHeightStep = saturatedTrunc (s.bottom - s.top);
    // Equal spans mean a scale of one, so the pixels are copied exactly and the mode is not looked
    // at, not even an unknown one.
    if (sourceWidthStep == saturatedTrunc (d.right - d.left) && sourceHeightStep == saturatedTrunc (d.bottom - d.top))
    {
        const PixelRegion sameSize { s.left, s.top, s.left + (float) sourceWidthStep, s.top + (float) sourceHeightStep };
        copyRegion (destination, source, sameSize, d.left, d.top);
        return;
    }
    if (destination.isEmpty())
        return;

    PixelSpan span;
    span.left = std::max (saturatedTrunc (d.left), 0);
    span.top = std::max (saturatedTrunc (d.top), 0);
    span.right = std::min (saturatedTrunc (d.right), destination.width - 1) + 1;
    span.bottom = std::min (saturatedTrunc (d.bottom), destination.height - 1) + 1;

    // Right and bottom are inclusive, so 0 to 99 is 100 pixels. The scale factors come from these
    // counts: 100 onto 50 gives 2, where the bare spans 99 and 49 would give about 2.02.
    const int sourceWidth = saturatedTrunc (s.right - s.left + 1.0f);
    const int sourceHeight = saturatedTrunc (s.bottom - s.top + 1.0f);
    const int destinationWidth = saturatedTrunc (d.right - d.left + 1.0f);
    const int destinationHeight = saturatedTrunc (d.bottom - d.top + 1.0f);
    // A destination region less than a pixel across has no scale factor.
    if (span.isEmpty() || destinationWidth <= 0 || destinationHeight <= 0)
        return;

    // Mode 4 decides by width alone: 100 x 100 onto 50 x 200 is averaged on both axes, although
    // the height grows.
    const bool areaAverage = mode == 3 || (mode == 4 && destinationWidth <= sourceWidth);
    const bool bilinear = mode == 1 || mode == 2 || mode == 5 || (mode == 4 && ! areaAverage);
    // Other modes leave the destination as it was.
    if (mode != 0 && ! areaAverage && ! bilinear)
        return;

    if (source.isEmpty())
    {
        // Every source pixel counts as transparent black.
        forEachRowOf (span, [&] (int y) { std::memset (destination.row (y) + (size_t) span.left * 4, 0, (size_t) span.width() * 4); });
        return;
    }

    // Scaling an image into itself reads from a snapshot of its pixels.
    std::unique_ptr<uint8_t[]> snapshot;
    Pixels from = source;
    if (source.data == destination.data)
    {
        const size_t bytes = (size_t) source.width * (size_t) source.height * 4;
        // Left uninitialised because the copy below fills all of it.
        snapshot = pixelMemory::allocateUninitialised (bytes);
        std::memcpy (snapshot.get(), source.data, bytes);
        from.data = snapshot.get();
    }

    const float kx = (float) sourceWidth / (float) destinationWidth;
    const float ky = (float) sourceHeight / (float) destinationHeight;
    if (mode == 0)
        scaleNearest (destination, from, span, s, d, kx, ky);
    else if (areaAverage)
        scaleAreaAverage (destination, from, span, s, d, kx, ky);
    else
        scaleBilinear (destination, from, span, s, d, kx, ky);
}

std::unique_ptr<uint8_t[]> clearedPixels (int width, int height)
{
    const auto bytes = SxImageRgbaBytes::byteCountFor (width, height);
    // A null result makes the pixel view empty, which stops the scaling code before it writes. The
    // clearing matters because a scale need not reach all pixels.
    return bytes > 0 ? pixelMemory::allocateZeroed (bytes) : nullptr;
}
} // namespace

PackedArgb sample (const SxImageRgbaBytes& source, float x, float y) noexcept
{
    if (source.isEmpty())
        return 0;

    const auto pixels = pixelsOf (source);
    const auto column = bilinearTap (x, pixels.width);
    const auto row = bilinearTap (y, pixels.height);
    uint8_t out[4];
    bilinearPixel (out, pixels.row (row.first), pixels.row (row.second), column, row.weight);
    // The blend treats the four bytes alike; only here does their order in memory matter.
    return argb::pack (out[argb::alphaByte], out[argb::redByte], out[argb::greenByte], out[argb::blueByte]);
}

void SxImageRgbaBytes::copyRegionFrom (const SxImageRgbaBytes& source, const PixelRegion& sourceRegion,
                                       float destinationX, float destinationY) noexcept
{
    copyRegion (pixelsOf (*this), pixelsOf (source), sourceRegion, destinationX, destinationY);
}

void SxImageRgbaBytes::scaleRegionFrom (const SxImageRgbaBytes& source, const PixelRegion& sourceRegion,
                                        const PixelRegion& destinationRegion, int mode) noexcept
{
    scaleRegion (pixelsOf (*this), pixelsOf (source), sourceRegion, destinationRegion, mode);
}

void SxImageRgbaBytes::resize (int newWidth, int newHeight, int mode)
{
    newWidth = std::max (newWidth, 0);
    newHeight = std::max (newHeight, 0);
    auto resized = clearedPixels (newWidth, newHeight);
    // Mode 50 skips the scaling, which leaves the new picture entirely transparent black.
    if (mode != 50)
    {
        // Mode 4 is settled here with a strict comparison: at an unchanged width but a new height
        // it is bilinear, where scaleRegion's own test would choose the average.
        const int scaleMode = mode == 4 ? (newWidth < width ? 3 : 1) : mode;
        scaleRegion ({ resized.get(), newWidth, newHeight }, pixelsOf (*this), PixelRegion::ofImage (width, height),
                     PixelRegion::ofImage (newWidth, newHeight), scaleMode);
    }
    // Must come last: until here width, height and the pixels still describe the old picture that
    // the scale reads.
    adoptPixels (std::move (resized), newWidth, newHeight);
}

void SxImageRgbaBytes::cropToRegion (const PixelRegion& region, int mode)
{
    const int regionWidth = std::max (saturatedTrunc (region.right - region.left + 1.0f), 0);
    const int regionHeight = std::max (saturatedTrunc (region.bottom - region.top + 1.0f), 0);

    auto covering = PixelRegion::ofImage (width, height);
    // An empty image has no aspect ratio. covering then equals the source region, the copy path
    // finds nothing to read, and the result stays cleared.
    if (width != 0 && height != 0)
    {
        const double aspect = (double) width / (double) height;
        // t is the height the image takes at the region's width; if that falls short, the height
        // is matched and the width grows instead. For a 200 x 100 image and region (0, 0, 49, 49),
        // t is 25, so the image covers 100 x 50 from left -25 to right 74. The buffer keeps
        // columns 0 to 49 of that, the middle half of the picture.
        const double t = regionWidth / aspect;
        const double coveredHeight = std::max ((double) regionHeight, t);
        const double coveredWidth = t < regionHeight ? aspect * regionHeight : (double) regionWidth;
        const double left = region.left - (coveredWidth - regionWidth) / 2.0;
        const double top = region.top - (coveredHeight - regionHeight) / 2.0;
        covering = { (float) left, (float) top, (float) (left + coveredWidth - 1.0), (float) (top + coveredHeight - 1.0) };
    }

    auto cropped = clearedPixels (regionWidth, regionHeight);
    scaleRegion ({ cropped.get(), regionWidth, regionHeight }, pixelsOf (*this), PixelRegion::ofImage (width, height),
                 covering, mode);
    adoptPixels (std::move (cropped), regionWidth, regionHeight);
}
