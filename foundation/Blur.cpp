#include "foundation/Blur.h"

#include "foundation/Compositing.h"
#include "foundation/ParallelBands.h"
#include "foundation/PreparedOperation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
/** A byte plane to blur: rows of width x channels bytes, stride in bytes. */
struct Plane
{
    const uint8_t* pixels;
    size_t stride;

    const uint8_t* row (int y) const noexcept { return pixels + (size_t) y * stride; }
};

struct OutputPlane
{
    uint8_t* pixels;
    size_t stride;

    uint8_t* row (int y) const noexcept { return pixels + (size_t) y * stride; }
};

/** The window half-width of a radius. Windows wider than the area read nothing more, so the
    value is capped at the area's larger side, which also keeps huge radii from overflowing.
*/
int windowHalfWidth (float radius, int width, int height) noexcept
{
    const float rounded = radius + 0.5f;
    const int cap = std::max (width, height);
    return rounded >= (float) cap ? cap : (int) rounded;
}

/** Slides one row of column sums: adds the row entering the window and removes the one
    leaving it. Column sums are exact integers in single precision, so the order is free.
*/
void addRow (float* sums, const uint8_t* row, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        sums[i] += (float) row[i];
}

void subtractRow (float* sums, const uint8_t* row, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        sums[i] -= (float) row[i];
}

void addAndSubtractRow (float* sums, const uint8_t* entering, const uint8_t* leaving, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        sums[i] += (float) ((int) entering[i] - (int) leaving[i]);
}

/** Column sums of row y: rows max(0, y - n) .. min(H - 1, y + n) of every column. */
void startColumnSums (float* sums, const Plane& source, int rowBytes, int height, int n, int y) noexcept
{
    std::fill (sums, sums + rowBytes, 0.0f);
    const int last = std::min (height - 1, y + n);
    for (int r = std::max (0, y - n); r <= last; ++r)
        addRow (sums, source.row (r), rowBytes);
}

/** Moves column sums from row y - 1 to row y. */
void advanceColumnSums (float* sums, const Plane& source, int rowBytes, int height, int n, int y) noexcept
{
    const bool entering = y + n < height;
    const bool leaving = y - n - 1 >= 0;
    if (entering && leaving)
        addAndSubtractRow (sums, source.row (y + n), source.row (y - n - 1), rowBytes);
    else if (entering)
        addRow (sums, source.row (y + n), rowBytes);
    else if (leaving)
        subtractRow (sums, source.row (y - n - 1), rowBytes);
}

float rowsInWindow (int y, int n, int height) noexcept
{
    return (float) (std::min (height - 1, y + n) - std::max (0, y - n) + 1);
}

/** The running sums along one row, four independent lanes at a time, in exactly the order of
    the running-sum blur: for each k, column k enters, then column k - 2n - 1 leaves, then the
    pixel k - n is written. Lanes are the four channels of a colour row (Interleaved) or four
    rows of a single-channel image. With windows wider than 127 the sums are no longer exact,
    so this order is part of the result.
*/
template <bool Interleaved>
void runAlongRow (const float* columnSums, const float* rowCounts, int width, int n,
                  uint8_t* const* lanes, int firstX, int lastX) noexcept
{
    // The four lanes as one vector: element-wise, the same single-precision steps.
    using Floats = float __attribute__ ((vector_size (16)));
    using Ints = int32_t __attribute__ ((vector_size (16)));
    const auto load = [columnSums] (int k) {
        Floats values;
        std::memcpy (&values, columnSums + k * 4, sizeof values);
        return values;
    };
    const Floats rows = { rowCounts[0], rowCounts[1], rowCounts[2], rowCounts[3] };
    const Ints zero = {}, full = zero + 255;
    Floats sum = {}, count = {};
    const int span = 2 * n + 1;
    const int end = lastX + n + 1;
    for (int k = 0; k < end; ++k)
    {
        if (k < width)
        {
            sum += load (k);
            count += rows;
        }
        if (k >= span)
        {
            sum -= load (k - span);
            count -= rows;
        }
        const int x = k - n;
        if (x >= firstX)
        {
            Ints value = __builtin_convertvector (sum / count, Ints);
            value = value < zero ? zero : value;
            value = value > full ? full : value;
            if (Interleaved)
                for (int l = 0; l < 4; ++l)
                    lanes[0][x * 4 + l] = (uint8_t) value[l];
            else
                for (int l = 0; l < 4; ++l)
                    lanes[l][x] = (uint8_t) value[l];
        }
    }
}

/** Rows firstY .. lastY of a four-channel box blur, columns firstX .. lastX. */
void blurColourRows (const Plane& source, const OutputPlane& destination, int width, int height, int n,
                     int firstX, int lastX, int firstY, int lastY)
{
    const int rowBytes = width * 4;
    std::vector<float> sums ((size_t) rowBytes);
    startColumnSums (sums.data(), source, rowBytes, height, n, firstY);
    for (int y = firstY; y <= lastY; ++y)
    {
        if (y > firstY)
            advanceColumnSums (sums.data(), source, rowBytes, height, n, y);
        const float rows = rowsInWindow (y, n, height);
        const float rowCounts[4] = { rows, rows, rows, rows };
        uint8_t* const lanes[1] = { destination.row (y) };
        runAlongRow<true> (sums.data(), rowCounts, width, n, lanes, firstX, lastX);
    }
}

/** Rows firstY .. lastY of a single-channel box blur. Four rows run along together, one per
    lane, so the running sums of a row are one vector operation for four rows.
*/
void blurSingleChannelRows (const Plane& source, const OutputPlane& destination, int width, int height, int n,
                            int firstX, int lastX, int firstY, int lastY)
{
    std::vector<float> sums ((size_t) width);
    std::vector<float> laneSums ((size_t) width * 4);
    std::vector<uint8_t> unusedLane ((size_t) width);
    startColumnSums (sums.data(), source, width, height, n, firstY);
    for (int y = firstY; y <= lastY; y += 4)
    {
        float rowCounts[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
        uint8_t* lanes[4] = { unusedLane.data(), unusedLane.data(), unusedLane.data(), unusedLane.data() };
        for (int l = 0; l < 4; ++l)
        {
            const int row = y + l;
            if (row > lastY)
            {
                for (int k = 0; k < width; ++k)
                    laneSums[(size_t) k * 4 + (size_t) l] = 0.0f;
                continue;
            }
            if (row > firstY)
                advanceColumnSums (sums.data(), source, width, height, n, row);
            for (int k = 0; k < width; ++k)
                laneSums[(size_t) k * 4 + (size_t) l] = sums[(size_t) k];
            rowCounts[l] = rowsInWindow (row, n, height);
            lanes[l] = destination.row (row);
        }
        runAlongRow<false> (laneSums.data(), rowCounts, width, n, lanes, firstX, lastX);
    }
}

/** Bands of output rows blurred in parallel. Each band starts its column sums afresh; they
    are exact integers, so every band sees exactly the sums a single top-to-bottom sweep has,
    and the split may follow the number of workers without changing a byte.
*/
template <typename RowBlur>
void blurInRowBands (int firstY, int lastY, int n, RowBlur&& blurRows)
{
    // Starting a band costs a window of rows, so bands are kept at least that tall, unless
    // that would leave workers idle: a wide window (the clarity's, 1641 rows at 6000 x 4000)
    // would otherwise give a tall picture only two bands. Starting costs less than a row's
    // blur per row summed, so one band per worker still comes out ahead.
    const int rows = lastY - firstY + 1;
    const int perWorker = (rows + bandWorkerCount() - 1) / bandWorkerCount();
    const int minRows = std::max (16, std::min (2 * n + 1, perWorker));
    forEachBand (lastY - firstY + 1,
                 [&] (int begin, int end) { blurRows (firstY + begin, firstY + end - 1); },
                 minRows);
}

void copyAlphaPixels (SxImageAlphaByte& destination, const SxImageAlphaByte& source) noexcept
{
    if (&source == &destination || source.isEmpty() || destination.isEmpty())
        return;
    if (source.getWidth() == destination.getWidth() && source.getHeight() == destination.getHeight())
    {
        std::memcpy (destination.getPixels(), source.getPixels(), source.getByteCount());
        return;
    }
    const int rows = std::min (source.getHeight(), destination.getHeight());
    const size_t rowBytes = (size_t) std::min (source.getWidth(), destination.getWidth());
    for (int y = 0; y < rows; ++y)
        std::memcpy (destination.getRowPointer (y), source.getRowPointer (y), rowBytes);
}

/** Every byte := (t x w8 + d x (256 - w8) + 127) >> 8 over the area both images share. */
void blendTowardsFixedPoint (SxImageAlphaByte& image, const SxImageAlphaByte& other, int weight)
{
    const int width = std::min (image.getWidth(), other.getWidth());
    const int height = std::min (image.getHeight(), other.getHeight());
    if (width <= 0 || height <= 0)
        return;
    const int keep = 256 - weight;
    forEachBand (height, [&] (int begin, int end) {
        for (int y = begin; y < end; ++y)
        {
            uint8_t* own = image.getRowPointer (y);
            const uint8_t* theirs = other.getRowPointer (y);
            for (int x = 0; x < width; ++x)
                own[x] = (uint8_t) (((int) theirs[x] * weight + (int) own[x] * keep + 127) >> 8);
        }
    });
}
} // namespace

void boxBlur (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius)
{
    const bool blurs = radius >= 1.0f;
    const PreparedOperation<SxImageRgbaBytes> prepared (destination, source, blurs ? InPlace::fromCopy : InPlace::direct);
    if (prepared.isEmpty())
        return;
    if (! blurs)
    {
        destination.copyPixelsFrom (source);
        return;
    }

    const int width = prepared.width(), height = prepared.height();
    const auto& input = prepared.input();
    const Plane in { input.getPixels(), (size_t) input.getWidth() * 4 };
    const OutputPlane out { destination.getPixels(), (size_t) destination.getWidth() * 4 };
    const int n = windowHalfWidth (radius, width, height);

    blurInRowBands (0, height - 1, n, [&] (int firstY, int lastY) {
        blurColourRows (in, out, width, height, n, 0, width - 1, firstY, lastY);
    });
}

void boxBlurAlpha (const SxImageAlphaByte& source, SxImageAlphaByte& destination,
                   const PixelRegion* region, float radius)
{
    const bool blurs = radius >= 1.0f;
    const PreparedOperation<SxImageAlphaByte> prepared (destination, source, blurs ? InPlace::fromCopy : InPlace::direct);
    if (prepared.isEmpty())
        return;
    if (! blurs)
    {
        copyAlphaPixels (destination, source);
        return;
    }

    const int width = prepared.width(), height = prepared.height();
    int firstX = 0, lastX = width - 1, firstY = 0, lastY = height - 1;
    if (region != nullptr)
    {
        // Truncated edges limited to the area; an inverted rectangle writes nothing.
        const auto limit = [] (float edge, int last) {
            return edge <= 0.0f ? 0 : (edge >= (float) last ? last : (int) edge);
        };
        firstX = limit (region->left, width - 1);
        lastX = limit (region->right, width - 1);
        firstY = limit (region->top, height - 1);
        lastY = limit (region->bottom, height - 1);
        if (firstX > lastX || firstY > lastY)
            return;
    }

    const auto& input = prepared.input();
    const Plane in { input.getPixels(), (size_t) input.getWidth() };
    const OutputPlane out { destination.getPixels(), (size_t) destination.getWidth() };
    const int n = windowHalfWidth (radius, width, height);

    blurInRowBands (firstY, lastY, n, [&] (int bandFirstY, int bandLastY) {
        blurSingleChannelRows (in, out, width, height, n, firstX, lastX, bandFirstY, bandLastY);
    });
}

namespace
{
/** The fractional-radius blur shared by both image kinds, over the overlap of destination and
    source. Each step reads the source before anything it reads is written (the wide blur goes
    into an image of its own first), so the whole runs in place without a copy of its own.
*/
template <typename Image, typename BoxBlur, typename Copy, typename Blend>
void blurFractionally (Image& destination, const Image& source, float radius, BoxBlur&& box, Copy&& copy,
                       Blend&& blend)
{
    const PreparedOperation<Image> prepared (destination, source, InPlace::direct);
    if (prepared.isEmpty())
        return;
    if (! (radius > 0.0f))
    {
        copy (destination, source);
        return;
    }

    if (radius >= 3.0f)
    {
        // Two passes of half the radius through an image of the area's size.
        const float half = radius * 0.5f;
        Image firstPass (prepared.width(), prepared.height());
        box (firstPass, source, half);
        box (destination, firstPass, half);
        return;
    }

    const float ceiling = std::ceil (radius);
    const float weight = radius - ceiling + 1.0f;
    const float whole = std::trunc (radius);
    if (weight == 1.0f)
    {
        box (destination, source, whole);
        return;
    }

    // A box blur with a radius of at least 1 writes every pixel of its area, so a fresh image
    // receives the wider blur.
    Image wider (prepared.width(), prepared.height());
    box (wider, source, ceiling);
    if (whole < 1.0f)
        copy (destination, source);
    else
        box (destination, source, whole);
    blend (destination, wider, weight);
}
} // namespace

void blurImage (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius)
{
    blurFractionally (
        destination, source, radius,
        [] (SxImageRgbaBytes& out, const SxImageRgbaBytes& in, float r) { boxBlur (in, out, r); },
        [] (SxImageRgbaBytes& out, const SxImageRgbaBytes& in) { out.copyPixelsFrom (in); },
        [] (SxImageRgbaBytes& out, const SxImageRgbaBytes& wide, float weight) { blendWith (out, wide, nullptr, weight); });
}

void blurAlphaImage (const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius)
{
    blurFractionally (
        destination, source, radius,
        [] (SxImageAlphaByte& out, const SxImageAlphaByte& in, float r) { boxBlurAlpha (in, out, nullptr, r); },
        [] (SxImageAlphaByte& out, const SxImageAlphaByte& in) { copyAlphaPixels (out, in); },
        [] (SxImageAlphaByte& out, const SxImageAlphaByte& wide, float weight) {
            blendTowardsFixedPoint (out, wide, (int) (weight * 256.0f));
        });
}
