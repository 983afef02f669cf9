/*
 * Sharpens and equalises one random picture with the vector paths chosen at run time, then again
 * with the plain ones, and requires identical bytes.
 */
#include "foundation/CpuFeatures.h"
#include "foundation/LocalHistogram.h"
#include "foundation/Sharpen.h"
#include "tests/foundation/PixelFixtures.h"

#include <gtest/gtest.h>

using namespace pixelfixtures;

TEST (VectorPaths, PlainAndAvx2VariantsGiveTheSameBytes)
{
    const auto source = randomRgba (211, 157, 21);
    const auto render = [&] {
        auto sharpened = source;
        applyGaussianSharpen (sharpened, source, 3.0, 0.8);
        auto equalised = source;
        equaliseLocalHistogram (equalised, source, 0.4375f, 0.65f, 15.0f, 0.15f, 0.0f);
        return std::make_pair (bytesOf (sharpened), bytesOf (equalised));
    };

    const auto chosen = render();
    // The first render must come before this guard, which holds the plain paths until the test
    // ends.
    ScopedPlainVectorPaths plain;
    EXPECT_FALSE (useAvx2Paths());
    const auto plainResult = render();
    EXPECT_EQ (chosen.first, plainResult.first);
    EXPECT_EQ (chosen.second, plainResult.second);
    // Equal results would also come from a sharpen that did nothing, so the picture must have
    // changed.
    EXPECT_NE (chosen.first, bytesOf (source));
}
