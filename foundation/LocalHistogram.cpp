#include "foundation/LocalHistogram.h"

#include "foundation/CpuFeatures.h"
#include "foundation/LuminanceField.h"
#include "foundation/PackedArgb.h"
#include "foundation/ParallelBands.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/PixelMemory.h"
#include "foundation/PreparedOperation.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
// The look was tuned with pi rounded to single precision wherever the filter's frequencies
// and its pass-through removal use it.
constexpr float piFloat = 3.14159265358979323846f;
constexpr double pi = 3.14159265358979323846;
constexpr double seriesTolerance = 2.220446049250313e-15;
constexpr int maxContinuedFractionSteps = 300;

// E holds 128 x (grey - 127.5); a sine mean of 1 is worth 16320 (127.5 grey levels).
constexpr double fieldUnit = 16320.0;
// Box means are carried as 255 x 2^23 x mean.
constexpr double boxUnit = 255.0 * 8388608.0;

/** Gamma (1 + a) for 0 <= a <= 1 by the eight-term polynomial of Abramowitz and Stegun 6.1.36. */
double gammaOfOnePlus (double a) noexcept
{
    static constexpr double b[8] = { -0.577191652, 0.988205891, -0.897056937, 0.918206857,
                                     -0.756704078, 0.482199394, -0.193527818, 0.035868343 };
    double sum = 0.0;
    for (int i = 7; i >= 0; --i)
        sum = (sum + b[i]) * a;
    return 1.0 + sum;
}

/** The integral over [0, 1] of x^alpha sin(pi x / 2), by a series in (pi / 2)^2 that holds at
    this frequency, where sin is 1 and cos is 0 at the interval's end.
*/
double firstTermIntegral (double alpha) noexcept
{
    const double q = (double) (piFloat / 2.0f * (piFloat / 2.0f));
    double term = 1.0 / (alpha + 1.0);
    double sum = term;
    for (int n = 1; n < 1000; ++n)
    {
        term *= -q / ((alpha + 2.0 * n) * (alpha + 2.0 * n + 1.0));
        sum += term;
        if (std::abs (term) <= seriesTolerance * std::abs (sum))
            break;
    }
    return sum;
}

/** The integral over [1, infinity) of x^alpha e^(-z x), divided by e^(-z), as the continued
    fraction of the upper incomplete gamma function (modified Lentz); with z = -i omega its
    real part is the finite-interval correction of the quarter-wave coefficients.
*/
double tailCorrection (double alpha, double omega, double stopDifference) noexcept
{
    using complex = std::complex<double>;
    const double tiny = 1.0e-300;
    const double a = alpha + 1.0;
    const complex z (0.0, -omega);

    complex b = z + 1.0 - a;
    complex c = 1.0 / tiny;
    complex d = 1.0 / b;
    complex h = d;
    for (int i = 1; i <= maxContinuedFractionSteps; ++i)
    {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::abs (d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::abs (c) < tiny)
            c = tiny;
        d = 1.0 / d;
        const complex next = h * d * c;
        const bool settled = std::abs (next.real() - h.real()) <= stopDifference;
        h = next;
        if (settled)
            break;
    }
    return h.real();
}

// A term's cosine and sine parts side by side: one load, add and shift serves both.
typedef uint32_t PartPair __attribute__ ((vector_size (8)));
typedef int32_t SignedPartPair __attribute__ ((vector_size (8)));

/** Both parts' field values per grey level, as pairs. */
struct PairedFieldTable
{
    PartPair values[256];

    explicit PairedFieldTable (const SeriesTermTables& tables) noexcept
    {
        for (int i = 0; i < 256; ++i)
            values[i] = PartPair { (uint32_t) tables.field[0][i], (uint32_t) tables.field[1][i] };
    }
};

template <bool shiftLeft>
inline PartPair shiftRowSums (PartPair sums, int amount) noexcept
{
    // The running sums wrap in unsigned arithmetic; every complete box sum fits in 32 bits.
    if constexpr (shiftLeft)
        return sums << amount;
    else
        return (PartPair) ((SignedPartPair) sums >> amount);
}

/** Shifted row sums of both parts' field values over boxes of 2 halfWidth + 1 pixels, for
    columns [begin, end) of one row, written as (cosine, sine) pairs; columns nearer an edge
    than the half-width take the first or last complete box. The sums wrap in unsigned
    arithmetic, so starting the running sum at the band's first box gives the same values as
    starting it at the row's.
*/
template <bool shiftLeft>
void boxFilterRowShifted (PartPair* out, const uint8_t* l, int width, int halfWidth, const PartPair* table,
                          int amount, int begin, int end) noexcept
{
    const int lastCentre = width - 1 - halfWidth;
    const int firstCentre = std::clamp (begin, halfWidth, lastCentre);
    PartPair sum = {};
    for (int x = firstCentre - halfWidth; x <= firstCentre + halfWidth; ++x)
        sum += table[l[x]];

    int x = begin;
    const int slideFrom = std::min (end, firstCentre + 1);
    PartPair shifted = shiftRowSums<shiftLeft> (sum, amount);
    for (; x < slideFrom; ++x)
        out[x - begin] = shifted;
    const int slideTo = std::min (end, lastCentre + 1);
    for (; x < slideTo; ++x)
    {
        sum += table[l[x + halfWidth]] - table[l[x - halfWidth - 1]];
        out[x - begin] = shiftRowSums<shiftLeft> (sum, amount);
    }
    shifted = shiftRowSums<shiftLeft> (sum, amount);
    for (; x < end; ++x)
        out[x - begin] = shifted;
}

void boxFilterRow (PartPair* out, const uint8_t* l, int width, int halfWidth, const PartPair* table, int rowShift,
                   int begin, int end) noexcept
{
    if (rowShift >= 0)
        boxFilterRowShifted<false> (out, l, width, halfWidth, table, rowShift, begin, end);
    else
        boxFilterRowShifted<true> (out, l, width, halfWidth, table, -rowShift, begin, end);
}

/** Adds both parts of a term to one pixel's field value. The box means shifted right by 16
    stay within 2^15 and the multipliers within 16320, so the products and the rounding half
    fit 32 bits, and the sum equals the 64-bit one.
*/
inline int16_t addTermToPixel (int16_t value, int32_t boxCos, int32_t boxSin, int32_t multiplierCos,
                               int32_t multiplierSin, int32_t half, int shift) noexcept
{
    const int32_t withCos = value + ((half + (boxCos >> 16) * multiplierCos) >> shift);
    const int32_t afterCos = std::min (32767, std::max (-32768, withCos));
    const int32_t withSin = afterCos + ((half + (boxSin >> 16) * multiplierSin) >> shift);
    return (int16_t) std::min (32767, std::max (-32768, withSin));
}

/** One row of the column pass over count columns: moves each column's box down by one row
    (when entering rows are given) and adds the term to the row's field values. Columns, entering
    and leaving rows hold (cosine, sine) pairs. The pointers never overlap, which lets the
    compiler fill vector registers.
*/
#define MUROVEL_ADD_TERM_PARAMETERS                                                                                   \
    int16_t* __restrict e, const uint8_t* __restrict l, uint32_t* __restrict column,                                 \
        const uint32_t* __restrict enter, const uint32_t* __restrict leave,                                           \
        const int32_t* __restrict multiplierCos, const int32_t* __restrict multiplierSin, int32_t half, int shift,    \
        int count

__attribute__ ((always_inline)) inline void addTermToRowBody (MUROVEL_ADD_TERM_PARAMETERS) noexcept
{
    if (enter != nullptr)
        for (int i = 0; i < 2 * count; ++i)
            column[i] += enter[i] - leave[i];
    for (int x = 0; x < count; ++x)
        e[x] = addTermToPixel (e[x], (int32_t) column[2 * x], (int32_t) column[2 * x + 1], multiplierCos[l[x]],
                               multiplierSin[l[x]], half, shift);
}

#define MUROVEL_ADD_TERM_ARGUMENTS e, l, column, enter, leave, multiplierCos, multiplierSin, half, shift, count

__attribute__ ((target ("avx2"))) void addTermToRowAvx2 (MUROVEL_ADD_TERM_PARAMETERS) noexcept
{
    addTermToRowBody (MUROVEL_ADD_TERM_ARGUMENTS);
}

void addTermToRowPlain (MUROVEL_ADD_TERM_PARAMETERS) noexcept
{
    addTermToRowBody (MUROVEL_ADD_TERM_ARGUMENTS);
}

void addTermToRow (MUROVEL_ADD_TERM_PARAMETERS) noexcept
{
    (useAvx2Paths() ? addTermToRowAvx2 : addTermToRowPlain) (MUROVEL_ADD_TERM_ARGUMENTS);
}
#undef MUROVEL_ADD_TERM_ARGUMENTS
#undef MUROVEL_ADD_TERM_PARAMETERS

/** The term over the tile of columns [begin, end) and rows [rowBegin, rowEnd): row sums are
    made as the column boxes move down and kept only for the rows a box still spans, in a ring
    of 2 halfHeight + 2 rows of the tile's width. The tile starts its column sums (the tile's
    width) with the whole box of its first row, so the sums, which wrap in unsigned arithmetic,
    are the same however the picture is tiled.
*/
void addTermToTile (int16_t* field, const uint8_t* luminance, PartPair* ring, PartPair* column, int width,
                    int height, int halfWidth, int halfHeight, const SeriesTermTables& tables,
                    const PairedFieldTable& pairs, int begin, int end, int rowBegin, int rowEnd) noexcept
{
    const int count = end - begin;
    const int32_t* multiplierCos = tables.multiplier[0];
    const int32_t* multiplierSin = tables.multiplier[1];
    const int shift = tables.shift;
    const int32_t half = (int32_t) 1 << (shift - 1);
    const int lastCentre = height - 1 - halfHeight;
    const size_t stride = (size_t) width;
    const int ringRows = 2 * halfHeight + 2;
    const auto slot = [&] (int row) { return ring + (size_t) (row % ringRows) * (size_t) count; };
    const auto filterRow = [&] (int row) {
        boxFilterRow (slot (row), luminance + (size_t) row * stride, width, halfWidth, pairs.values, tables.rowShift,
                      begin, end);
    };
    const auto words = [] (const PartPair* pairs) { return reinterpret_cast<const uint32_t*> (pairs); };

    // Rows nearer the top or bottom than the half-height keep the first or last complete box.
    const int firstCentre = std::clamp (rowBegin, halfHeight, lastCentre);
    for (int x = 0; x < count; ++x)
        column[x] = PartPair {};
    for (int y = firstCentre - halfHeight; y <= firstCentre + halfHeight; ++y)
    {
        filterRow (y);
        const uint32_t* rowSums = words (slot (y));
        auto* columnSums = reinterpret_cast<uint32_t*> (column);
        for (int i = 0; i < 2 * count; ++i)
            columnSums[i] += rowSums[i];
    }

    for (int y = rowBegin; y < rowEnd; ++y)
    {
        const bool advance = y > firstCentre && y <= lastCentre;
        if (advance)
            filterRow (y + halfHeight);
        const size_t row = (size_t) y * stride + (size_t) begin;
        addTermToRow (field + row, luminance + row, reinterpret_cast<uint32_t*> (column),
                      advance ? words (slot (y + halfHeight)) : nullptr,
                      advance ? words (slot (y - halfHeight - 1)) : nullptr, multiplierCos, multiplierSin, half,
                      shift, count);
    }
}

/** How the series' work is tiled: columns in bands several boxes wide (each band starts every
    row sum with a whole box), rows in bands a few boxes high (each starts its column sums with
    a whole box), sixteen tiles where the picture is large enough: two for each of eight
    workers. Depends only on the picture and the box.
*/
struct TermTiling
{
    int columnBands = 1;
    int rowBands = 1;
};

TermTiling termTiling (int width, int height, int halfWidth, int halfHeight) noexcept
{
    constexpr int wantedTiles = 16;
    TermTiling tiling;
    tiling.columnBands = std::clamp (width / std::max (64, 4 * (2 * halfWidth + 1)), 1, wantedTiles);
    const int rowBandsBySize = std::max (1, height / std::max (64, 3 * (2 * halfHeight + 1)));
    tiling.rowBands = std::clamp ((wantedTiles + tiling.columnBands - 1) / tiling.columnBands, 1, rowBandsBySize);
    return tiling;
}
} // namespace

LocalEqualisationSettings LocalEqualisationSettings::derive (int width, int height, float window, float factor,
                                                             float terms, float smoothing, float addback) noexcept
{
    LocalEqualisationSettings s;
    const float termValue = 15.0f * terms;
    s.termCount = termValue >= 1.0f ? (int) std::min (termValue, 1024.0f) : 0;
    s.exponent = 1.0f - factor;
    s.passThrough = 1.0f - addback;
    s.smoothingWidth = 100.0f * smoothing;

    const float windowValue = (100.0f * window + 10.0f) * (float) std::max (width, height) / 1024.0f;
    const uint32_t windowPixels = windowValue >= 1.0f ? (uint32_t) std::min (windowValue, 4.0e9f) : 0u;
    s.windowSize = (int) std::min (windowPixels, (uint32_t) std::max (0, width - 1));
    s.halfWidth = s.windowSize / 2;
    // A panorama can be lower than the box is wide: the box keeps inside the picture.
    s.halfHeight = std::min (s.halfWidth, std::max (0, height - 1) / 2);
    return s;
}

float LocalEqualisationSettings::termFrequency (int k) noexcept
{
    return (float) (2 * k - 1) * piFloat / 255.0f * 0.5f;
}

double cumulationSineCoefficient (double alpha, int k) noexcept
{
    const double scale = std::pow (2.0, alpha + 1.0);
    const double firstIntegral = firstTermIntegral (alpha);
    if (k == 1)
        return scale * firstIntegral;

    // The integral over [0, infinity) in closed form, less the tail beyond 1, whose sign
    // alternates with k because sin ((k - 1/2) pi) does.
    const double omega = (k - 0.5) * pi;
    const double wholeLine = gammaOfOnePlus (alpha) * std::sin ((alpha + 1.0) * pi / 2.0) * std::pow (omega, -(alpha + 1.0));
    const double tail = tailCorrection (alpha, omega, seriesTolerance * std::abs (firstIntegral));
    return scale * (wholeLine + (k % 2 == 0 ? tail : -tail));
}

EqualisationCoefficients computeEqualisationCoefficients (const LocalEqualisationSettings& settings)
{
    EqualisationCoefficients result;
    const int n = settings.termCount;
    result.c.assign ((size_t) n + 1, 0.0);
    if (n <= 0)
        return result;

    const double alpha = settings.exponent;
    const double p = settings.passThrough;
    const double piSingle = (double) piFloat;
    const double sigma = settings.smoothingWidth;

    for (int k = 1; k <= n; ++k)
    {
        const double odd = 2 * k - 1;
        double c = cumulationSineCoefficient (alpha, k);

        // The pass-through term adds 2 p x exactly; its share of the series goes.
        c -= p * 16.0 * (k % 2 == 1 ? 1.0 : -1.0) / (piSingle * piSingle * odd * odd);

        double taper = 1.0;
        taper *= 0.54 + 0.46 * std::cos ((float) odd * piFloat / (float) (2 * n));
        taper *= std::exp (-1.8972712322919827e-5 * sigma * sigma * odd * odd);
        c *= taper;

        // Flushes values that cannot matter against 1 in single precision.
        result.c[(size_t) k] = 1.0 - (double) (float) (1.0 - c);
    }

    result.activeCount = 1;
    float tailSum = 0.0f;
    for (int k = n; k >= 1; --k)
    {
        tailSum = (float) (tailSum + std::abs (result.c[(size_t) k]));
        if (tailSum >= settings.tolerance)
        {
            result.activeCount = k;
            break;
        }
    }
    return result;
}

bool makeSeriesTermTables (SeriesTermTables& tables, float frequency, double coefficient, int halfWidth,
                           int halfHeight) noexcept
{
    const int boxWidth = 2 * halfWidth + 1;
    const float inverseArea = 1.0f / (float) (boxWidth * (2 * halfHeight + 1));
    int areaExponent = 0;
    const double areaMantissa = std::frexp ((double) inverseArea, &areaExponent);
    int rowExponent = 0;
    std::frexp (areaMantissa * boxWidth, &rowExponent);

    int coefficientExponent = 0;
    const double coefficientMantissa = std::frexp (coefficient * std::ldexp (1.0, -23) / fieldUnit + std::ldexp (1.0, -126),
                                                   &coefficientExponent);
    tables.rowShift = -areaExponent - rowExponent;
    tables.shift = -22 - coefficientExponent;
    if (tables.shift > 31 || tables.shift < 1 || tables.rowShift > 31)
        return false;

    const double fieldScale = areaMantissa * boxUnit * std::ldexp (1.0, -rowExponent);
    const double multiplierScale = (double) (float) (coefficientMantissa * fieldUnit);
    for (int i = 0; i < 256; ++i)
    {
        const double angle = (double) frequency * (i - 127.5);
        const double cosine = std::cos (angle);
        const double sine = std::sin (angle);
        tables.field[0][i] = (int32_t) (cosine * fieldScale + 0.5);
        tables.field[1][i] = (int32_t) (sine * fieldScale + 0.5);
        tables.multiplier[0][i] = (int32_t) (sine * multiplierScale + 0.5);
        tables.multiplier[1][i] = (int32_t) (-cosine * multiplierScale + 0.5);
    }
    return true;
}

int32_t* SeriesTermScratch::reserve (size_t count)
{
    // Pixel-sized like the pictures, so it comes from the same huge-page-backed allocator.
    if (count > capacity)
    {
        values = pixelMemory::allocateUninitialised (count * sizeof (int32_t));
        capacity = count;
    }
    return reinterpret_cast<int32_t*> (values.get());
}

void addSeriesTerms (int16_t* field, const uint8_t* luminance, int width, int height, int halfWidth,
                     int halfHeight, const SeriesTermTables* terms, int termCount, SeriesTermScratch& scratch)
{
    if (width <= 0 || height <= 0 || 2 * halfWidth + 1 > width || 2 * halfHeight + 1 > height || termCount <= 0)
        return;

    // Each tile runs every term in turn with a ring of row sums and column sums of its own, so
    // a tile's field stays with one thread from the first term to the last and no tile waits
    // for the others between terms.
    const auto tiling = termTiling (width, height, halfWidth, halfHeight);
    const int widestTile = (width + tiling.columnBands - 1) / tiling.columnBands;
    const size_t ringPairs = (size_t) (2 * halfHeight + 2) * (size_t) widestTile;
    const size_t pairsPerTile = ringPairs + (size_t) widestTile;
    auto* const storage = reinterpret_cast<PartPair*> (
        scratch.reserve (2 * pairsPerTile * (size_t) (tiling.columnBands * tiling.rowBands)));

    std::vector<PairedFieldTable> pairedTables;
    pairedTables.reserve ((size_t) termCount);
    for (int term = 0; term < termCount; ++term)
        pairedTables.emplace_back (terms[term]);

    const auto tileEdge = [] (int count, int bands, int index) { return (int) ((int64_t) count * index / bands); };
    forEachBand (
        tiling.columnBands * tiling.rowBands,
        [&] (int first, int last) {
            for (int tile = first; tile < last; ++tile)
            {
                const int rowBand = tile / tiling.columnBands;
                const int columnBand = tile % tiling.columnBands;
                PartPair* ring = storage + pairsPerTile * (size_t) tile;
                PartPair* column = ring + ringPairs;
                for (int term = 0; term < termCount; ++term)
                    addTermToTile (field, luminance, ring, column, width, height, halfWidth, halfHeight, terms[term],
                                   pairedTables[(size_t) term], tileEdge (width, tiling.columnBands, columnBand),
                                   tileEdge (width, tiling.columnBands, columnBand + 1),
                                   tileEdge (height, tiling.rowBands, rowBand),
                                   tileEdge (height, tiling.rowBands, rowBand + 1));
            }
        },
        1);
}

void equaliseLocalHistogram (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float window,
                             float factor, float terms, float smoothing, float addback)
{
    // The luminance is taken from the whole overlap before anything is written, and the field
    // is applied pixel by pixel, so the filter runs in place as it is.
    const PreparedOperation<SxImageRgbaBytes> prepared (destination, source, InPlace::direct);
    if (prepared.isEmpty())
        return;

    const int width = prepared.width();
    const int height = prepared.height();
    const auto settings = LocalEqualisationSettings::derive (width, height, window, factor, terms, smoothing, addback);
    const auto coefficients = computeEqualisationCoefficients (settings);

    const size_t pixels = (size_t) width * (size_t) height;
    auto luminance = pixelMemory::allocateUninitialised (pixels);
    auto fieldBytes = pixelMemory::allocateUninitialised (pixels * sizeof (int16_t));
    auto* const field = reinterpret_cast<int16_t*> (fieldBytes.get());

    int16_t passThrough[256];
    for (int grey = 0; grey < 256; ++grey)
    {
        const float value = 128.0f * settings.passThrough * ((float) grey - 127.5f);
        passThrough[grey] = (int16_t) std::min (32767.0f, std::max (-32768.0f, value));
    }

    forEachBand (height, [&] (int begin, int end) {
        for (int y = begin; y < end; ++y)
        {
            const uint8_t* in = source.getRowPointer (y);
            uint8_t* l = luminance.get() + (size_t) y * (size_t) width;
            int16_t* e = field + (size_t) y * (size_t) width;
            for (int x = 0; x < width; ++x, in += 4)
            {
                l[x] = (uint8_t) luminanceOf (in[argb::redByte], in[argb::greenByte], in[argb::blueByte]);
                e[x] = passThrough[l[x]];
            }
        }
    });

    std::vector<SeriesTermTables> series ((size_t) std::max (0, coefficients.activeCount));
    int termCount = 0;
    for (int k = 1; k <= coefficients.activeCount; ++k)
        if (makeSeriesTermTables (series[(size_t) termCount], LocalEqualisationSettings::termFrequency (k),
                                  coefficients.c[(size_t) k], settings.halfWidth, settings.halfHeight))
            ++termCount;

    SeriesTermScratch scratch;
    addSeriesTerms (field, luminance.get(), width, height, settings.halfWidth, settings.halfHeight, series.data(),
                    termCount, scratch);

    applyLuminanceField (destination, source, field);
}
