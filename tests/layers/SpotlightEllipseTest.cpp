/*
 * Exercises spotlight ellipses in three stages: plain geometry, rendering into byte masks, and
 * storage in a property set. Tests build an ellipse through one helper, which fills the fields and
 * then derives the rotation data that the geometry and mask functions read. In a mask, low bytes
 * are lit and high bytes are dark, unless rendering is asked to invert them. Mask checks allow a
 * few levels of slack for dither, while storage checks convert between image pixels and a 1000 by
 * 1000 frame.
 */
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "layers/SpotlightEllipse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The update call comes last because it works from the fields set above it. An ellipse whose radii
// or angle are changed later needs the call again, or the geometry functions would go on using the
// old shape.
SpotlightEllipse ellipse (float cx, float cy, float rx, float ry, double angle = 0.0, double inner = 0.0)
{
    SpotlightEllipse e;
    e.centre = DocumentPoint::of (cx, cy);
    e.radii = DocumentPoint::of (rx, ry);
    e.angle = angle;
    e.innerRatio = inner;
    updateEllipseRotation (e);
    return e;
}

// Position gets a tolerance because rotated points pass through sine and cosine. The first two
// extra values are compared exactly, so a function that computes a point has to fill them with 1
// and 0 as well.
void expectPoint (const DocumentPoint& p, float x, float y)
{
    EXPECT_NEAR (p.x, x, 1.0e-4f);
    EXPECT_NEAR (p.y, y, 1.0e-4f);
    EXPECT_EQ (p.extra[0], 1.0f);
    EXPECT_EQ (p.extra[1], 0.0f);
}
} // namespace

TEST (SpotlightGeometry, FitRectangleScalesByMode)
{
    // The two sizes give a scale of 2000 / 1000 = 2 on x and 1000 / 1000 = 1 on y, so the modes
    // give different answers for the same point.
    const auto target = DocumentPoint::of (2000.0f, 1000.0f);
    const auto source = DocumentPoint::of (1000.0f, 1000.0f);
    struct Case { int mode; float x, y; } cases[] = {
        { 0, 10.0f, 20.0f }, { 5, 10.0f, 20.0f }, // unknown modes leave the point alone
        { 1, 20.0f, 20.0f },                      // per axis: only x doubles
        { 2, 20.0f, 40.0f },                      // fill: the larger scale
        { 3, 10.0f, 20.0f },                      // fit: the smaller scale
        { 4, 510.0f, 20.0f },                     // fit and centre: + (2000 - 1000) / 2 on x
    };
    for (const auto& c : cases)
    {
        auto p = DocumentPoint::of (10.0f, 20.0f);
        // A marker value in a slot the fitting has no business with: it must come through
        // unchanged in every mode.
        p.extra[2] = 7.0f;
        fitRectangle (p, target, source, c.mode);
        EXPECT_EQ (p.x, c.x) << "mode " << c.mode;
        EXPECT_EQ (p.y, c.y) << "mode " << c.mode;
        EXPECT_EQ (p.extra[2], 7.0f);
    }
}

TEST (SpotlightGeometry, HandlesBoxAndDistances)
{
    const auto e = ellipse (100.0f, 50.0f, 10.0f, 5.0f);
    // Handles run from the top in steps of a quarter turn: top, right, bottom, left. Y grows
    // downwards, so the top handle is at 50 - 5 = 45. An index past 3 yields the origin and not a
    // failure.
    expectPoint (ellipseHandlePosition (e, 0), 100.0f, 45.0f);
    expectPoint (ellipseHandlePosition (e, 1), 110.0f, 50.0f);
    expectPoint (ellipseHandlePosition (e, 2), 100.0f, 55.0f);
    expectPoint (ellipseHandlePosition (e, 3), 90.0f, 50.0f);
    expectPoint (ellipseHandlePosition (e, 4), 0.0f, 0.0f);

    // The box holds inclusive pixel positions, so its far edges are one less than centre plus
    // radius: 100 + 10 - 1 = 109 and 50 + 5 - 1 = 54.
    EXPECT_EQ (ellipseBoundingBox (e), (PixelRegion { 90.0f, 45.0f, 109.0f, 54.0f }));

    // A quarter turn carries the right handle below the centre.
    const auto turned = ellipse (100.0f, 50.0f, 10.0f, 5.0f, juce::MathConstants<double>::halfPi);
    expectPoint (ellipseHandlePosition (turned, 1), 100.0f, 60.0f);

    // The maxima start at 0: a box wholly at negative coordinates ends at -1.
    EXPECT_EQ (ellipseBoundingBox (ellipse (-50.0f, -50.0f, 10.0f, 10.0f)), (PixelRegion { -60.0f, -60.0f, -1.0f, -1.0f }));

    EXPECT_EQ (ellipseDistance (DocumentPoint::of (0, 0), DocumentPoint::of (3, 4)), 5.0f);
    expectPoint (ellipseMidpoint (DocumentPoint::of (0, 2), DocumentPoint::of (4, 6)), 2.0f, 4.0f);
}

TEST (SpotlightGeometry, InsideIsStrictlyWithinTheOutlineWhateverTheInnerRatio)
{
    for (double inner : { 0.0, 0.4, 0.9 })
    {
        const auto e = ellipse (100.0f, 50.0f, 10.0f, 5.0f, 0.0, inner);
        // A point exactly on the outline has radius 1 and counts as outside, while 109.99 gives
        // 9.99 / 10 = 0.999 and is inside. The inner ratio shapes the falloff alone, so hit
        // testing must not depend on it.
        EXPECT_FALSE (isInsideEllipse (e, DocumentPoint::of (110.0f, 50.0f))) << inner;
        EXPECT_TRUE (isInsideEllipse (e, DocumentPoint::of (109.99f, 50.0f))) << inner;
        EXPECT_TRUE (isInsideEllipse (e, DocumentPoint::of (100.0f, 50.0f))) << inner;
        EXPECT_FALSE (isInsideEllipse (e, DocumentPoint::of (100.0f, 56.0f))) << inner;
    }
}

TEST (SpotlightGeometry, ZeroOrNonFiniteRadiusLightsNothingAndNeverDivides)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (auto radii : { DocumentPoint::of (0.0f, 5.0f), DocumentPoint::of (5.0f, 0.0f), DocumentPoint::of (nan, 5.0f),
                        DocumentPoint::of (INFINITY, 5.0f) })
    {
        // The centre lies inside the 20 by 20 mask, so a degenerate ellipse that still lit its own
        // centre pixel would be caught by the loop below.
        auto e = ellipse (10.0f, 10.0f, radii.x, radii.y);
        EXPECT_FALSE (e.hasArea());
        EXPECT_FALSE (isInsideEllipse (e, DocumentPoint::of (10.0f, 10.0f)));
        // The inverse radii are what a zero radius would turn into infinity; they have to stay
        // finite even when the ellipse has no area.
        EXPECT_TRUE (std::isfinite (e.inverseRadii[0]) && std::isfinite (e.inverseRadii[1]));

        SxImageAlphaByte mask (20, 20), inverted (20, 20);
        renderEllipseMask (e, mask, false, false);
        renderEllipseMask (e, inverted, true, false);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
            {
                // Dark is 255 and lit is 0 before dither, so the limits leave two levels of room
                // at either end. Inverting a mask without a spotlight gives a black one, not an
                // untouched one.
                ASSERT_GE (mask.getPixel (x, y), 253);
                ASSERT_LE (inverted.getPixel (x, y), 2);
            }
    }
}

TEST (SpotlightMask, FalloffFromCentreToOutlineWithDither)
{
    auto e = ellipse (50.0f, 40.0f, 30.0f, 20.0f, 0.0, 0.4);
    SxImageAlphaByte mask (101, 81), inverted (101, 81);
    renderEllipseMask (e, mask, false, false);
    renderEllipseMask (e, inverted, true, false);

    EXPECT_LE (mask.getPixel (50, 40), 1);
    // Here dx / rx = 5 / 30 and dy / ry = 2 / 20, a radius of about 0.19. That is below the inner
    // ratio of 0.4, so the pixel is as fully lit as the centre.
    EXPECT_LE (mask.getPixel (55, 42), 1); // inside the inner ratio
    // Both this pixel and the next one sit exactly on the outline, at 30 / 30 and 20 / 20, where
    // the falloff has already reached full darkness.
    EXPECT_GE (mask.getPixel (80, 40), 253);
    EXPECT_GE (mask.getPixel (50, 60), 253);
    EXPECT_GE (inverted.getPixel (50, 40), 253);
    EXPECT_LE (inverted.getPixel (80, 40), 2);
    EXPECT_LE (inverted.getPixel (0, 0), 2);

    // Half way along the falloff the smoothstep is at 0.5: 127 or 128 up to the dither.
    const int halfway = mask.getPixel (50 + 21, 40); // r = 0.7, t = 0.5
    EXPECT_NEAR (halfway, 127.5, 2.0);
}

TEST (SpotlightMask, EveryPixelIsTheSmoothstepOfItsRadiusUpToTheDither)
{
    // Rotated, thin, centred off the picture, with and without an inner ratio: every byte
    // (the far pixels included) is within the dither of the falloff worked out plainly.
    struct Case { float cx, cy, rx, ry; double angle, inner; };
    // The last ellipse is smaller than a pixel: just the pixel at (60, 45) falls inside, as a
    // neighbour one pixel away is at least at radius 1 / 0.7, about 1.43.
    const Case cases[] = { { 60, 45, 40, 15, 0.7, 0.4 }, { 30, 80, 9, 60, -1.2, 0.0 }, { -10, 20, 50, 30, 0.0, 0.6 },
                           { 60, 45, 0.7, 0.6, 2.0, 0.2 } };
    for (const auto& c : cases)
    {
        auto e = ellipse (c.cx, c.cy, c.rx, c.ry, c.angle, c.inner);
        SxImageAlphaByte mask (121, 91);
        renderEllipseMask (e, mask, false, false);
        const double cs = std::cos (c.angle), sn = std::sin (c.angle);
        for (int y = 0; y < 91; ++y)
            for (int x = 0; x < 121; ++x)
            {
                // The offset is turned back by the ellipse's angle and divided by the radii, which
                // makes the outline a unit circle. For the third case, pixel (30, 20) gives u = 40
                // / 50 = 0.8, t = (0.8 - 0.6) / 0.4 = 0.5 and a level of 127.5.
                const double dx = x - c.cx, dy = y - c.cy;
                const double u = (dx * cs + dy * sn) / c.rx, v = (dy * cs - dx * sn) / c.ry;
                const double t = std::clamp ((std::sqrt (u * u + v * v) - c.inner) / (1.0 - c.inner), 0.0, 1.0);
                const double level = 255.0 * t * t * (3.0 - 2.0 * t);
                ASSERT_NEAR (mask.getPixel (x, y), level, 2.6) << x << "," << y << " ellipse " << c.rx << "x" << c.ry;
            }
    }
}

TEST (SpotlightMask, BoxOnlyLeavesPixelsOutsideTheBox)
{
    auto e = ellipse (20.0f, 20.0f, 5.0f, 5.0f);
    SxImageAlphaByte mask (60, 40);
    // A level well away from both 0 and 255, so a pixel the renderer wrote can be told from one it
    // left alone.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            mask.setPixel (77, x, y);

    renderEllipseMask (e, mask, false, true);
    EXPECT_LE (mask.getPixel (20, 20), 1);
    // The corner of the box is written too, although it is outside the outline: its radius is the
    // square root of 2, so it becomes dark. Pixel 26 lies beyond the box, which ends at 20 + 5 - 1
    // = 24.
    EXPECT_GE (mask.getPixel (15, 15), 253);
    EXPECT_EQ (mask.getPixel (26, 20), 77);
    EXPECT_EQ (mask.getPixel (59, 39), 77);
}

TEST (SpotlightStore, RoundTripReturnsSpotlightsToTheirPixels)
{
    SpotlightList list { ellipse (650.0f, 433.0f, 650.0f, 433.0f, 0.07), ellipse (100.5f, 800.25f, 40.0f, 90.0f, -0.5) };
    const auto before = list;

    SxPropertySet set;
    SpotlightStore::save (set, list, 1301, 867);

    // Saving works on copies: the live list has not moved.
    ASSERT_EQ (list.size(), 2u);
    EXPECT_EQ (list[1].centre.x, before[1].centre.x);
    EXPECT_EQ (set.getDoubleValue ("numberEllipses", 0), 2.0);
    // Positions and radii are stored as thousandths of the image size, x by width and y by height:
    // 650 of 1301 becomes about 499.6. The first spotlight's keys have no suffix, and the second
    // one's end in 1.
    EXPECT_NEAR (set.getDoubleValue ("ellipseXValue", 0), 650.0 * 1000.0 / 1301.0, 1.0e-3);
    EXPECT_NEAR (set.getDoubleValue ("ellipseRadiusYValue1", 0), 90.0 * 1000.0 / 867.0, 1.0e-3);

    SpotlightList loaded;
    SpotlightStore::load (set, loaded, 1301, 867);
    ASSERT_EQ (loaded.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_NEAR (loaded[i].centre.x, before[i].centre.x, 1.0e-3f);
        EXPECT_NEAR (loaded[i].centre.y, before[i].centre.y, 1.0e-3f);
        EXPECT_NEAR (loaded[i].radii.x, before[i].radii.x, 1.0e-3f);
        EXPECT_NEAR (loaded[i].radii.y, before[i].radii.y, 1.0e-3f);
        EXPECT_NEAR (loaded[i].angle, before[i].angle, 1.0e-6);
        EXPECT_EQ (loaded[i].innerRatio, 0.0);
        // Selection is not restored from what was saved: loading selects the first spotlight and
        // leaves the other unselected.
        EXPECT_EQ (loaded[i].selected, i == 0);
    }

    // Another image size maps to the same relative positions.
    SpotlightStore::load (set, loaded, 2602, 434);
    EXPECT_NEAR (loaded[0].centre.x, 1300.0f, 1.0e-2f);
    EXPECT_NEAR (loaded[0].centre.y, 216.75f, 1.0e-2f);
}

TEST (SpotlightStore, StoredSetsOfEveryShape)
{
    // The default size of 1000 by 1000 makes a stored unit equal one pixel, so expected values can
    // be read straight off the keys.
    const auto load = [] (const std::vector<std::pair<const char*, juce::String>>& keys, int width = 1000, int height = 1000)
    {
        SxPropertySet set;
        for (auto& [key, value] : keys)
            set.setValue (key, value);
        // The list starts with an unrelated spotlight, which shows that loading replaces the
        // contents and does not append to them.
        SpotlightList list { ellipse (1, 1, 1, 1) };
        SpotlightStore::load (set, list, width, height);
        return list;
    };

    EXPECT_TRUE (load ({}).empty()); // no keys empties the list

    // A first spotlight without a radius is dropped; the suffixed ones stay.
    auto list = load ({ { "ellipseXValue", "5" }, { "ellipseRadiusXValue", "0" }, { "ellipseRadiusYValue", "3" },
                        { "numberEllipses", "2" }, { "ellipseXValue1", "7" }, { "ellipseRadiusXValue1", "4" },
                        { "ellipseRadiusYValue1", "4" } });
    ASSERT_EQ (list.size(), 1u);
    EXPECT_EQ (list[0].centre.x, 7.0f);
    // Selection belongs to the first stored spotlight. When that one is dropped, the next does not
    // inherit it, even though it is now at index 0.
    EXPECT_FALSE (list[0].selected);

    // "numberEllipses" 3 with only the first spotlight's keys: two more at (0, 0) without radii.
    list = load ({ { "ellipseXValue", "5" }, { "ellipseRadiusXValue", "3" }, { "ellipseRadiusYValue", "3" },
                   { "numberEllipses", "3" } });
    ASSERT_EQ (list.size(), 3u);
    EXPECT_EQ (list[2].centre.x, 0.0f);
    EXPECT_EQ (list[2].radii.x, 0.0f);

    // Hostile counts and values: cut to a small number, non-finite read as 0.
    const std::pair<const char*, juce::String> first[] = { { "ellipseRadiusXValue", "3" }, { "ellipseRadiusYValue", "3" } };
    // The count includes the unsuffixed spotlight, which is kept whatever the count says; that is
    // why -5 and the non-finite counts still give one. Fractions are cut, so 2.9 gives two.
    for (auto [count, expected] : { std::pair<const char*, size_t> { "1e9", (size_t) SpotlightStore::maxStoredSpotlights },
                                    { "-5", 1u }, { "nan", 1u }, { "inf", 1u }, { "2.9", 2u } })
    {
        list = load ({ first[0], first[1], { "numberEllipses", count } });
        EXPECT_EQ (list.size(), expected) << count;
    }
    list = load ({ first[0], first[1], { "ellipseXValue", "nan" }, { "mOrientation", "inf" } });
    ASSERT_EQ (list.size(), 1u);
    EXPECT_EQ (list[0].centre.x, 0.0f);
    EXPECT_EQ (list[0].angle, 0.0);

    // Without an image size the stored frame units are kept as they are (nothing divides by 0).
    list = load ({ { "ellipseXValue", "500" }, first[0], first[1] }, 0, 0);
    ASSERT_EQ (list.size(), 1u);
    EXPECT_EQ (list[0].centre.x, 500.0f);
}

TEST (SpotlightStore, EmptyListWritesNothing)
{
    SxPropertySet set;
    SpotlightStore::save (set, {}, 100, 100);
    // Not even a count of 0 is written. Loading such a set still gives an empty list, since
    // missing keys mean no spotlights.
    EXPECT_EQ (set.getAllProperties().size(), 0);
}
