#include "foundation/ResourceArchive.h"
#include "foundation/AlphaRegionCopy.h"
#include "layers/BlackWhite.h"
#include "layers/EffectStackRenderer.h"
#include "layers/GrainTextureCache.h"
#include "layers/MurovelInfrared.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace
{
OwnedImage grey (int width, int height)
{
    OwnedImage photo (new SxImageRgbaBytes (width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            photo->setPixel (argb::pack (255, (uint8_t) (x * 3), (uint8_t) (y * 5), 90), x, y);
    return photo;
}

OwnedImage renderWithGrain (BlackWhite& effect, SxImageRgbaBytes& photo, const char* grain)
{
    effect.getParameters().grainFileName = grain;
    effect.getParameters().grainStrength = 0.5f;
    EffectStackRenderer renderer (photo, effect);
    return renderer.render (false);
}
} // namespace

TEST (GrainTextureCache, DecodesEachTextureOnceAndForgetsFailures)
{
    GrainTextureCache::clear();
    const int before = GrainTextureCache::getDecodeCount();

    const auto first = GrainTextureCache::get (BlackWhite::grainGroup, "Grain-05");
    ASSERT_NE (first, nullptr);
    EXPECT_GT (first->getWidth(), 0);
    EXPECT_EQ (GrainTextureCache::get (BlackWhite::grainGroup, "Grain-05"), first);
    EXPECT_EQ (GrainTextureCache::getDecodeCount(), before + 1);

    // The same bytes the archive decodes.
    const auto direct = ResourceArchive::loadGrayImage (BlackWhite::grainGroup, "Grain-05");
    ASSERT_NE (direct, nullptr);
    ASSERT_EQ (direct->getWidth() * direct->getHeight(), first->getWidth() * first->getHeight());
    EXPECT_EQ (std::memcmp (direct->getPixels(), first->getPixels(), (size_t) first->getWidth() * (size_t) first->getHeight()), 0);

    // A name the archive lacks is tried again next time; an empty name is not looked up.
    EXPECT_EQ (GrainTextureCache::get (BlackWhite::grainGroup, "No-Such-Grain"), nullptr);
    EXPECT_EQ (GrainTextureCache::get (BlackWhite::grainGroup, "No-Such-Grain"), nullptr);
    EXPECT_EQ (GrainTextureCache::get (BlackWhite::grainGroup, ""), nullptr);
    EXPECT_EQ (GrainTextureCache::getDecodeCount(), before + 3);


    // A fitted texture equals a fresh stretch of the decoded one, and is fitted once per size and mode.
    const int fitsBefore = GrainTextureCache::getFitCount();
    const auto fitted = GrainTextureCache::getFitted (BlackWhite::grainGroup, "Grain-05", 300, 200, 3);
    ASSERT_NE (fitted, nullptr);
    SxImageAlphaByte expected (300, 200);
    PixelRegion from { 0.0f, 0.0f, (float) first->getWidth(), (float) first->getHeight() }, to { 0.0f, 0.0f, 300.0f, 200.0f };
    copyAlphaRegion (expected, *first, from, to, 3);
    EXPECT_EQ (std::memcmp (expected.getPixels(), fitted->getPixels(), 300 * 200), 0);
    EXPECT_EQ (GrainTextureCache::getFitted (BlackWhite::grainGroup, "Grain-05", 300, 200, 3), fitted);
    EXPECT_NE (GrainTextureCache::getFitted (BlackWhite::grainGroup, "Grain-05", 300, 200, 1), fitted);
    EXPECT_EQ (GrainTextureCache::getFitCount(), fitsBefore + 2);
    EXPECT_EQ (GrainTextureCache::getFitted (BlackWhite::grainGroup, "Grain-05", 0, 200, 3), nullptr);
    EXPECT_EQ (GrainTextureCache::getFitted (BlackWhite::grainGroup, "No-Such-Grain", 300, 200, 3), nullptr);

    // Clearing keeps lent textures alive.
    GrainTextureCache::clear();
    EXPECT_GT (first->getWidth(), 0);
    EXPECT_NE (GrainTextureCache::get (BlackWhite::grainGroup, "Grain-05"), first);
}

TEST (GrainTextureCache, FreshEffectsShareOneTextureAndRenderAsBefore)
{
    GrainTextureCache::clear();
    auto photo = grey (80, 60);
    BlackWhite a;
    MurovelInfrared b;
    auto pictureA = renderWithGrain (a, *photo, "Grain-02");
    renderWithGrain (b, *photo, "Grain-02");
    ASSERT_NE (a.getGrainImage(), nullptr);
    EXPECT_EQ (a.getGrainImage(), b.getGrainImage());

    // A second instance of the same style with the same settings renders the same bytes from the
    // shared texture, and did not write into it.
    BlackWhite c;
    c.getParameters() = a.getParameters();
    auto pictureC = renderWithGrain (c, *photo, "Grain-02");
    ASSERT_NE (pictureA, nullptr);
    ASSERT_NE (pictureC, nullptr);
    EXPECT_EQ (std::memcmp (pictureA->getPixels(), pictureC->getPixels(), pictureA->getByteCount()), 0);
}

TEST (GrainTextureThreads, FirstUseFromManyThreadsDecodesOnce)
{
    GrainTextureCache::clear();
    const int before = GrainTextureCache::getDecodeCount();
    std::vector<GrainTextureCache::Texture> seen (6);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = GrainTextureCache::get (BlackWhite::grainGroup, i % 2 ? "Grain-07" : "Grain-08"); });
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (GrainTextureCache::getDecodeCount(), before + 2);
    for (size_t i = 0; i < seen.size(); ++i)
    {
        ASSERT_NE (seen[i], nullptr);
        EXPECT_EQ (seen[i], seen[i % 2]);
    }
    EXPECT_NE (seen[0], seen[1]);
}
