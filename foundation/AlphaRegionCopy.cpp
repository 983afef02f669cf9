/*
 * Resamples a rectangle of one alpha image into a rectangle of another. copyAlphaRegion truncates
 * both regions, hands equal sizes to a plain blit, and otherwise clips the destination to its
 * image and chooses how to scale. Area averaging goes through copyAreaAverage, where areaSpan and
 * spanEnd turn a destination pixel into a range of source indices; the other modes take one sample
 * per pixel. Bands write separate destination rows but read the source throughout, so scaling
 * needs two distinct images.
 */
#include "foundation/AlphaRegionCopy.h"

#include "foundation/ParallelBands.h"
#include "foundation/SxImageAlphaByte.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
/** Truncation toward zero that keeps hostile values (not finite, huge) away from int overflow. */
int truncated (float v) noexcept
{
    return std::isfinite (v) ? (int) std::clamp (v, -1.0e9f, 1.0e9f) : 0;
}

void truncateInPlace (PixelRegion& r) noexcept
{
    r.left = (float) truncated (r.left);
    r.top = (float) truncated (r.top);
    r.right = (float) truncated (r.right);
    r.bottom = (float) truncated (r.bottom);
}

/** The source span [first, last) that destination index i covers in area-average mode. */
struct Span
{
    int first = 0;
    // Kept fractional because the pixel it falls in still counts: a limit of 2.5 takes in index 2.
    float limit = 0.0f;
};

// Maps both edges of destination pixel i back to the source. When 10 columns shrink to 4, pixel 0
// covers 0 to 2.5 and pixel 1 covers 2.5 to 5, so they read indices 0 to 2 and 2 to 4; column 2
// counts in full for both.
Span areaSpan (int i, float destinationStart, float destinationExtent, float sourceStart, float sourceExtent,
               int sourceSize) noexcept
{
    const float v0 = ((float) i - destinationStart) * sourceExtent / destinationExtent + sourceStart;
    float v1 = ((float) (i + 1) - destinationStart) * sourceExtent / destinationExtent + sourceStart;
    // With a source extent of zero both edges coincide; one pixel is read then, so a start of 5
    // covers index 5.
    if (! (v1 > v0))
        v1 = v0 + 1.0f;
    v1 = std::min (v1, (float) sourceSize);
    return { truncated (v0), v1 };
}

/** The integers from first while (float) index < limit: the same indices the float-bounded
    loop visits, counted once per span instead of once per pixel.
*/
int spanEnd (const Span& span) noexcept
{
    int end = span.first;
    while ((float) end < span.limit)
        ++end;
    return end;
}

void copyAreaAverage (SxImageAlphaByte& destination, const SxImageAlphaByte& source, const PixelRegion& s,
                      const PixelRegion& d, int x0, int x1, int y0, int y1)
{
    const int sourceWidth = source.getWidth(), sourceHeight = source.getHeight();
    const float spanX = s.right - s.left, spanY = s.bottom - s.top;
    const float extentX = d.right - d.left, extentY = d.bottom - d.top;

    // The column spans depend only on x: worked out once instead of once per row, as the
    // source columns inside the picture and the count of all the span's columns.
    struct Columns
    {
        int inside0, inside1;
        int64_t count;
    };
    std::vector<Columns> columns ((size_t) (x1 - x0 + 1));
    for (int x = x0; x <= x1; ++x)
    {
        const Span span = areaSpan (x, d.left, extentX, s.left, spanX, sourceWidth);
        const int end = spanEnd (span);
        // The sum uses the clamped range while count keeps the indices left of the picture, which
        // therefore weigh in as zeros: a span from -2 to 2 over pixels of 200 sums to 400 per row
        // and averages to 100.
        const int inside0 = std::clamp (span.first, 0, sourceWidth);
        columns[(size_t) (x - x0)] = { inside0, std::max (inside0, std::min (end, sourceWidth)),
                                       (int64_t) std::max (0, end - span.first) };
    }

    forEachBand (y1 - y0 + 1, [&] (int begin, int end)
    {
        // Running sums along x of each source column summed over the row's span: any
        // column range's sum is then one difference (integer sums, so any order is exact).
        std::vector<int64_t> columnSums ((size_t) sourceWidth);
        // One entry longer than the row, with a leading 0, so that columns a to b - 1 sum to
        // prefix[b] - prefix[a]. Column sums 3, 5, 2 give 0, 3, 8, 10, and the last two columns
        // give 10 - 3 = 7.
        std::vector<int64_t> prefix ((size_t) sourceWidth + 1);
        for (int y = y0 + begin; y < y0 + end; ++y)
        {
            const Span rows = areaSpan (y, d.top, extentY, s.top, spanY, sourceHeight);
            // A row with an empty span keeps its old destination bytes, whereas an empty column
            // span writes 0 below.
            if (! ((float) rows.first < rows.limit))
                continue;
            const int rowEnd = spanEnd (rows);
            const int64_t rowCount = rowEnd - rows.first;
            const int row0 = std::clamp (rows.first, 0, sourceHeight), row1 = std::max (row0, std::min (rowEnd, sourceHeight));

            std::fill (columnSums.begin(), columnSums.end(), 0);
            for (int sy = row0; sy < row1; ++sy)
            {
                const uint8_t* in = source.getRowPointer (sy);
                for (int sx = 0; sx < sourceWidth; ++sx)
                    columnSums[(size_t) sx] += in[sx];
            }
            int64_t running = 0;
            for (int sx = 0; sx < sourceWidth; ++sx)
            {
                running += columnSums[(size_t) sx];
                prefix[(size_t) sx + 1] = running;
            }

            uint8_t* out = destination.getRowPointer (y);
            for (int x = x0; x <= x1; ++x)
            {
                const Columns& c = columns[(size_t) (x - x0)];
                const int64_t count = rowCount * c.count;
                const int64_t sum = prefix[(size_t) c.inside1] - prefix[(size_t) c.inside0];
                // The cast drops the fraction: four pixels summing to 511 average 127.75 and store
                // 127.
                out[x] = count == 0 ? (uint8_t) 0 : (uint8_t) (int) ((1.0f / (float) count) * (float) sum);
            }
        }
    });
}
} // namespace

void copyAlphaRegion (SxImageAlphaByte& destination, const SxImageAlphaByte& source, PixelRegion& s,
                      PixelRegion& d, int mode)
{
    // This must precede the size calculation: edges 0.6 and 3.4 become 0 and 3, a width of 3,
    // while their raw difference of 2.8 would truncate to 2.
    truncateInPlace (s);
    truncateInPlace (d);

    const int sw = truncated (s.right - s.left), sh = truncated (s.bottom - s.top);
    const int dw = truncated (d.right - d.left), dh = truncated (d.bottom - d.top);
    if (sw == dw && sh == dh)
    {
        blitAlphaRegion (destination, source, { s.left, s.top, s.left + (float) sw, s.top + (float) sh }, d.left, d.top);
        return;
    }

    // Only the widths decide, so 100 x 100 to 200 x 50 is bilinear although the height shrinks.
    if (mode == 4)
        mode = d.right - d.left > s.right - s.left ? 1 : 3;
    if (mode < 0 || mode > 3 || destination.isEmpty())
        return;

    // The right and bottom edges are inclusive: a region from 0 to 4 writes columns 0 to 4 if the
    // destination is that wide.
    const int x0 = std::max (truncated (d.left), 0), x1 = std::min (truncated (d.right), destination.getWidth() - 1);
    const int y0 = std::max (truncated (d.top), 0), y1 = std::min (truncated (d.bottom), destination.getHeight() - 1);
    if (x0 > x1 || y0 > y1)
        return;

    if (mode == 3)
    {
        copyAreaAverage (destination, source, s, d, x0, x1, y0, y1);
        return;
    }

    const float spanX = s.right - s.left, spanY = s.bottom - s.top;
    // A destination region of zero width can still cover one column, so the divisor is kept at 1
    // or more.
    const float divisorX = (float) std::max (dw, 1), divisorY = (float) std::max (dh, 1);

    forEachBand (y1 - y0 + 1, [&] (int begin, int end)
    {
        for (int y = y0 + begin; y < y0 + end; ++y)
        {
            uint8_t* out = destination.getRowPointer (y);
            for (int x = x0; x <= x1; ++x)
            {
                if (mode == 0)
                {
                    const float fx = spanX * ((float) x - d.left) / divisorX + s.left;
                    const float fy = spanY * ((float) y - d.top) / divisorY + s.top;
                    out[x] = source.getPixel (truncated (fx), truncated (fy));
                }
                else
                {
                    // Multiplying by the reciprocal can round differently from the division used
                    // for mode 0, so exchanging the two forms can change output bytes.
                    const float fx = spanX * ((float) x - d.left) * (1.0f / divisorX) + s.left;
                    const float fy = spanY * ((float) y - d.top) * (1.0f / divisorY) + s.top;
                    out[x] = (uint8_t) sampleAlphaImage (source, mode, fx, fy);
                }
            }
        }
    });
}
