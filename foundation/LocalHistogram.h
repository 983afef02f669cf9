#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class SxImageRgbaBytes;

/** Local-contrast filter: replaces each pixel's luminance by a generalised histogram
    equalisation over a box window centred on it and keeps the pixel's chromaticity.

    window sets the box as a share of the longer side, factor the strength (1 - factor is the
    exponent of the cumulation function: 0 plain equalisation, 1 none), terms x 15 the number
    of series terms, smoothing x 100 the width in grey levels of the Gaussian that smooths the
    histogram, addback how much of the pixel's own difference from mid-grey is dropped.
    It works on the overlap of destination and source (see PreparedOperation.h), whose size
    sets the window; they may be one image. Alpha is untouched. Re-entrant: it keeps no state
    between calls.
*/
void equaliseLocalHistogram (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float window,
                             float factor, float terms, float smoothing, float addback);

/** The numbers one call derives from its arguments and the picture's size. */
struct LocalEqualisationSettings
{
    int termCount = 0;         // N
    float exponent = 0.0f;     // alpha of the cumulation function
    float passThrough = 1.0f;  // p
    int windowSize = 0;        // W
    int halfWidth = 0;         // the box is (2 halfWidth + 1) x (2 halfHeight + 1)
    int halfHeight = 0;
    float smoothingWidth = 0.0f;
    double tolerance = 0.0025;

    /** The window never exceeds width - 1, and the box's height never exceeds the picture's,
        so the box always fits inside the picture.
    */
    static LocalEqualisationSettings derive (int width, int height, float window, float factor, float terms,
                                             float smoothing, float addback) noexcept;

    /** The frequency of series term k (1 ... N), in radians per grey level. */
    static float termFrequency (int k) noexcept;
};

/** The series coefficients as the filter applies them: index 0 unused, then c_1 ... c_N. */
struct EqualisationCoefficients
{
    std::vector<double> c;
    int activeCount = 0; // terms above it are too small to matter and are skipped
};

/** c_k = 2^(alpha + 1) x integral over [0, 1] of x^alpha sin((k - 1/2) pi x): the k-th
    quarter-wave sine coefficient of sign(x) (2|x|)^alpha, for 0 <= alpha <= 1.
*/
double cumulationSineCoefficient (double alpha, int k) noexcept;

/** The coefficients after the pass-through part is removed, the tapers applied and tiny
    values flushed, with the number of terms worth applying.
*/
EqualisationCoefficients computeEqualisationCoefficients (const LocalEqualisationSettings& settings);

/** The integer tables of one series term: [0] its cosine part, [1] its sine part. */
struct SeriesTermTables
{
    int32_t field[2][256];      // box-filtered value per grey level
    int32_t multiplier[2][256]; // factor per grey level of the pixel itself, |value| <= 16320
    int rowShift = 0;           // right shift of the row sums; negative means a left shift
    int shift = 0;              // right shift of the products, 1 ... 31
};

/** The tables of term k with coefficient c, or false when the term contributes nothing. */
bool makeSeriesTermTables (SeriesTermTables& tables, float frequency, double coefficient, int halfWidth,
                           int halfHeight) noexcept;

/** Working storage for addSeriesTerms. */
class SeriesTermScratch
{
public:
    /** At least count values, uninitialised; earlier contents are not kept. */
    int32_t* reserve (size_t count);

private:
    std::unique_ptr<uint8_t[]> values;
    size_t capacity = 0;
};

/** Adds the terms to the field, each pixel taking them in their order: for both parts of a
    term, the box sum of field-table values around the pixel (row sums shifted by rowShift, then
    column sums; boxes at the borders are the first or last complete box), times the multiplier
    of the pixel's own grey level. 2 halfWidth + 1 must not exceed width, nor 2 halfHeight + 1
    height.
*/
void addSeriesTerms (int16_t* field, const uint8_t* luminance, int width, int height, int halfWidth,
                     int halfHeight, const SeriesTermTables* terms, int termCount, SeriesTermScratch& scratch);
