/*
 * Renders small generated photos through three black-and-white styles and checks their parameters,
 * saved state, spotlights, picture steps and built-in presets. A list of style makers feeds the
 * same test body to each style; an effect is built, given fixed settings, and passed with a photo
 * to a new renderer for each picture. The picture tests compare renders with each other or with
 * the input photo, not with stored images. Where spotlights matter they are kept private to the
 * effect, away from the shared list. The preset tests delete and refill the effects' preset
 * folders on disk.
 */
#include "foundation/Random.h"
#include "foundation/ResourceArchive.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "foundation/Toning.h"
#include "layers/BlackWhite.h"
#include "layers/EffectStackRenderer.h"
#include "layers/LayerCallback.h"
#include "layers/MurovelBlackWhite.h"
#include "layers/MurovelInfrared.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>

namespace
{
/** A small photo with gradients in all three colours and a varied alpha column on the left. */
OwnedImage makeGradientPhoto (int width = 96, int height = 64)
{
    OwnedImage photo (new SxImageRgbaBytes (width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The left column has alphas 0, 4, 8 and so on, starting again at 0 every 64 rows; the
            // other pixels are opaque. Tests of alpha therefore look at column 0.
            const auto alpha = (uint8_t) (x == 0 ? (y * 4) & 255 : 255);
            photo->setPixel (argb::pack (alpha, (uint8_t) (x * 255 / width), (uint8_t) (y * 255 / height),
                                         (uint8_t) ((x * y) & 255)),
                             x, y);
        }
    return photo;
}

using StyleMaker = std::function<std::unique_ptr<BlackWhite>()>;
// Gives the styles in a fixed order. The names are compared with getTypeName, and the position
// picks both the seed and the row of recorded values in the last test, so a new style belongs at
// the end.
const std::vector<std::pair<const char*, StyleMaker>>& styleMakers()
{
    static const std::vector<std::pair<const char*, StyleMaker>> list {
        { "Zezor & Vurud", [] { return std::make_unique<BlackWhite>(); } },
        { "Murovel B&W", [] { return std::make_unique<MurovelBlackWhite>(); } },
        { "Infrared", [] { return std::make_unique<MurovelInfrared>(); } },
    };
    return list;
}

/** Fixed settings with a visible effect of every step. */
void setTypicalParameters (BlackWhite& effect)
{
    // The tone colour stays as the effect drew it when it was made, so two effects set up here can
    // still differ; comparisons need one effect or copied parameters. Grain is off until a test
    // asks for it.
    auto& p = effect.getParameters();
    p.red = 0.3f;
    p.green = 0.3f;
    p.blue = 0.4f;
    p.blackWhiteStrength = 1.0f;
    p.contrast = 0.5f;
    p.spotlightStrength = 0.75f;
    p.softenSharpen = 0.3f;
    p.darkenBrighten = 0.2f;
    p.toneStrength = 0.3f;
    p.grainStrength = 0.0f;
    p.grainFileName = {};
    // Has to come before the clear: it makes getSpotlights refer to the effect's own list, and
    // clearing earlier would empty whichever list was in use.
    effect.setUsesPrivateSpotlights (true);
    effect.getSpotlights().clear();
}

std::vector<uint8_t> bytesOf (const SxImageRgbaBytes& image)
{
    return { image.getPixels(), image.getPixels() + image.getByteCount() };
}

OwnedImage renderOnce (BlackWhite& effect, SxImageRgbaBytes& photo, bool finalRender = false)
{
    // The renderer lives for one picture, so anything that carries over from one call to the next
    // is held by the effect.
    EffectStackRenderer renderer (photo, effect);
    return renderer.render (finalRender);
}

SpotlightEllipse spotlight (float cx, float cy, float rx, float ry)
{
    SpotlightEllipse e;
    e.centre = DocumentPoint::of (cx, cy);
    e.radii = DocumentPoint::of (rx, ry);
    return e;
}
} // namespace

TEST (BlackWhiteParameters, RandomisingStaysInEachStylesRanges)
{
    const auto grains = ResourceArchive::getEntryNames (BlackWhite::grainGroup, false);
    // Without any grain names the check of the drawn name below could not succeed, so the test
    // stops here.
    ASSERT_FALSE (grains.isEmpty());

    for (const auto& [name, make] : styleMakers())
    {
        auto effect = make();
        EXPECT_EQ (effect->getTypeName(), name);
        for (int i = 0; i < 300; ++i)
        {
            effect->randomize();
            const auto& p = effect->getParameters();
            // The three weights share a total of 1. Blue may fall short of 0 by a millionth, which
            // leaves room for float rounding.
            ASSERT_LT (p.red, 0.6f);
            ASSERT_GE (p.red, 0.0f);
            ASSERT_GE (p.green, 0.0f);
            ASSERT_GE (p.blue, -1.0e-6f);
            ASSERT_NEAR (p.red + p.green + p.blue, 1.0f, 1.0e-6f);
            ASSERT_TRUE (p.blackWhiteStrength >= 0.75f && p.blackWhiteStrength < 1.0f);
            ASSERT_TRUE (p.contrast >= 0.25f && p.contrast < 1.0f);
            ASSERT_TRUE (p.spotlightStrength >= 0.5f && p.spotlightStrength < 1.0f);
            ASSERT_TRUE (p.softenSharpen >= -0.5f && p.softenSharpen < 0.5f);
            ASSERT_TRUE (p.darkenBrighten >= -0.5f && p.darkenBrighten < 0.5f);
            ASSERT_TRUE (p.toneStrength >= 0.0f && p.toneStrength < 0.35f);
            ASSERT_TRUE (p.grainStrength >= 0.0f && p.grainStrength < 0.65f);
            for (auto byte : { argb::red (p.toneColour), argb::green (p.toneColour), argb::blue (p.toneColour) })
                ASSERT_TRUE (byte >= 25 && byte <= 69);
            ASSERT_EQ (argb::alpha (p.toneColour), 255);
            ASSERT_TRUE (grains.contains (p.grainFileName)) << p.grainFileName;
        }
    }
}

TEST (BlackWhiteParameters, RandomisingLeavesTheSpotlightsAlone)
{
    BlackWhite effect;
    effect.setUsesPrivateSpotlights (true);
    effect.getSpotlights() = { spotlight (10, 10, 5, 5) };
    effect.randomize();
    ASSERT_EQ (effect.getSpotlights().size(), 1u);
    EXPECT_EQ (effect.getSpotlights()[0].centre.x, 10.0f);
}

TEST (BlackWhiteParameters, ChannelRebalanceKeepsProportionsWithAOnePercentFloor)
{
    // In the third case 0.1 is left and both weights are 0, so the floor makes them equal and each
    // gets 0.05. In the fourth, 0.001 is raised to one percent and takes 0.01 x 0.5 = 0.005, while
    // the other gets 0.999 / 1.009 x 0.5 = 0.49504. A changed weight of 1 leaves 0 for both.
    struct Case { float changed, a, b, expectedA, expectedB; } cases[] = {
        { 0.5f, 0.3f, 0.2f, 0.3f, 0.2f },
        { 1.0f, 0.3f, 0.2f, 0.0f, 0.0f },
        { 0.9f, 0.0f, 0.0f, 0.05f, 0.05f },
        { 0.5f, 0.999f, 0.001f, 0.49504f, 0.005f },
    };
    for (const auto& c : cases)
    {
        float a = c.a, b = c.b;
        rebalanceChannelWeights (c.changed, a, b);
        EXPECT_NEAR (a, c.expectedA, 1.0e-5f) << c.changed << " " << c.a << " " << c.b;
        EXPECT_NEAR (b, c.expectedB, 1.0e-5f) << c.changed << " " << c.a << " " << c.b;
    }
}

TEST (BlackWhiteParameters, SlidersOfTheRgbRowRebalanceTheOtherTwo)
{
    BlackWhite effect;
    auto& p = effect.getParameters();
    // The effect tells sliders apart by component name, so these strings are part of what is
    // tested.
    juce::Component green ("redGreenBlueSliderGreen"), other ("contrastOutsideSlider");

    p.red = 0.2f;
    p.green = 0.6f;
    p.blue = 0.6f;
    // Green holds 0.6, so 0.4 is left for red and blue in their old ratio of 0.2 to 0.6: 0.1 and
    // 0.3.
    effect.controlChanged (&green);
    EXPECT_NEAR (p.red, 0.1f, 1.0e-6f);
    EXPECT_NEAR (p.blue, 0.3f, 1.0e-6f);
    EXPECT_EQ (p.green, 0.6f);

    // The weights now add up to 1.8, and a slider outside the RGB row must leave them so.
    p.red = 0.9f;
    effect.controlChanged (&other);
    EXPECT_EQ (p.red, 0.9f);
}

TEST (BlackWhiteParameters, TabNames)
{
    BlackWhite effect;
    EXPECT_EQ (effect.getTabName (0), "Adjust");
    EXPECT_EQ (effect.getTabName (2), "Grain");
    EXPECT_EQ (effect.getTabName (3), "");
    EXPECT_EQ (effect.getTabName (-1), "");
}

TEST (BlackWhiteState, SavedSetLoadsBackIntoEveryStyle)
{
    // The odd size makes the half width 650.5, so a conversion that rounds it to a whole number
    // shows up in the checks below.
    auto photo = makeGradientPhoto (1301, 867);
    BlackWhite source;
    EffectStackRenderer stack (*photo, source);
    setTypicalParameters (source);
    source.getParameters().grainFileName = "Grain-02";
    source.getParameters().toneColour = argb::pack (255, 40, 50, 60);
    source.getSpotlights() = { spotlight (650, 433, 300, 200), spotlight (100, 100, 50, 60) };

    SxPropertySet set;
    source.saveState (set, {});
    // The first spotlight's keys have no number and the second's end in 1, as in ellipseXValue and
    // ellipseXValue1.
    for (const char* key : { "grainFileName", "grainStrength", "redColorOutsideStrength", "greenColorOutsideStrength",
                             "blueColorOutsideStrength", "saturationOutsideStrength", "contrastOutsideStrength",
                             "brightnessOutsideStrength", "blurOutsideStrength", "brightnessStrength", "toneColorStrength",
                             "toneColorRed", "toneColorGreen", "toneColorBlue", "toneColorAlpha", "numberEllipses",
                             "ellipseXValue1", "layerOpacity" })
        EXPECT_TRUE (set.containsKey (key)) << key;
    EXPECT_EQ (set.getValue ("toneColorRed"), "40");
    // The saved position is scaled so that half the photo's width is 500 units: 650 of 650.5
    // becomes about 499.62. Loading reverses this, which is why the radius further down is
    // compared with a small tolerance.
    EXPECT_NEAR (set.getDoubleValue ("ellipseXValue", 0), 500.0 * 650.0 / 650.5, 1.0e-3); // 1000-unit frame
    EXPECT_EQ (source.getSpotlights()[0].centre.x, 650.0f); // the live spotlights did not move

    for (const auto& [name, make] : styleMakers())
    {
        auto target = make();
        EffectStackRenderer targetStack (*photo, *target);
        LayerStateOptions options;
        options.privateSpotlights = true;
        target->loadState (set, options);

        const auto& a = source.getParameters();
        const auto& b = target->getParameters();
        EXPECT_EQ (b.red, a.red) << name;
        EXPECT_EQ (b.contrast, a.contrast) << name;
        EXPECT_EQ (b.darkenBrighten, a.darkenBrighten) << name;
        EXPECT_EQ (b.toneColour, a.toneColour) << name;
        EXPECT_EQ (b.grainFileName, "Grain-02") << name;
        ASSERT_EQ (target->getSpotlights().size(), 2u) << name;
        EXPECT_NEAR (target->getSpotlights()[1].radii.y, 60.0f, 1.0e-3f) << name;
        EXPECT_TRUE (gSpotlightEllipses.empty()) << name; // private lists stay private
    }
}

TEST (BlackWhiteState, HostileAndMissingValuesAreHeldToTheirRanges)
{
    SxPropertySet set;
    set.setValue ("redColorOutsideStrength", "7.5");
    set.setValue ("greenColorOutsideStrength", "nan");
    set.setValue ("blueColorOutsideStrength", "-3");
    set.setValue ("blurOutsideStrength", "-1e30");
    set.setValue ("brightnessStrength", "inf");
    set.setValue ("contrastOutsideStrength", "abc");
    set.setValue ("toneColorRed", "300");
    set.setValue ("toneColorGreen", "-4");
    set.setValue ("toneColorBlue", "12.7");
    set.setValue ("grainFileName", "Grain-03.JPG");

    BlackWhite effect;
    LayerStateOptions options;
    options.privateSpotlights = true;
    effect.loadState (set, options);

    // Numbers outside a range stop at its nearest end, so 7.5 reads 1 and -1e30 reads -1, and
    // infinity counts as too large. Text that is no number, nan included, reads 0. Colour bytes
    // are held to 0 to 255 and lose their fraction: 300 gives 255 and 12.7 gives 12. The grain
    // name loses its extension.
    const auto& p = effect.getParameters();
    EXPECT_EQ (p.red, 1.0f);
    EXPECT_EQ (p.green, 0.0f);
    EXPECT_EQ (p.blue, 0.0f);
    EXPECT_EQ (p.softenSharpen, -1.0f);
    EXPECT_EQ (p.darkenBrighten, 1.0f);
    EXPECT_EQ (p.contrast, 0.0f);
    EXPECT_EQ (p.toneColour, argb::pack (0, 255, 0, 12)); // a missing alpha reads 0
    EXPECT_EQ (p.grainFileName, "Grain-03");
    EXPECT_TRUE (effect.getSpotlights().empty());

    // A new effect keeps the tone colour's alpha default.
    EXPECT_EQ (argb::alpha (BlackWhite().getParameters().toneColour), 255);
}

TEST (BlackWhiteSpotlights, DefaultSpotlightTouchesTheEdgesOfTheWorkingImage)
{
    struct Callback : LayerCallback
    {
        SxImageRgbaBytes image { 1301, 867 };
        SxImageRgbaBytes* getWorkingImage() override { return &image; }
        SxImageRgbaBytes* getSourceImage() override { return &image; }
        void repaintDocument() override {}
        void layerChanged() override {}
        void selectTool (SxTool*) override {}
    } callback;

    // Declared after the callback and so destroyed before it, which keeps the pointer passed below
    // valid for the effect's whole life.
    BlackWhite effect;
    effect.setLayerCallback (&callback);
    effect.setUsesPrivateSpotlights (true);
    // Needs the callback set first, because the spotlight takes its size from the working image.
    // Integer halves are used: 1301 / 2 gives 650 and 867 / 2 gives 433, for centre and radii
    // alike.
    effect.resetSpotlights();
    ASSERT_EQ (effect.getSpotlights().size(), 1u);
    const auto& e = effect.getSpotlights()[0];
    EXPECT_EQ (e.centre.x, 650.0f);
    EXPECT_EQ (e.centre.y, 433.0f);
    EXPECT_EQ (e.radii.x, 650.0f);
    EXPECT_EQ (e.radii.y, 433.0f);
    EXPECT_TRUE (e.angle >= -0.1 && e.angle < 0.1);
    EXPECT_EQ (e.innerRatio, 0.4);
    EXPECT_TRUE (e.selected);
}

TEST (BlackWhiteChain, RenderWithoutSpotlightsIsBitReproducible)
{
    auto photo = makeGradientPhoto();
    for (const auto& [name, make] : styleMakers())
    {
        auto effect = make();
        setTypicalParameters (*effect);
        effect->getParameters().grainFileName = "Grain-01";
        effect->getParameters().grainStrength = 0.5f;
        // Both renders use the same effect, so the second also runs with whatever the first left
        // in it.
        auto first = renderOnce (*effect, *photo);
        auto second = renderOnce (*effect, *photo);
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (bytesOf (*first), bytesOf (*second)) << name;
    }
}

TEST (BlackWhiteChain, PicturesKeptBetweenRendersNeverShowInALaterOne)
{
    // One effect renders at one size, another size and the first again, with the grain changed
    // in between; each picture must be what a fresh effect makes of the same settings (the
    // output and working pictures are not cleared, and the stretched grain is kept).
    auto large = makeGradientPhoto (300, 200);
    auto small = makeGradientPhoto (96, 64);
    const auto freshRender = [] (const BlackWhite& like, SxImageRgbaBytes& photo, bool finalRender) {
        // A new instance draws its own settings and has rendered nothing before, so copying the
        // parameters makes it equal in settings without any kept picture. The cast relies on each
        // style's createInstance returning a BlackWhite.
        auto fresh = like.createInstance();
        auto& effect = static_cast<BlackWhite&> (*fresh);
        effect.getParameters() = like.getParameters();
        effect.setUsesPrivateSpotlights (true);
        effect.getSpotlights().clear();
        return renderOnce (effect, photo, finalRender);
    };

    for (const auto& [name, make] : styleMakers())
    {
        auto effect = make();
        setTypicalParameters (*effect);
        effect->getParameters().grainFileName = "Grain-02";
        effect->getParameters().grainStrength = 0.6f;

        // Goes large, small and large again to expose leftovers from another size, then changes
        // the grain at the same size, and finally switches from a final to a non-final render.
        const struct { SxImageRgbaBytes* photo; bool finalRender; const char* grain; } steps[] = {
            { large.get(), true, "Grain-02" }, { small.get(), false, "Grain-02" }, { large.get(), true, "Grain-02" },
            { large.get(), true, "Grain-07" }, { large.get(), false, "Grain-07" },
        };
        for (const auto& step : steps)
        {
            if (effect->getParameters().grainFileName != step.grain)
            {
                effect->getParameters().grainFileName = step.grain;
                // The effect still holds the stretched grain of the old name, so a changed name
                // needs the caches released before the next render.
                effect->releaseCaches();
            }
            auto picture = renderOnce (*effect, *step.photo, step.finalRender);
            auto expected = freshRender (*effect, *step.photo, step.finalRender);
            ASSERT_NE (picture, nullptr);
            EXPECT_EQ (bytesOf (*picture), bytesOf (*expected)) << name << " " << step.grain << " final " << step.finalRender;
        }
    }
}

TEST (BlackWhiteChain, GrainStrengthZeroEqualsNoGrain)
{
    auto photo = makeGradientPhoto();
    for (bool finalRender : { false, true })
        for (const auto& [name, make] : styleMakers())
        {
            auto effect = make();
            setTypicalParameters (*effect);
            auto plain = renderOnce (*effect, *photo, finalRender);

            // Names a grain while the strength stays 0, so the texture alone must change nothing.
            effect->getParameters().grainFileName = "Grain-04";
            auto zeroGrain = renderOnce (*effect, *photo, finalRender);
            EXPECT_EQ (bytesOf (*plain), bytesOf (*zeroGrain)) << name;

            effect->getParameters().grainStrength = 0.6f;
            auto grained = renderOnce (*effect, *photo, finalRender);
            EXPECT_NE (bytesOf (*plain), bytesOf (*grained)) << name;

            // A grain name the archive does not hold is forgotten and the picture has no grain.
            effect->getParameters().grainFileName = "No-Such-Grain";
            effect->releaseCaches(); // drops the texture held for the old name
            // The strength is still 0.6, so the match with the plain picture comes from the
            // missing grain and not from the strength.
            auto missing = renderOnce (*effect, *photo, finalRender);
            EXPECT_EQ (bytesOf (*plain), bytesOf (*missing)) << name;
            EXPECT_EQ (effect->getParameters().grainFileName, "") << name;
        }
}

TEST (BlackWhiteChain, SpotlightsDarkenOutsideAndKeepTheirInside)
{
    auto photo = makeGradientPhoto (200, 120);
    for (const auto& [name, make] : styleMakers())
    {
        auto effect = make();
        setTypicalParameters (*effect);
        effect->getParameters().softenSharpen = 0.0f; // keep the picture local for the comparison
        effect->getParameters().spotlightStrength = 0.0f; // black at 51 / 255 opacity
        auto open = renderOnce (*effect, *photo);

        effect->getSpotlights() = { spotlight (100, 60, 30, 20) };
        auto lit = renderOnce (*effect, *photo);

        // Far outside 1.15 x the radii the picture is overlaid with black at 51/255.
        for (auto [x, y] : { std::pair<int, int> { 190, 110 }, { 10, 60 }, { 100, 5 } })
        {
            // The spotlight reaches 34.5 columns and 23 rows from its centre at 100, 60, and the
            // sampled points lie outside that. Black at 51 / 255 leaves 204 / 255 of a level, so
            // 200 becomes 160; 1.5 levels cover rounding.
            const auto before = open->getPixel (x, y), after = lit->getPixel (x, y);
            EXPECT_NEAR (argb::red (after), argb::red (before) * 204.0 / 255.0, 1.5) << name << " " << x << "," << y;
            EXPECT_NEAR (argb::blue (after), argb::blue (before) * 204.0 / 255.0, 1.5) << name;
        }

        // The centre keeps its value (the mask is 0 or 1 there).
        EXPECT_NEAR (argb::red (lit->getPixel (100, 60)), argb::red (open->getPixel (100, 60)), 1.0) << name;

        // Two identical spotlights give the same picture as one where the masks are settled
        // (the union lightens their shared falloff zone, 0.37 to 1.15 of the radii).
        effect->getSpotlights() = { spotlight (100, 60, 30, 20), spotlight (100, 60, 30, 20) };
        auto twice = renderOnce (*effect, *photo);
        // The samples keep out of the falloff zone, which spans about 11 to 34.5 columns from the
        // centre: 90 to 110 lie within 10 columns, and 60 and 140 are already 40 away.
        for (int x : { 0, 20, 60, 90, 100, 110, 140, 180, 199 })
            EXPECT_NEAR (argb::green (twice->getPixel (x, 60)), argb::green (lit->getPixel (x, 60)), 1.5) << name << " " << x;

        // Two apart: each centre stays lit.
        effect->getSpotlights() = { spotlight (40, 60, 20, 20), spotlight (160, 60, 20, 20) };
        // With radii of 20 the falloff ends 23 pixels from each centre, so spotlights 120 apart do
        // not overlap. At 100, 5 the picture is dark, at about 0.8 of its open level; the 0.85 and
        // the extra 1 leave room for rounding.
        auto pair = renderOnce (*effect, *photo);
        EXPECT_NEAR (argb::red (pair->getPixel (40, 60)), argb::red (open->getPixel (40, 60)), 1.0) << name;
        EXPECT_NEAR (argb::red (pair->getPixel (160, 60)), argb::red (open->getPixel (160, 60)), 1.0) << name;
        EXPECT_LT (argb::red (pair->getPixel (100, 5)), argb::red (open->getPixel (100, 5)) * 0.85 + 1) << name;
    }
}

TEST (BlackWhiteChain, OutputKeepsTheInputAlphaAndIsGrey)
{
    auto photo = makeGradientPhoto();
    for (const auto& [name, make] : styleMakers())
    {
        auto effect = make();
        setTypicalParameters (*effect);
        // Toning would give the channels different values, so it is turned off for the grey check.
        effect->getParameters().toneStrength = 0.0f;
        // Moves softenSharpen to the other side of 0 from the typical 0.3. The alpha of column 0
        // changes from row to row, so any filtering of alpha would show.
        effect->getParameters().softenSharpen = -0.6f;
        auto out = renderOnce (*effect, *photo);
        for (int y = 0; y < photo->getHeight(); ++y)
        {
            ASSERT_EQ (argb::alpha (out->getPixel (0, y)), argb::alpha (photo->getPixel (0, y))) << name << " " << y;
            const auto pixel = out->getPixel (50, y);
            ASSERT_EQ (argb::red (pixel), argb::green (pixel)) << name;
            ASSERT_EQ (argb::green (pixel), argb::blue (pixel)) << name;
        }
    }
}

TEST (BlackWhiteChain, DarkenBrightenReachesOnlyTheStylesThatUseIt)
{
    auto photo = makeGradientPhoto();
    for (const auto& [name, make] : styleMakers())
    {
        auto effect = make();
        setTypicalParameters (*effect);
        auto before = renderOnce (*effect, *photo);
        effect->getParameters().darkenBrighten = -0.9f;
        auto after = renderOnce (*effect, *photo);
        const bool murovel = juce::String (name) == "Murovel B&W";
        // The two sides must agree: for Murovel B&W the pictures are equal, and for the other two
        // styles they must differ. A setting that stopped working in those two would fail here as
        // well.
        EXPECT_EQ (bytesOf (*before) == bytesOf (*after), murovel) << name;
    }
}

TEST (BlackWhitePresets, EveryStyleInstallsItsTwentyBuiltInPresets)
{
    const std::pair<std::function<std::unique_ptr<BlackWhite>()>, const char*> series[] = {
        { [] { return std::make_unique<BlackWhite>(); }, "B W" },
        { [] { return std::make_unique<MurovelBlackWhite>(); }, "Murovel" },
        { [] { return std::make_unique<MurovelInfrared>(); }, "Infrared" },
    };
    for (const auto& [make, prefix] : series)
    {
        auto effect = make();
        const auto folder = effect->getEffectPresetFolder();
        // Starts from an empty folder so that the counts below show what this run installed and
        // the check for no presets can hold.
        folder.deleteRecursively();
        EXPECT_FALSE (effect->hasEffectPresets());

        effect->installEmbeddedPresets();
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*.pre"), 20) << prefix;
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*.jpg"), 20) << prefix;
        EXPECT_TRUE (effect->hasEffectPresets());

        // Each preset carries every key of the style and loads into it.
        const auto first = folder.getChildFile (juce::String (prefix) + " 01.pre");
        const auto xml = juce::parseXML (first);
        ASSERT_NE (xml, nullptr) << prefix;
        EXPECT_EQ (xml->getTagName(), "plist");
        SxPropertySet preset;
        preset.restoreFromXml (*xml);
        for (const char* key : { "toneColorAlpha", "grainFileName", "brightnessStrength", "blueColorOutsideStrength" })
            EXPECT_TRUE (preset.containsKey (key)) << prefix << " " << key;
        // A preset that names a grain outside the archive would load but render without grain, so
        // the name is checked here.
        EXPECT_TRUE (ResourceArchive::getEntryNames (BlackWhite::grainGroup, false).contains (preset.getValue ("grainFileName")));

        const auto thumbnail = juce::ImageFileFormat::loadFrom (folder.getChildFile (juce::String (prefix) + " 20.jpg"));
        EXPECT_EQ (thumbnail.getWidth(), 400) << prefix;
        EXPECT_EQ (thumbnail.getHeight(), 400) << prefix;
    }
}

namespace
{
/** Installs each style's built-in presets into an empty preset folder (installing keeps presets
    already there) and calls visit with each one loaded into the style; returns how many it read.
*/
int forEachBuiltInPreset (const std::function<void (BlackWhite&, const juce::String& prefix, const juce::File&, const SxPropertySet&)>& visit)
{
    const std::pair<std::function<std::unique_ptr<BlackWhite>()>, const char*> series[] = {
        { [] { return std::make_unique<BlackWhite>(); }, "B W" },
        { [] { return std::make_unique<MurovelBlackWhite>(); }, "Murovel" },
        { [] { return std::make_unique<MurovelInfrared>(); }, "Infrared" },
    };
    int presetsRead = 0;
    for (const auto& [make, prefix] : series)
    {
        // One effect takes all 20 presets of its series in turn, so a value that a preset failed
        // to set would still come from the one before.
        auto effect = make();
        effect->getEffectPresetFolder().deleteRecursively();
        effect->installEmbeddedPresets();
        for (int i = 1; i <= 20; ++i)
        {
            const auto file = effect->getEffectPresetFolder().getChildFile (
                juce::String (prefix) + " " + juce::String (i).paddedLeft ('0', 2) + ".pre");
            const auto xml = juce::parseXML (file);
            // A preset that cannot be read is reported and left out of the returned count, and the
            // others still run.
            EXPECT_NE (xml, nullptr) << file.getFullPathName();
            if (xml == nullptr)
                continue;
            SxPropertySet preset;
            preset.restoreFromXml (*xml);
            LayerStateOptions options;
            options.privateSpotlights = true;
            effect->loadState (preset, options);
            visit (*effect, prefix, file, preset);
            ++presetsRead;
        }
    }
    return presetsRead;
}
} // namespace

TEST (BlackWhitePresets, InfraredLooksLikeInfraredAndTonesShow)
{
    int toned = 0;
    forEachBuiltInPreset ([&toned] (BlackWhite& effect, const juce::String& prefix, const juce::File& file, const SxPropertySet&) {
        const auto& p = effect.getParameters();

        // Chlorophyll glows and a blue sky darkens: green weighs most, blue least.
        if (prefix == "Infrared")
            EXPECT_TRUE (p.green > p.red && p.red > p.blue) << file.getFileName();

        // A toned preset moves a mid-grey by 10 levels or more in some channel.
        if (p.toneStrength > 0.0f)
        {
            // All four bytes are 128, so the starting pixel is the same in any channel order; the
            // indices below then pick the colours.
            uint8_t pixel[4] = { 128, 128, 128, 128 };
            // Calls the row operation directly for one pixel. With a tone strength of 0.3 the
            // blend is 0.2625, so by the toning arithmetic a tone byte of 40 moves 128 to 104, a
            // shift of 24.
            ToningRow (p.toneColour, 0.875f * p.toneStrength) (pixel, 1);
            const int shift = std::max ({ std::abs (pixel[argb::redByte] - 128), std::abs (pixel[argb::greenByte] - 128),
                                          std::abs (pixel[argb::blueByte] - 128) });
            EXPECT_GE (shift, 10) << file.getFileName();
            ++toned;
        }
    });
    // Guards against the tone check passing because no preset was toned.
    EXPECT_GE (toned, 12) << "the classic tones in every series";
}

TEST (BlackWhitePresets, EveryBuiltInPresetLoadsEachSliderValueAndSavesItBackUnchanged)
{
    const int presetsRead = forEachBuiltInPreset ([] (BlackWhite& effect, const juce::String&, const juce::File& file,
                                                      const SxPropertySet& preset) {
        LayerStateOptions options;
        options.privateSpotlights = true;
        SxPropertySet saved;
        effect.saveState (saved, options);
        for (const auto& slider : effect.getParameterTable())
        {
            // ASSERT leaves only this lambda, so the remaining presets are still checked after a
            // failure, and the preset still counts as read.
            ASSERT_TRUE (preset.containsKey (slider.key)) << file.getFileName() << " " << slider.key;
            const float stored = (float) preset.getDoubleValue (slider.key, 0.0);
            EXPECT_EQ (effect.getParameters().*slider.member, std::clamp (stored, slider.low, slider.high))
                << file.getFileName() << " " << slider.key;
            // Compares the text itself, so a preset written as 0.30 would fail if saving wrote
            // 0.3, although the numbers agree.
            EXPECT_EQ (saved.getValue (slider.key), preset.getValue (slider.key)) << file.getFileName() << " " << slider.key;
        }
    });
    // Three styles with 20 presets each; a preset that was skipped would lower the count.
    EXPECT_EQ (presetsRead, 60);
}

namespace
{
/** Every drawn value of a style's parameters, exact (hexadecimal floats). */
std::string drawnValues (const BlackWhite& effect)
{
    const auto& p = effect.getParameters();
    std::string text;
    char number[40];
    // The order here is part of the recorded strings, so adding or moving a value means recording
    // them again.
    for (float v : { p.red, p.green, p.blue, p.blackWhiteStrength, p.contrast, p.spotlightStrength, p.softenSharpen,
                     p.darkenBrighten, p.toneStrength, p.grainStrength })
    {
        std::snprintf (number, sizeof (number), "%a ", (double) v);
        text += number;
    }
    // The tone colour prints as eight hex digits with leading zeros; in the records the last two
    // are the alpha, ff.
    std::snprintf (number, sizeof (number), "%08x ", (unsigned) p.toneColour);
    return text + number + p.grainFileName.toStdString();
}
} // namespace

// Presets and tools draw whole sets of values from one seed; a style's draws must keep their
// order and arithmetic, or every generated set changes.
TEST (BlackWhiteParameters, SeededDrawsRepeatTheRecordedValues)
{
    // One block per style in the order of styleMakers, and one string per stage: as made, after
    // each of two randomize calls, and after setDefaults. In the first string the channel weights
    // are about 0.4552, 0.4528 and 0.0920, which add up to 1.
    const char* const expected[][4] = {
        {
            "0x1.d229eep-2 0x1.cfac24p-2 0x1.78a7cp-4 0x1.d7ea68p-1 0x1.b9236cp-1 0x1.e0468ep-1 -0x1.c14ba4p-3 -0x1.d3819cp-2 0x1.274432p-2 0x1.445d36p-7 3a3435ff Grain-02",
            "0x1.dc7786p-3 0x1.60597p-5 0x1.72dc88p-1 0x1.eea358p-1 0x1.6d1e94p-2 0x1.f8f6a4p-1 0x1.66e65p-2 -0x1.e67cdcp-2 0x1.660fa8p-5 0x1.2dae42p-5 2a2a3eff Grain-02",
            "0x1.444932p-2 0x1.c41738p-2 0x1.ef3f3p-3 0x1.8d8d9p-1 0x1.75b19p-2 0x1.3db4dcp-1 0x1.43decp-2 -0x1.469126p-2 0x1.d21832p-3 0x1.63b994p-2 43273aff Grain-07",
            "0x1.621d4ap-2 0x1.d16b9p-3 0x1.b52cfp-2 0x1.82b5a2p-1 0x1.f74396p-1 0x1.2315c4p-1 0x1.174b2p-3 0x1.4181p-3 0x1.015f56p-2 0x1.ebc052p-2 253f22ff Grain-11",
        },
        {
            "0x1.a10d34p-2 0x1.fda6e8p-3 0x1.601f58p-2 0x1.9eac22p-1 0x1.b19b6p-1 0x1.af59f8p-1 -0x1.ca0dap-2 -0x1.c3cfp-5 0x1.ddbc24p-4 0x1.6c043cp-2 332b3cff Grain-03",
            "0x1.148e1p-1 0x1.73c28p-2 0x1.8c858p-4 0x1.c12604p-1 0x1.33319p-1 0x1.19f826p-1 0x1.c93688p-2 -0x1.786e98p-3 0x1.4f6ffep-2 0x1.2f034p-2 32393dff Grain-11",
            "0x1.6d14d2p-4 0x1.0ffc64p-8 0x1.d03d6cp-1 0x1.f9158p-1 0x1.793574p-1 0x1.a96416p-1 -0x1.d0193ap-2 -0x1.8a28a4p-2 0x1.86147ap-5 0x1.0a4deap-3 1a382dff Grain-02",
            "0x1.8c4e26p-2 0x1.367f84p-4 0x1.1308fcp-1 0x1.bc060cp-1 0x1.cabf84p-1 0x1.14994ep-1 -0x1.3f1d7cp-2 0x1.f35c4p-4 0x1.bf2fe2p-4 0x1.ed5e44p-5 363433ff Grain-05",
        },
        {
            "0x1.e7ca76p-2 0x1.ab12bcp-2 0x1.b48b4p-4 0x1.b18acap-1 0x1.583c8p-1 0x1.f6f038p-1 0x1.9bc2d4p-2 0x1.e35b84p-2 0x1.4dcca4p-2 0x1.875f68p-2 1a242dff Grain-06",
            "0x1.dce6b4p-6 0x1.03c096p-2 0x1.6f388p-1 0x1.ddf4cap-1 0x1.f078ccp-1 0x1.2d8c28p-1 0x1.416184p-2 0x1.fbf03p-2 0x1.dfd7e4p-3 0x1.1fa8c2p-3 273127ff Grain-10",
            "0x1.365262p-4 0x1.b87a42p-3 0x1.6b1724p-1 0x1.ce924p-1 0x1.453598p-2 0x1.e6c7d4p-1 -0x1.f4908ep-2 -0x1.915978p-2 0x1.ffcb6ap-3 0x1.4e2f86p-2 32302eff Grain-11",
            "0x1.f62f4ep-2 0x1.c1c046p-3 0x1.28f09p-2 0x1.9c298ap-1 0x1.5d22b8p-2 0x1.b4d42ep-1 0x1.a063p-7 -0x1.581e08p-4 0x1.e4f5cap-3 0x1.106802p-1 192e36ff Grain-07",
        },
    };

    for (size_t s = 0; s < styleMakers().size(); ++s)
    {
        // Seeds before the effect is made, because making it already draws values. The styles get
        // 1234, 1235 and 1236, so the draws of one do not depend on the others.
        seedRandomGenerator (1234 + (long long) s);
        auto effect = styleMakers()[s].second();
        std::vector<std::string> draws { drawnValues (*effect) };
        effect->randomize();
        draws.push_back (drawnValues (*effect));
        effect->randomize();
        draws.push_back (drawnValues (*effect));
        // The defaults are drawn too and continue the same sequence, so skipping an earlier
        // randomize would change them.
        effect->setDefaults();
        draws.push_back (drawnValues (*effect));
        for (size_t i = 0; i < draws.size(); ++i)
            EXPECT_EQ (draws[i], expected[s][i]) << styleMakers()[s].first << " draw " << i;
    }
}
