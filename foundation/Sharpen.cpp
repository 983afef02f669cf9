#include "foundation/Sharpen.h"

#include "foundation/Blur.h"
#include "foundation/CpuFeatures.h"
#include "foundation/ParallelBands.h"
#include "foundation/PreparedOperation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
/** Beyond this the float quotient below is no longer guaranteed to truncate like the integer
    division, so longer boxes divide in integers.
*/
constexpr int largestFloatDivisor = 4096;

/** (value + divisor div 2) div divisor for value < 2^20 and divisor <= 4096: (a + 0.5) / e
    stays at least 2^-21 (relative) away from every integer, more than the float error.
*/
inline uint8_t roundedQuotient (int sum, int divisor, float inverse) noexcept
{
    return (uint8_t) (int) (((float) (sum + divisor / 2) + 0.5f) * inverse);
}

/** The unsharp step of every byte: clamp(trunc((original - blurred) x amount + original)) in
    double precision. It depends on two bytes only, so it is tabulated once per call.
*/
class UnsharpTable
{
public:
    explicit UnsharpTable (double amount) : table (std::make_unique<uint8_t[]> (256 * 256))
    {
        for (int original = 0; original < 256; ++original)
            for (int blurred = 0; blurred < 256; ++blurred)
            {
                const double value = (double) (original - blurred) * amount + (double) original;
                table[(size_t) (original * 256 + blurred)] = value >= 255.0 ? 255 : (value > 0.0 ? (uint8_t) (int) value : 0);
            }
    }

    uint8_t operator() (uint8_t original, uint8_t blurred) const noexcept
    {
        return table[(size_t) original * 256 + blurred];
    }

    /** blurredRow := the sharpened bytes of originalRow. */
    void applyToRow (const uint8_t* originalRow, uint8_t* blurredRow, int bytes) const noexcept
    {
        for (int i = 0; i < bytes; ++i)
            blurredRow[i] = (*this) (originalRow[i], blurredRow[i]);
    }

private:
    std::unique_ptr<uint8_t[]> table;
};

/** The blur of one line (a row, or a column gathered into a line): the sampled kernel or the
    three box passes, from input into output; scratch holds one line.
*/
struct LineBlur
{
    std::vector<double> kernel;
    int boxSize = 0;

    void operator() (const uint8_t* input, uint8_t* output, uint8_t* scratch, int length) const
    {
        if (! kernel.empty())
        {
            convolveLine (kernel.data(), (int) kernel.size(), input, output, length);
            return;
        }
        if (boxSize % 2 == 1)
        {
            boxBlurLine (boxSize, 0, input, output, length);
            boxBlurLine (boxSize, 0, output, scratch, length);
            boxBlurLine (boxSize, 0, scratch, output, length);
        }
        else
        {
            boxBlurLine (boxSize, -1, input, output, length);
            boxBlurLine (boxSize, 1, output, scratch, length);
            boxBlurLine (boxSize + 1, 0, scratch, output, length);
        }
    }
};

/** Columns are filtered this many at a time: one gather sweep down the image then reads whole
    cache lines instead of four bytes of each.
*/
constexpr int columnsPerGroup = 16;

void sharpenWithLineBlur (SxImageRgbaBytes& destination, const SxImageRgbaBytes& original,
                          int width, int height, const LineBlur& blur, const UnsharpTable& unsharp)
{
    // Rows: original -> destination.
    forEachBand (height, [&] (int begin, int end) {
        std::vector<uint8_t> scratch ((size_t) width * 4);
        for (int y = begin; y < end; ++y)
            blur (original.getRowPointer (y), destination.getRowPointer (y), scratch.data(), width);
    });

    // Columns of the destination, in groups; the unsharp step is applied as each filtered
    // column is written back, since it needs nothing but the byte and its original.
    const int groups = (width + columnsPerGroup - 1) / columnsPerGroup;
    forEachBand (groups, [&] (int begin, int end) {
        const size_t lineBytes = (size_t) height * 4;
        std::vector<uint8_t> gathered (lineBytes * columnsPerGroup);
        std::vector<uint8_t> filtered (lineBytes * columnsPerGroup);
        std::vector<uint8_t> scratch (lineBytes);
        for (int group = begin; group < end; ++group)
        {
            const int firstX = group * columnsPerGroup;
            const int columns = std::min (columnsPerGroup, width - firstX);
            const size_t offset = (size_t) firstX * 4;
            for (int y = 0; y < height; ++y)
            {
                const uint8_t* pixel = destination.getRowPointer (y) + offset;
                for (int c = 0; c < columns; ++c)
                    std::memcpy (&gathered[lineBytes * (size_t) c + (size_t) y * 4], pixel + c * 4, 4);
            }
            for (int c = 0; c < columns; ++c)
                blur (&gathered[lineBytes * (size_t) c], &filtered[lineBytes * (size_t) c], scratch.data(), height);
            for (int y = 0; y < height; ++y)
            {
                uint8_t* out = destination.getRowPointer (y) + offset;
                const uint8_t* in = original.getRowPointer (y) + offset;
                for (int c = 0; c < columns; ++c)
                {
                    const uint8_t* blurred = &filtered[lineBytes * (size_t) c + (size_t) y * 4];
                    for (int b = 0; b < 4; ++b)
                        out[c * 4 + b] = unsharp (in[c * 4 + b], blurred[b]);
                }
            }
        }
    });
}
} // namespace

void boxBlurLine (int boxSize, int offset, const uint8_t* input, uint8_t* output, int length)
{
    if (length <= 0)
        return;
    if (boxSize <= 1)
    {
        std::memmove (output, input, (size_t) length * 4);
        return;
    }

    // Output x averages input positions x + first .. x + last.
    const int start = boxSize % 2 == 1 ? -(boxSize - 1) / 2 : (offset > 0 ? 1 - boxSize / 2 : -boxSize / 2);
    const int first = -start - boxSize + 1;
    const int last = -start;

    int sum[4] = {};
    for (int j = std::max (0, first); j <= std::min (length - 1, last); ++j)
        for (int c = 0; c < 4; ++c)
            sum[c] += input[j * 4 + c];

    const bool floatDivision = boxSize <= largestFloatDivisor;
    const float fullInverse = 1.0f / (float) boxSize;
    const auto write = [&] (int x) {
        const int inside = std::min (length - 1, x + last) - std::max (0, x + first) + 1;
        uint8_t* out = output + x * 4;
        if (floatDivision)
        {
            const float inverse = inside == boxSize ? fullInverse : 1.0f / (float) inside;
            for (int c = 0; c < 4; ++c)
                out[c] = roundedQuotient (sum[c], inside, inverse);
        }
        else
        {
            for (int c = 0; c < 4; ++c)
                out[c] = (uint8_t) ((sum[c] + inside / 2) / inside);
        }
    };
    const auto slide = [&] (int x) {
        const int entering = x + last;
        const int leaving = x + first - 1;
        if (entering >= 0 && entering < length)
            for (int c = 0; c < 4; ++c)
                sum[c] += input[entering * 4 + c];
        if (leaving >= 0 && leaving < length)
            for (int c = 0; c < 4; ++c)
                sum[c] -= input[leaving * 4 + c];
    };

    // Where the whole window lies inside the line, one pixel enters and one leaves at every
    // step and the divisor is the box: that stretch runs without the edge tests.
    const int fullFrom = std::max (1, 1 - first);
    const int fullTo = floatDivision ? std::min (length, length - last) : fullFrom;
    int x = 0;
    for (; x < length && x < fullFrom; ++x)
    {
        if (x > 0)
            slide (x);
        write (x);
    }
    for (; x < fullTo; ++x)
    {
        const uint8_t* entering = input + (x + last) * 4;
        const uint8_t* leaving = input + (x + first - 1) * 4;
        uint8_t* out = output + x * 4;
        for (int c = 0; c < 4; ++c)
        {
            sum[c] += entering[c] - leaving[c];
            out[c] = roundedQuotient (sum[c], boxSize, fullInverse);
        }
    }
    for (; x < length; ++x)
    {
        slide (x);
        write (x);
    }
}

namespace
{
inline uint8_t truncatedByte (double value) noexcept
{
    return value >= 255.0 ? 255 : (value > 0.0 ? (uint8_t) (int) value : 0);
}

/** One output pixel: taps firstTap .. lastTap summed in tap order; cut by a line end, the
    sum is divided by the taps used.
*/
void convolvePixel (const double* kernel, int kernelLength, const uint8_t* input, uint8_t* output, int length, int x)
{
    const int half = kernelLength / 2;
    const int firstTap = std::max (0, half - x);
    const int lastTap = std::min (kernelLength - 1, length - 1 - x + half);
    const uint8_t* in = input + (x - half + firstTap) * 4;
    double acc[4] = {};
    for (int k = firstTap; k <= lastTap; ++k, in += 4)
        for (int c = 0; c < 4; ++c)
            acc[c] += (double) in[c] * kernel[k];

    uint8_t* out = output + x * 4;
    if (half <= x && x < length - half)
    {
        for (int c = 0; c < 4; ++c)
            out[c] = truncatedByte (acc[c] + 0.5);
        return;
    }
    double used = 0.0;
    for (int k = firstTap; k <= lastTap; ++k)
        used += kernel[k];
    for (int c = 0; c < 4; ++c)
        out[c] = truncatedByte (acc[c] / used + 0.5);
}

/** Pixels convolved side by side inside the line: each keeps its own sums, and the
    independent sums let the compiler use vector registers instead of waiting on one chain of
    additions.
*/
constexpr int pixelsPerBlock = 8;

/** Input pixels converted to floating point at a time: the interior is filtered in stretches whose
    input fits this, so the conversion is not repeated for every tap.
*/
constexpr int convertedPixels = 512;

/** Two pixels' four channels in single precision: eight lanes where the double sums have four. */
using PixelPairLanes = float __attribute__ ((vector_size (32)));

using LaneInts = int32_t __attribute__ ((vector_size (32)));

__attribute__ ((always_inline)) inline void convolveInteriorStretchBody (const double* kernel, int kernelLength,
                                                                     const uint8_t* input, uint8_t* output,
                                                                     int begin, int end)
{
    // The sums run in single precision, twice the lanes of double. Every byte they leave in
    // doubt (a sum within the bound of the single-precision error of a rounding edge, about
    // one channel in a few hundred) is made again in double precision tap by tap, so every
    // byte is the one the double sums give.
    const int half = kernelLength / 2;
    float taps[convertedPixels];
    double magnitude = 0.0;
    for (int k = 0; k < kernelLength; ++k)
    {
        taps[k] = (float) kernel[k];
        magnitude += std::abs (kernel[k]);
    }
    const float margin = (float) (2.0 * (kernelLength + 4) * std::ldexp (256.0, -24) * std::max (1.0, magnitude));

    float values[convertedPixels * 4];
    const uint8_t* first = input + (begin - half) * 4;
    const int count = (end - begin + kernelLength - 1) * 4;
    for (int i = 0; i < count; ++i)
        values[i] = (float) first[i];

    constexpr int pairsPerBlock = pixelsPerBlock / 2;
    for (int x = begin; x < end; x += pixelsPerBlock)
    {
        const float* in = values + (x - begin) * 4;
        PixelPairLanes acc[pairsPerBlock] = {};
        for (int k = 0; k < kernelLength; ++k, in += 4)
        {
            const float tap = taps[k];
            for (int q = 0; q < pairsPerBlock; ++q)
            {
                PixelPairLanes pixels;
                std::memcpy (&pixels, in + q * 8, sizeof pixels);
                acc[q] += pixels * tap;
            }
        }
        uint8_t* out = output + x * 4;
        for (int q = 0; q < pairsPerBlock; ++q)
        {
            // Non-zero lanes of doubt are sums that the margin leaves open: that close to a
            // rounding edge, the single-precision sum may round the other way.
            const PixelPairLanes t = acc[q] + 0.5f;
            LaneInts whole = __builtin_convertvector (t, LaneInts);
            const PixelPairLanes fraction = t - __builtin_convertvector (whole, PixelPairLanes);
            const LaneInts doubt = (t >= 1.0f - margin) & (t < 255.0f + margin)
                                   & ((fraction < margin) | (fraction > 1.0f - margin));
            whole = whole < 0 ? 0 : whole;
            whole = whole > 255 ? 255 : whole;
            for (int i = 0; i < 8; ++i)
                out[q * 8 + i] = (uint8_t) whole[i];
            for (int p = 0; p < 2; ++p)
                if ((doubt[4 * p] | doubt[4 * p + 1] | doubt[4 * p + 2] | doubt[4 * p + 3]) != 0)
                    convolvePixel (kernel, kernelLength, input, output, end + half, x + 2 * q + p);
        }
    }
}

__attribute__ ((target ("avx2"))) void convolveInteriorStretchAvx2 (const double* kernel, int kernelLength,
                                                                  const uint8_t* input, uint8_t* output, int begin,
                                                                  int end)
{
    convolveInteriorStretchBody (kernel, kernelLength, input, output, begin, end);
}

void convolveInteriorStretchPlain (const double* kernel, int kernelLength, const uint8_t* input, uint8_t* output,
                                   int begin, int end)
{
    convolveInteriorStretchBody (kernel, kernelLength, input, output, begin, end);
}

void convolveInteriorStretch (const double* kernel, int kernelLength, const uint8_t* input, uint8_t* output,
                              int begin, int end)
{
    (useAvx2Paths() ? convolveInteriorStretchAvx2 : convolveInteriorStretchPlain) (kernel, kernelLength, input,
                                                                                 output, begin, end);
}
} // namespace

void convolveLine (const double* kernel, int kernelLength, const uint8_t* input, uint8_t* output, int length)
{
    const int half = kernelLength / 2;
    const int interiorBegin = std::min (half, length);
    const int interiorEnd = std::max (interiorBegin, length - half);
    const int stretch = (convertedPixels - (kernelLength - 1)) / pixelsPerBlock * pixelsPerBlock;

    int x = 0;
    for (; x < interiorBegin; ++x)
        convolvePixel (kernel, kernelLength, input, output, length, x);
    if (stretch > 0)
        for (int blocks; (blocks = (interiorEnd - x) / pixelsPerBlock) > 0;)
        {
            const int end = x + std::min (stretch, blocks * pixelsPerBlock);
            convolveInteriorStretch (kernel, kernelLength, input, output, x, end);
            x = end;
        }
    for (; x < length; ++x)
        convolvePixel (kernel, kernelLength, input, output, length, x);
}

std::vector<double> sampledGaussianKernel (double sigma)
{
    const double s = std::abs (sigma) + 1.0;
    const double cutOff = 2.0 * s;
    const double twoVariance = 2.0 * s * s;
    const int length = std::max (1, 2 * (int) std::ceil (2.0 * s - 0.5) + 1);
    const int centre = length / 2;

    std::vector<double> taps ((size_t) length);
    for (int i = centre + 1; i < length; ++i)
    {
        const double t = (double) (i - centre) - 0.5;
        double sum = 0.0;
        for (int k = 1; k <= 50; ++k)
        {
            const double w = t + 0.02 * (double) k;
            if (w <= cutOff)
                sum += std::exp (-(w * w) / twoVariance);
        }
        taps[(size_t) i] = (1.0 / 50.0) * sum;
        taps[(size_t) (2 * centre - i)] = taps[(size_t) i];
    }

    double centreSum = 0.0;
    for (int u = 0; u <= 50; ++u)
    {
        const double w = 0.02 * (double) u - 0.5;
        centreSum += std::exp (-(w * w) / twoVariance);
    }
    taps[(size_t) centre] = (1.0 / 51.0) * centreSum;

    double total = 0.0;
    for (double tap : taps)
        total += tap;
    for (double& tap : taps)
        tap /= total;
    return taps;
}

int gaussianBoxSize (double sigma)
{
    const double size = sigma * 3.0 * 2.5066282749176025 * 0.25 + 0.5;
    // Boxes are capped far beyond any line: from twice a line's length on, every window
    // covers the whole line anyway.
    constexpr double largest = 1 << 20;
    return size >= largest ? (int) largest : (size >= 1.0 ? (int) size : 1);
}

void applyGaussianSharpen (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double sigma, double amount)
{
    if (! std::isfinite (sigma))
        return;
    const PreparedOperation<SxImageRgbaBytes> prepared (destination, source, InPlace::fromCopy);
    if (prepared.isEmpty())
        return;

    const int width = prepared.width(), height = prepared.height();
    const auto& original = prepared.input();

    LineBlur blur;
    if (sigma < 10.0)
        blur.kernel = sampledGaussianKernel (sigma);
    else
        blur.boxSize = std::min (gaussianBoxSize (sigma), 2 * std::max (width, height) + 1);

    const UnsharpTable unsharp (amount);
    sharpenWithLineBlur (destination, original, width, height, blur, unsharp);
}

void applyClarity (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius, double amount)
{
    const PreparedOperation<SxImageRgbaBytes> prepared (destination, source, InPlace::fromCopy);
    if (prepared.isEmpty())
        return;

    const int width = prepared.width(), height = prepared.height();
    const auto& original = prepared.input();

    boxBlur (original, destination, (float) (1.75 * radius));

    const UnsharpTable unsharp (amount);
    forEachBand (height, [&] (int begin, int end) {
        for (int y = begin; y < end; ++y)
            unsharp.applyToRow (original.getRowPointer (y), destination.getRowPointer (y), width * 4);
    });
}
