/*
 * Checks the toning of an image in place, where dark pixels run from black to the tone colour and
 * light ones from the tone colour to white, and strength blends the result with the original.
 * Fixed cases and a plain rewrite of the arithmetic give the expected channels, and alpha has to
 * survive. The last test compares a clipped region and the unbounded marker with toning the whole
 * image.
 */
#include "foundation/Toning.h"

#include "PixelFixtures.h"

#include <gtest/gtest.h>

using namespace pixelfixtures;

namespace
{
constexpr PackedArgb defaultTone = argb::pack (255, 103, 91, 26);

PackedArgb toned (PackedArgb pixel, float strength, PackedArgb tone = defaultTone)
{
    SxImageRgbaBytes image (1, 1);
    image.setPixel (pixel, 0, 0);
    applyToning (image, tone, nullptr, strength);
    return image.getPixel (0, 0);
}
} // namespace

TEST (ApplyToning, TonesShadowsFromBlackAndHighlightsToWhite)
{
    struct Case { uint8_t r, g, b; float strength; uint8_t er, eg, eb; };
    // For grey 64 at full strength the mean is 0.251 of full scale, so each tone channel is scaled
    // by 0.502: 103 gives 51, 91 gives 45 and 26 gives 13. At strength 0.5 the red is (51 + 64) /
    // 2 = 57.5, cut to 57.
    const Case cases[] = {
        { 127, 127, 128, 1.0f, 102, 90, 25 },
        { 128, 128, 128, 1.0f, 103, 91, 26 },
        { 200, 200, 200, 1.0f, 189, 184, 156 },
        { 64, 64, 64, 1.0f, 51, 45, 13 },
        { 64, 64, 64, 0.5f, 57, 54, 38 },
        { 0, 0, 0, 1.0f, 0, 0, 0 },
        { 0, 0, 0, 0.3f, 0, 0, 0 },
        { 255, 255, 255, 1.0f, 255, 255, 255 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (toned (argb::pack (77, c.r, c.g, c.b), c.strength), argb::pack (77, c.er, c.eg, c.eb))
            << (int) c.r << "," << (int) c.g << "," << (int) c.b << " at " << c.strength;
}

TEST (ApplyToning, StrengthZeroKeepsEveryPixelAndAlphaNeverChanges)
{
    const auto original = randomRgba (23, 17, 5);
    SxImageRgbaBytes image (original);
    applyToning (image, defaultTone, nullptr, 0.0f);
    EXPECT_EQ (bytesOf (image), bytesOf (original));

    applyToning (image, argb::pack (9, 250, 10, 130), nullptr, 0.8f);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x)
            ASSERT_EQ (argb::alpha (image.getPixel (x, y)), argb::alpha (original.getPixel (x, y)));
}

TEST (ApplyToning, MatchesThePerPixelArithmeticForEveryGreyAndStrength)
{
    // The per-pixel arithmetic written out plainly, against the table-driven implementation.
    const auto expected = [] (int grey, float tone, float s) {
        const float m = (float) (3 * grey) / 765.0f;
        float t, value;
        if (m <= 0.5f)
        {
            t = 2.0f * m;
            value = t * tone;
        }
        else
        {
            t = (float) (1.0 - 2.0 * (double) (m - 0.5f));
            value = tone * t + (1.0f - t) * 255.0f;
        }
        // The toned value is cut to an integer before blending and the blend is cut again, so
        // merging the two steps would shift some levels by one. Strength 1.3 can leave the byte
        // range: grey 64 with tone 26 gives 13 x 1.3 - 64 x 0.3 = -2.3, which is held at 0.
        const int toned = std::min (255, std::max (0, (int) value));
        return std::min (255, std::max (0, (int) ((float) toned * s + (float) grey * (1.0f - s))));
    };
    for (float strength : { 0.875f, 0.37f, 1.3f })
    {
        SxImageRgbaBytes ramp (256, 1);
        for (int grey = 0; grey < 256; ++grey)
            ramp.setPixel (argb::pack (255, (uint8_t) grey, (uint8_t) grey, (uint8_t) grey), grey, 0);
        applyToning (ramp, defaultTone, nullptr, strength);
        for (int grey = 0; grey < 256; ++grey)
        {
            const auto result = ramp.getPixel (grey, 0);
            ASSERT_EQ (argb::red (result), expected (grey, 103.0f, strength)) << grey << " at " << strength;
            ASSERT_EQ (argb::blue (result), expected (grey, 26.0f, strength)) << grey << " at " << strength;
        }
    }
}

TEST (ApplyToning, RegionIsClippedAndTheUnboundedMarkerTonesEverything)
{
    const auto original = randomRgba (12, 9, 8);
    SxImageRgbaBytes image (original);
    // The right and bottom edges are inclusive once their fractions are dropped, and the negative
    // top is clipped to row 0.
    const PixelRegion region { 2.5f, -3.0f, 6.9f, 4.2f };  // columns 2..6, rows 0..4
    applyToning (image, defaultTone, &region, 1.0f);

    SxImageRgbaBytes whole (original);
    applyToning (whole, defaultTone, nullptr, 1.0f);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
        {
            const bool inside = x >= 2 && x <= 6 && y <= 4;
            ASSERT_EQ (image.getPixel (x, y), inside ? whole.getPixel (x, y) : original.getPixel (x, y)) << x << "," << y;
        }

    SxImageRgbaBytes marked (original);
    const auto unbounded = PixelRegion::unbounded();
    applyToning (marked, defaultTone, &unbounded, 1.0f);
    EXPECT_EQ (bytesOf (marked), bytesOf (whole));
}
