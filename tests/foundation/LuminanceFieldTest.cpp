/*
 * Checks the step that gives each pixel of a picture a new luminance, taken from a field of 16-bit
 * values, while keeping its hue as far as the colour range allows. A table of single pixels pins
 * the result for each branch of the conversion. A random picture then shows that source and
 * destination may be the same image and that the destination's alpha is left alone.
 */
#include "foundation/LuminanceField.h"
#include "foundation/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
struct Rgb
{
    int r, g, b;
    // The test macros compare colours with this operator and print them with the one below when
    // they differ.
    bool operator== (const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<< (std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

/** The field value that asks for a grey level. */
int16_t fieldForGrey (int grey)
{
    // Grey 0 maps to -16320 and grey 255 to 16320, well inside 16 bits. The values beyond them ask
    // for levels below black or above white.
    return (int16_t) (128 * grey - 16320);
}

Rgb convertOne (Rgb source, int16_t value, uint8_t alpha = 255)
{
    SxImageRgbaBytes in (1, 1), out (1, 1);
    in.setPixel (argb::pack (alpha, (uint8_t) source.r, (uint8_t) source.g, (uint8_t) source.b), 0, 0);
    // The destination starts with other colours and its own alpha: the colours must be overwritten
    // and the 77 must stay, whatever alpha the source has.
    out.setPixel (argb::pack (77, 1, 2, 3), 0, 0);
    applyLuminanceField (out, in, &value);
    const auto p = out.getPixel (0, 0);
    EXPECT_EQ (argb::alpha (p), 77);
    return { argb::red (p), argb::green (p), argb::blue (p) };
}
} // namespace

TEST (ApplyLuminanceField, ConvertsEveryPathOfTheColourConversion)
{
    struct Case
    {
        Rgb source;
        int16_t value;
        Rgb expected;
        const char* what;
    };
    // A value of -16448 asks for level -1 and 32767 for about 383. Neighbouring sources pin the
    // thresholds: red 5 against 6 for the near-black test, and a largest channel of 126 against
    // 127 for the dark blend, where blue jumps from 33 to 27.
    const Case cases[] = {
        { { 200, 100, 50 }, fieldForGrey (117), { 195, 101, 48 }, "own luminance: the matrices are not inverses" },
        { { 200, 100, 50 }, 32767, { 254, 255, 254 }, "far out of gamut becomes the white point" },
        { { 80, 80, 80 }, fieldForGrey (200), { 200, 200, 200 }, "grey source becomes the new grey" },
        { { 5, 1, 14 }, fieldForGrey (100), { 100, 100, 100 }, "luminance zero counts as grey" },
        { { 6, 1, 14 }, fieldForGrey (100), { 104, 96, 123 }, "just outside the near-black test" },
        { { 200, 100, 50 }, -16448, { 0, 0, 0 }, "clipped low colour" },
        { { 90, 90, 90 }, -16448, { 0, 0, 0 }, "clipped low grey" },
        { { 90, 90, 90 }, 32767, { 255, 255, 255 }, "grey above white saturates" },
        { { 126, 60, 30 }, fieldForGrey (71), { 115, 61, 33 }, "dark blend at max 126" },
        { { 127, 60, 30 }, fieldForGrey (71), { 116, 62, 27 }, "no dark blend at max 127" },
        { { 20, 30, 40 }, fieldForGrey (20), { 17, 20, 23 }, "dark blend toward grey" },
        { { 100, 100, 90 }, fieldForGrey (110), { 110, 110, 99 }, "brighter, still inside the gamut" },
        { { 120, 110, 100 }, fieldForGrey (130), { 137, 129, 117 }, "brighter, still inside the gamut" },
        { { 200, 100, 50 }, fieldForGrey (180), { 254, 165, 113 }, "red edge" },
        { { 250, 240, 20 }, fieldForGrey (250), { 255, 253, 208 }, "red edge, yellow" },
        { { 40, 200, 60 }, fieldForGrey (230), { 164, 255, 171 }, "green edge" },
        { { 30, 60, 220 }, fieldForGrey (150), { 125, 147, 255 }, "blue edge" },
        { { 30, 60, 220 }, fieldForGrey (90), { 53, 84, 255 }, "blue edge, darker than white" },
        { { 126, 60, 30 }, fieldForGrey (150), { 238, 131, 72 }, "red edge with dark blend" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (convertOne (c.source, c.value), c.expected) << c.what << " " << c.source;
}

TEST (ApplyLuminanceField, SameImageGivesTheResultOfTwoImagesAndKeepsAlpha)
{
    const int width = 37, height = 23;
    SxImageRgbaBytes source (width, height), separate (width, height);
    std::mt19937 random (5);
    for (size_t i = 0; i < source.getByteCount(); ++i)
        source.getPixels()[i] = (uint8_t) random();
    // Random values cover the whole 16-bit range, so many pixels ask for levels outside 0 to 255.
    std::vector<int16_t> field ((size_t) (width * height));
    for (auto& v : field)
        v = (int16_t) random();

    SxImageRgbaBytes inPlace (source);
    applyLuminanceField (separate, source, field.data());
    // In place, a pixel must be read completely before it is written, or the new colour would feed
    // its own conversion.
    applyLuminanceField (inPlace, inPlace, field.data());

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto a = inPlace.getPixel (x, y), b = separate.getPixel (x, y);
            ASSERT_EQ (a >> 8, b >> 8) << x << "," << y;
            ASSERT_EQ (argb::alpha (a), argb::alpha (source.getPixel (x, y)));
            // The separate image was never filled, so its alpha is still the initial 0.
            ASSERT_EQ (argb::alpha (b), 0);
        }
}
