/*
 * Checks the local histogram equalisation from its parts up to the whole filter: the derived
 * settings, the sine series coefficients, the integer box sums and the final grey levels. Each
 * stage is compared with a slow, direct computation written here, exactly for the integer stage
 * and within a tolerance where rounding differs. The filter turns luminance into a field of 16-bit
 * values, and applyLuminanceField turns that field back into colours, so several helpers share the
 * mapping 128 * grey - 16320. Pictures come from seeded generators, so a failure can be repeated.
 */
#include "foundation/LocalHistogram.h"
#include "foundation/LuminanceField.h"
#include "foundation/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
/** Soft blobs over noise, so that boxes see both smooth areas and edges. */
SxImageRgbaBytes makePicture (int width, int height, unsigned seed, bool colour)
{
    // A given seed always gives the same picture. The wave runs from 18 to 238 and the noise adds
    // -20 to 20, so the clamp is needed at both ends. Remainders are cast to int before the
    // subtraction, which would otherwise wrap round in unsigned arithmetic. Alpha is random even
    // in grey pictures, so a filter that mixed it into the colours would be noticed.
    SxImageRgbaBytes picture (width, height);
    std::mt19937 random (seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const double wave = 110.0 * std::sin (x * 0.31 + seed) * std::cos (y * 0.17) + 128.0;
            const int base = std::clamp ((int) wave + (int) (random() % 41) - 20, 0, 255);
            const auto r = (uint8_t) base;
            const auto g = colour ? (uint8_t) std::clamp (base + (int) (random() % 61) - 30, 0, 255) : r;
            const auto b = colour ? (uint8_t) (random() % 256) : r;
            picture.setPixel (argb::pack ((uint8_t) (random() % 256), r, g, b), x, y);
        }
    return picture;
}

std::vector<uint8_t> luminancePlane (const SxImageRgbaBytes& picture)
{
    // Rows follow each other without padding, so pixel (x, y) is at y * width + x, as the direct
    // computations below expect.
    std::vector<uint8_t> plane;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const auto p = picture.getPixel (x, y);
            plane.push_back ((uint8_t) luminanceOf (argb::red (p), argb::green (p), argb::blue (p)));
        }
    return plane;
}

/** What the filter gives when no series term contributes: each pixel keeps its luminance. */
SxImageRgbaBytes withOwnLuminance (const SxImageRgbaBytes& source)
{
    std::vector<int16_t> field;
    for (uint8_t l : luminancePlane (source))
        field.push_back ((int16_t) (128 * l - 16320));
    // Starting from a copy keeps the source's alpha. Comparing with this image and not with the
    // source itself allows for the colour conversion, which does not return every colour exactly
    // even at its own luminance.
    SxImageRgbaBytes result (source);
    applyLuminanceField (result, source, field.data());
    return result;
}

/** The new grey levels by the same method in double precision, box by box, without tables,
    running sums or integer shifts.
*/
std::vector<int> referenceGreys (const SxImageRgbaBytes& source, float window, float factor, float terms,
                                 float smoothing, float addback)
{
    const int width = source.getWidth(), height = source.getHeight();
    const auto s = LocalEqualisationSettings::derive (width, height, window, factor, terms, smoothing, addback);
    const auto coefficients = computeEqualisationCoefficients (s);
    const auto l = luminancePlane (source);
    const int hw = s.halfWidth, hh = s.halfHeight;
    const double area = (2.0 * hw + 1) * (2.0 * hh + 1);

    std::vector<int> greys;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Near a border the box does not shrink: its centre moves inward until the whole box
            // lies in the picture. For width 60 and half-width 6, columns 0 to 6 all use centre 6.
            // The clamp needs hw <= width - 1 - hw, which the derived half sizes ensure.
            const int cx = std::clamp (x, hw, width - 1 - hw), cy = std::clamp (y, hh, height - 1 - hh);
            const int own = l[(size_t) (y * width + x)];
            // The pass-through share comes first. With a share of 1 and luminance 200 this is 128
            // * 72.5 = 9280, and the last step gives (9280 + 16320) / 128 = 200 again.
            double e = 128.0 * s.passThrough * (own - 127.5);
            for (int k = 1; k <= coefficients.activeCount; ++k)
            {
                // Each term averages the sine of the difference between this pixel and every pixel
                // of its box, itself included. Equal neighbours add nothing, darker and brighter
                // ones pull in opposite directions. Coefficients are indexed from 1, like the
                // terms.
                const double omega = LocalEqualisationSettings::termFrequency (k);
                double sum = 0.0;
                for (int qy = cy - hh; qy <= cy + hh; ++qy)
                    for (int qx = cx - hw; qx <= cx + hw; ++qx)
                        sum += std::sin (omega * (own - l[(size_t) (qy * width + qx)]));
                e += 16320.0 * coefficients.c[(size_t) k] * sum / area;
            }
            // The value is first limited to the 16-bit range of the real field and then cut to a
            // grey level, so saturation happens in the same order as in the filter.
            greys.push_back (std::clamp ((int) ((std::clamp (e, -32768.0, 32767.0) + 16320.0) / 128.0), 0, 255));
        }
    return greys;
}

/** The integral over [0, 1] of x^alpha sin(omega x) by Simpson's rule after x = t^4, which
    smooths the kink of x^alpha at 0.
*/
double integralByQuadrature (double alpha, double omega)
{
    const int steps = 40000;
    // With x = t^4, dx is 4 t^3 dt, so x^alpha dx becomes 4 t^(4 alpha + 3) dt.
    auto f = [&] (double t) { return std::pow (t, 4.0 * alpha + 3.0) * 4.0 * std::sin (omega * std::pow (t, 4.0)); };
    double sum = f (0.0) + f (1.0);
    // Simpson's weights are 1 at the ends, 4 at odd and 2 at even points, which requires an even
    // number of steps.
    for (int i = 1; i < steps; ++i)
        sum += f ((double) i / steps) * (i % 2 == 1 ? 4.0 : 2.0);
    return sum / (3.0 * steps);
}

constexpr float previewWindow = 0.4375f;
} // namespace

TEST (LocalEqualisationSettings, WindowGrowsWithTheLongerSideAndTheBoxFitsThePicture)
{
    struct Case
    {
        int width, height;
        float window;
        int windowSize, halfWidth, halfHeight;
    };
    // The window depends on the longer side, so 1301 x 1000 and 1301 x 867 agree, as do 6000 x
    // 4000 and 1000 x 6000. Half sizes are the window halved and rounded down, 15 giving 7, and
    // are limited per direction: height 6 allows 2, since a box of 5 rows fits and one of 7 does
    // not. A negative window gives a box of one pixel.
    const Case cases[] = {
        { 1301, 1000, previewWindow, 68, 34, 34 },
        { 1301, 867, previewWindow, 68, 34, 34 },
        { 6000, 4000, previewWindow, 314, 157, 157 },
        { 1000, 6000, previewWindow, 314, 157, 157 },
        { 40, 6000, 1.0f, 39, 19, 19 },      // limited by the width
        { 1, 50, previewWindow, 0, 0, 0 },
        { 300, 6, previewWindow, 15, 7, 2 }, // a panorama lower than the box
        { 300, 1, previewWindow, 15, 7, 0 },
        { 100, 100, -1.0f, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto s = LocalEqualisationSettings::derive (c.width, c.height, c.window, 0.6f, 1.0f, 0.15f, 0.0f);
        EXPECT_EQ (s.windowSize, c.windowSize) << c.width << "x" << c.height;
        EXPECT_EQ (s.halfWidth, c.halfWidth) << c.width << "x" << c.height;
        EXPECT_EQ (s.halfHeight, c.halfHeight) << c.width << "x" << c.height;
    }

    const auto s = LocalEqualisationSettings::derive (100, 100, previewWindow, 0.6f, 1.0f, 0.15f, 0.25f);
    EXPECT_EQ (s.termCount, 15);
    // The factor and the addback are stored as their complements: 1 - 0.6 for the exponent and 1 -
    // 0.25 for the pass-through. The comparisons are exact, so the settings have to be computed in
    // float as well.
    EXPECT_EQ (s.exponent, 1.0f - 0.6f);
    EXPECT_EQ (s.passThrough, 0.75f);
    EXPECT_EQ (s.smoothingWidth, 100.0f * 0.15f);
    // 0.06 of 15 terms is 0.9, which counts as no term at all.
    EXPECT_EQ (LocalEqualisationSettings::derive (100, 100, previewWindow, 0.6f, 0.06f, 0, 0).termCount, 0);
    EXPECT_EQ (LocalEqualisationSettings::termFrequency (1), 3.14159265f / 255.0f * 0.5f);
}

TEST (EqualisationCoefficients, MatchTheIntegralOfTheCumulationFunction)
{
    for (double alpha : { 0.0, 0.1, 0.35, 0.6, 1.0 })
        for (int k = 1; k <= 15; ++k)
        {
            const double omega = (k - 0.5) * 3.14159265358979323846;
            // The series stands for a function on both sides of zero, and the integral covers one
            // side. For alpha 0 it is 1 / omega, because the cosine of (k - 1/2) pi is zero, and
            // doubling it gives the closed form checked last.
            const double expected = std::pow (2.0, alpha + 1.0) * integralByQuadrature (alpha, omega);
            // The gamma polynomial is good to about 3e-7.
            EXPECT_NEAR (cumulationSineCoefficient (alpha, k), expected, 1.0e-6) << alpha << " " << k;
        }
    // The sign function: 2 / ((k - 1/2) pi).
    EXPECT_NEAR (cumulationSineCoefficient (0.0, 4), 2.0 / (3.5 * 3.14159265358979323846), 1.0e-9);
}

TEST (EqualisationCoefficients, ActiveTermsStopWhereTheTailIsBelowTheTolerance)
{
    // Without a cumulation term beyond the pass-through only rounding noise is left.
    const auto identity = computeEqualisationCoefficients (
        LocalEqualisationSettings::derive (100, 100, previewWindow, 0.0f, 1.0f, 0.15f, 0.0f));
    // One term stays active although no coefficient reaches the tolerance. A count of 0 is
    // expected below, where the settings hold no terms.
    EXPECT_EQ (identity.activeCount, 1);
    for (int k = 1; k <= 15; ++k)
        EXPECT_LT (std::abs (identity.c[(size_t) k]), 1.0e-6) << k;

    EXPECT_EQ (computeEqualisationCoefficients (LocalEqualisationSettings::derive (100, 100, previewWindow, 0.6f, 0.05f, 0.15f, 0.0f))
                   .activeCount,
               0);

    // The smoothing taper shortens the series: the tail of the dropped terms stays below the
    // tolerance, and adding the last active term reaches it.
    const auto s = LocalEqualisationSettings::derive (100, 100, previewWindow, 0.4f, 1.0f, 0.15f, 0.0f);
    const auto c = computeEqualisationCoefficients (s);
    // Both bounds are needed for the check to mean something: at least one term must have been
    // dropped and more than one kept.
    ASSERT_GT (c.activeCount, 1);
    ASSERT_LT (c.activeCount, 15);
    double tail = 0.0;
    // The sum runs from the last term down to the first dropped one, so it holds just the terms
    // the filter will leave out.
    for (int k = 15; k > c.activeCount; --k)
        tail += std::abs (c.c[(size_t) k]);
    EXPECT_LT (tail, 0.0025);
    EXPECT_GE (tail + std::abs (c.c[(size_t) c.activeCount]), 0.0025);
}

TEST (AddSeriesTerms, IntegerPipelineEqualsDirectBoxSumsTermAfterTerm)
{
    struct Case
    {
        int width, height, halfWidth, halfHeight, rowShift;
    };
    // The first group covers a box as large as the picture (9 x 9 with half sizes 4), pictures of
    // one column or one row, and boxes of a single pixel. A row shift of -1 stands for doubling
    // the row sum.
    const Case cases[] = {
        { 17, 13, 3, 2, 3 }, { 9, 9, 4, 4, 0 }, { 1, 5, 0, 2, 1 }, { 20, 1, 2, 0, -1 }, { 6, 7, 0, 0, -1 }, { 150, 90, 20, 11, 5 },
        // Wide enough to be split into several bands of columns; then into tiles of rows and
        // columns, the rows' bands starting away from the top and bottom borders.
        { 700, 40, 9, 6, 4 }, { 300, 400, 5, 7, 4 },
    };
    std::mt19937 random (11);
    for (const auto& c : cases)
    {
        // Two terms with tables far beyond the real ones, so that the field clamps and the
        // order in which a pixel takes the terms shows.
        SeriesTermTables terms[2];
        for (auto& tables : terms)
        {
            tables.rowShift = c.rowShift;
            tables.shift = 13;
            for (int part = 0; part < 2; ++part)
                for (int i = 0; i < 256; ++i)
                {
                    // Field entries span -2^20 to 2^20 - 1 and multipliers -16320 to 16320.
                    // Clamping makes the order visible: 32000 + 2000 is held at 32767 and minus
                    // 1000 gives 31767, while subtracting first ends at 32767.
                    tables.field[part][i] = (int32_t) (random() % (1u << 21)) - (1 << 20);
                    tables.multiplier[part][i] = (int32_t) (random() % 32641) - 16320;
                }
        }
        const int w = c.width, h = c.height;
        std::vector<uint8_t> l ((size_t) (w * h));
        std::vector<int16_t> field ((size_t) (w * h));
        for (auto& v : l)
            v = (uint8_t) random();
        for (auto& v : field)
            v = (int16_t) ((int) (random() % 65536) - 32768);

        // The copy has to be taken before the call below, which adds to the field in place.
        auto expected = field;
        for (const auto& tables : terms)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    const int cx = std::clamp (x, c.halfWidth, w - 1 - c.halfWidth);
                    const int cy = std::clamp (y, c.halfHeight, h - 1 - c.halfHeight);
                    const uint8_t own = l[(size_t) (y * w + x)];
                    // 64-bit sums keep the direct computation clear of overflow, whatever the
                    // tables hold.
                    int64_t e = expected[(size_t) (y * w + x)];
                    for (int part = 0; part < 2; ++part)
                    {
                        int64_t box = 0;
                        for (int qy = cy - c.halfHeight; qy <= cy + c.halfHeight; ++qy)
                        {
                            int64_t row = 0;
                            for (int qx = cx - c.halfWidth; qx <= cx + c.halfWidth; ++qx)
                                row += tables.field[part][l[(size_t) (qy * w + qx)]];
                            // The shift applies to each row sum before the rows are added, so
                            // every row loses its own low bits; shifting the whole box once would
                            // give other results. Shifting a negative sum rounds down: -3 >> 1 is
                            // -2.
                            box += c.rowShift >= 0 ? row >> c.rowShift : row * 2;
                        }
                        // 1 << 12 is half of 1 << 13 and rounds the product to the nearest step.
                        // The clamp follows each of the two parts, not their sum.
                        e += ((1 << 12) + (box >> 16) * tables.multiplier[part][own]) >> 13;
                        e = std::clamp<int64_t> (e, -32768, 32767);
                    }
                    expected[(size_t) (y * w + x)] = (int16_t) e;
                }

        SeriesTermScratch scratch;
        addSeriesTerms (field.data(), l.data(), w, h, c.halfWidth, c.halfHeight, terms, 2, scratch);
        EXPECT_EQ (field, expected) << w << "x" << h;
    }
}

TEST (EqualiseLocalHistogram, GreyLevelsMatchTheDoublePrecisionMethod)
{
    struct Case
    {
        int width, height;
        float window, factor, terms, smoothing, addback;
    };
    const Case cases[] = {
        { 48, 32, previewWindow, 0.4f, 1.0f, 0.15f, 0.0f },  // the style's weakest setting
        { 48, 32, previewWindow, 0.9f, 1.0f, 0.15f, 0.0f },  // and its strongest
        { 40, 44, 3.0f, 0.9f, 1.0f, 0.15f, 0.0f },            // a box of 15 x 15
        { 40, 30, 3.0f, 1.0f, 1.0f, 0.0f, 0.5f },             // plain equalisation, no smoothing, half pass-through
        { 40, 30, 3.0f, 0.7f, 0.5f, 0.3f, 0.0f },             // fewer terms
        { 300, 6, previewWindow, 0.9f, 1.0f, 0.15f, 0.0f },   // a panorama: the box's height is limited
        { 1, 30, previewWindow, 0.9f, 1.0f, 0.15f, 0.0f },
    };
    for (const auto& c : cases)
    {
        // A grey source keeps red, green and blue equal through the conversion, so the red channel
        // alone can be compared with the expected grey.
        const auto source = makePicture (c.width, c.height, 3, false);
        SxImageRgbaBytes result (c.width, c.height);
        equaliseLocalHistogram (result, source, c.window, c.factor, c.terms, c.smoothing, c.addback);
        const auto expected = referenceGreys (source, c.window, c.factor, c.terms, c.smoothing, c.addback);

        int worst = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                const auto p = result.getPixel (x, y);
                ASSERT_EQ (argb::red (p), argb::green (p));
                ASSERT_EQ (argb::red (p), argb::blue (p));
                worst = std::max (worst, std::abs (argb::red (p) - expected[(size_t) (y * c.width + x)]));
            }
        // One level of difference is allowed for the integer tables and shifts, which round where
        // the reference keeps doubles.
        EXPECT_LE (worst, 1) << c.width << "x" << c.height << " factor " << c.factor;
    }
}

TEST (EqualiseLocalHistogram, KeepsEachLuminanceWhenNoTermContributes)
{
    struct Case
    {
        SxImageRgbaBytes source;
        float factor, terms;
        const char* what;
    };
    // In a picture of one colour every difference within a box is 0, and so is its sine: even the
    // strong factor of 0.9 must add nothing.
    SxImageRgbaBytes flat (30, 20);
    flat.fill (argb::pack (200, 90, 90, 90));
    Case cases[] = {
        { makePicture (40, 30, 7, true), 0.6f, 0.05f, "no terms" },
        { makePicture (40, 30, 7, true), 0.0f, 1.0f, "exponent 1: the cumulation is the pass-through" },
        { SxImageRgbaBytes (flat), 0.9f, 1.0f, "one grey everywhere" },
    };
    for (auto& c : cases)
    {
        SxImageRgbaBytes result (c.source.getWidth(), c.source.getHeight());
        equaliseLocalHistogram (result, c.source, previewWindow, c.factor, c.terms, 0.15f, 0.0f);
        const auto expected = withOwnLuminance (c.source);
        int differing = 0;
        for (int y = 0; y < c.source.getHeight(); ++y)
            for (int x = 0; x < c.source.getWidth(); ++x)
                differing += (result.getPixel (x, y) >> 8) != (expected.getPixel (x, y) >> 8);
        EXPECT_EQ (differing, 0) << c.what;
    }
}

TEST (EqualiseLocalHistogram, PixelsNearTheBordersUseTheFirstAndLastCompleteBox)
{
    // Window 2.2 on 60 x 40 gives a box of 13 x 13 (half-size 6).
    auto source = makePicture (60, 40, 9, false);
    const int h = 6;
    // Each border pixel gets the value of the pixel at the centre of its shifted box. Both then
    // have the same luminance and the same box, and must give the same result: (0, 0) pairs with
    // (6, 6), (59, 39) with (53, 33) and (20, 2) with (20, 6).
    source.setPixel (source.getPixel (h, h), 0, 0);
    source.setPixel (source.getPixel (59 - h, 39 - h), 59, 39);
    source.setPixel (source.getPixel (20, h), 20, 2);
    SxImageRgbaBytes result (60, 40);
    equaliseLocalHistogram (result, source, 2.2f, 0.9f, 1.0f, 0.15f, 0.0f);
    ASSERT_EQ (LocalEqualisationSettings::derive (60, 40, 2.2f, 0.9f, 1.0f, 0.15f, 0.0f).halfWidth, h);

    EXPECT_EQ (result.getPixel (0, 0) >> 8, result.getPixel (h, h) >> 8);
    EXPECT_EQ (result.getPixel (59, 39) >> 8, result.getPixel (59 - h, 39 - h) >> 8);
    EXPECT_EQ (result.getPixel (20, 2) >> 8, result.getPixel (20, h) >> 8);
    // One column further the box has moved on, which shows that the equalities above do not come
    // from a constant result.
    EXPECT_NE (result.getPixel (h + 1, h) >> 8, result.getPixel (h, h) >> 8);
}

TEST (EqualiseLocalHistogram, InPlaceEqualsSeparateImagesAndAlphaIsKept)
{
    const auto source = makePicture (64, 48, 13, true);
    SxImageRgbaBytes separate (64, 48);
    // The alpha of 33 marks the destination: with separate images its own alpha must stay, while
    // the in-place image keeps the source's.
    separate.fill (argb::pack (33, 0, 0, 0));
    SxImageRgbaBytes inPlace (source);
    equaliseLocalHistogram (separate, source, previewWindow, 0.65f, 1.0f, 0.15f, 0.0f);
    equaliseLocalHistogram (inPlace, inPlace, previewWindow, 0.65f, 1.0f, 0.15f, 0.0f);

    int changed = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
        {
            ASSERT_EQ (inPlace.getPixel (x, y) >> 8, separate.getPixel (x, y) >> 8);
            ASSERT_EQ (argb::alpha (inPlace.getPixel (x, y)), argb::alpha (source.getPixel (x, y)));
            ASSERT_EQ (argb::alpha (separate.getPixel (x, y)), 33);
            changed += (inPlace.getPixel (x, y) >> 8) != (source.getPixel (x, y) >> 8);
        }
    // More than half of the 3072 pixels must change, otherwise a filter that did nothing would
    // pass the checks above.
    EXPECT_GT (changed, 64 * 48 / 2);
}
