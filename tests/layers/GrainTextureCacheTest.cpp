/*
 * Exercises the shared cache of grain textures, first directly and then through rendered effects.
 * A request decodes a texture from the archive or hands out the one already held, and a fitted
 * copy is made from that texture for a given size and mode. The cache and its decode and fit
 * counters are shared by the whole process, so each test clears the cache first and compares
 * counts as differences. The last test measures whether a preview and a final render place the
 * grain alike.
 */
#include "foundation/ResourceArchive.h"
#include "foundation/Grain.h"
#include "layers/BlackWhite.h"
#include "layers/EffectStackRenderer.h"
#include "layers/GrainTextureCache.h"
#include "layers/MurovelInfrared.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// Fills an opaque gradient with red x * 3, green y * 5 and a constant blue. At the 80 x 60 used
// here red reaches 237, while green wraps from row 52 on, where 260 becomes 4.
OwnedImage grey (int width, int height)
{
    OwnedImage photo (new SxImageRgbaBytes (width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            photo->setPixel (argb::pack (255, (uint8_t) (x * 3), (uint8_t) (y * 5), 90), x, y);
    return photo;
}

// Sets the grain before the renderer is built and leaves it set in the effect, so callers can read
// the grain image or copy the parameters afterwards. The render is a preview, not a final one.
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
    // Taken after clearing and used only as a base for differences, so decodes made by earlier
    // tests do not matter.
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
    // One decode for Grain-05 and one for each of the two failed tries make three; the empty name
    // adds none.
    EXPECT_EQ (GrainTextureCache::getDecodeCount(), before + 3);


    // A fitted texture equals a fresh fit of the decoded one, and is fitted once per size and mode.
    const int fitsBefore = GrainTextureCache::getFitCount();
    const auto fitted = GrainTextureCache::getFitted (BlackWhite::grainGroup, "Grain-05", 300, 200, 3);
    ASSERT_NE (fitted, nullptr);
    SxImageAlphaByte expected (300, 200);
    // The expected bytes come from fitting the decoded texture by hand, with the same size and
    // mode as the cached fit.
    fitGrainTexture (expected, *first, 3);
    EXPECT_EQ (std::memcmp (expected.getPixels(), fitted->getPixels(), 300 * 200), 0);
    EXPECT_EQ (GrainTextureCache::getFitted (BlackWhite::grainGroup, "Grain-05", 300, 200, 3), fitted);
    EXPECT_NE (GrainTextureCache::getFitted (BlackWhite::grainGroup, "Grain-05", 300, 200, 1), fitted);
    // Mode 3 and mode 1 are two fits; the repeated mode 3 request is answered from the cache.
    EXPECT_EQ (GrainTextureCache::getFitCount(), fitsBefore + 2);
    EXPECT_EQ (GrainTextureCache::getFitted (BlackWhite::grainGroup, "Grain-05", 0, 200, 3), nullptr);
    EXPECT_EQ (GrainTextureCache::getFitted (BlackWhite::grainGroup, "No-Such-Grain", 300, 200, 3), nullptr);

    // Clearing keeps lent textures alive.
    GrainTextureCache::clear();
    EXPECT_GT (first->getWidth(), 0);
    // The old texture is still held by first, so its address cannot be reused and a different
    // pointer proves a new decode.
    EXPECT_NE (GrainTextureCache::get (BlackWhite::grainGroup, "Grain-05"), first);
}

TEST (GrainTextureCache, ReducedTexturesCoverTheSideAndAreKeptApartFromTheFullOnes)
{
    GrainTextureCache::clear();
    const auto full = GrainTextureCache::get (BlackWhite::grainGroup, "Grain-05");
    // The extra argument is the length that the shorter side must still cover, which lets the
    // cache hand out a smaller texture.
    const auto reduced = GrainTextureCache::get (BlackWhite::grainGroup, "Grain-05", 300);
    ASSERT_NE (full, nullptr);
    ASSERT_NE (reduced, nullptr);
    EXPECT_GE (std::min (reduced->getWidth(), reduced->getHeight()), 300);
    EXPECT_LT (reduced->getWidth(), full->getWidth());
    // Cross-multiplying compares the two aspect ratios in whole numbers, with no rounding from a
    // division.
    EXPECT_EQ (reduced->getWidth() * full->getHeight(), reduced->getHeight() * full->getWidth()) << "same aspect";

    // Each is decoded once and handed out again; the full texture is untouched by the reduced one.
    const int decodes = GrainTextureCache::getDecodeCount();
    EXPECT_EQ (GrainTextureCache::get (BlackWhite::grainGroup, "Grain-05", 300), reduced);
    EXPECT_EQ (GrainTextureCache::get (BlackWhite::grainGroup, "Grain-05"), full);
    EXPECT_EQ (GrainTextureCache::getDecodeCount(), decodes);

    // A fit from the reduced texture is a fit of that texture, not of the full one.
    const auto fitted = GrainTextureCache::getFitted (BlackWhite::grainGroup, "Grain-05", 300, 300, 3, 300);
    ASSERT_NE (fitted, nullptr);
    SxImageAlphaByte expected (300, 300);
    fitGrainTexture (expected, *reduced, 3);
    EXPECT_EQ (std::memcmp (expected.getPixels(), fitted->getPixels(), 300 * 300), 0);
    // Same name, size and mode, but without the reduced side: the cache must treat the source
    // texture as part of what identifies a fit.
    EXPECT_NE (GrainTextureCache::getFitted (BlackWhite::grainGroup, "Grain-05", 300, 300, 3), fitted);
}

TEST (GrainTextureCache, FreshEffectsShareOneTextureAndRenderAsBefore)
{
    GrainTextureCache::clear();
    auto photo = grey (80, 60);
    BlackWhite a;
    MurovelInfrared b;
    auto pictureA = renderWithGrain (a, *photo, "Grain-02");
    // The picture is dropped; this render only makes the second effect load its grain.
    renderWithGrain (b, *photo, "Grain-02");
    ASSERT_NE (a.getGrainImage(), nullptr);
    EXPECT_EQ (a.getGrainImage(), b.getGrainImage());

    // A second instance of the same style with the same settings renders the same bytes from the
    // shared texture, and did not write into it.
    BlackWhite c;
    // Copying the parameters makes every setting agree, so a difference in the bytes could only
    // come from the texture, the photo or the instance itself.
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
    // One slot per thread, all created before the first thread starts. Each thread writes only its
    // own element, so the vector needs no lock and never moves its storage.
    std::vector<GrainTextureCache::Texture> seen (6);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = GrainTextureCache::get (BlackWhite::grainGroup, i % 2 ? "Grain-07" : "Grain-08"); });
    // Joining must come before the checks below, which read what the threads wrote.
    for (auto& t : threads)
        t.join();

    // Even slots ask for Grain-08 and odd ones for Grain-07, so six requests may cost only two
    // decodes.
    EXPECT_EQ (GrainTextureCache::getDecodeCount(), before + 2);
    for (size_t i = 0; i < seen.size(); ++i)
    {
        ASSERT_NE (seen[i], nullptr);
        // Slots 2 and 4 must match slot 0, and slots 3 and 5 must match slot 1.
        EXPECT_EQ (seen[i], seen[i % 2]);
    }
    EXPECT_NE (seen[0], seen[1]);
}

namespace
{
/** The grain an effect lays over a flat mid-grey photo of that size: the green channel's
    distance from its mean, as a preview or as the saved picture.
*/
std::vector<double> grainOnFlatGrey (int width, int height, bool finalRender)
{
    OwnedImage photo (new SxImageRgbaBytes (width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            photo->setPixel (argb::pack (255, 128, 128, 128), x, y);
    BlackWhite effect;
    effect.setUsesPrivateSpotlights (true);
    // With no spotlights, and contrast and tone strength at zero, the grain is left as the source
    // of variation over the flat photo.
    effect.getSpotlights().clear();
    effect.getParameters().contrast = 0.0f;
    effect.getParameters().toneStrength = 0.0f;
    effect.getParameters().grainFileName = "Grain-12";
    effect.getParameters().grainStrength = 1.0f;
    EffectStackRenderer renderer (*photo, effect);
    const auto picture = renderer.render (finalRender);
    std::vector<double> grain;
    // An empty result makes the caller's size check fail before any pixel is indexed.
    if (picture == nullptr)
        return grain;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grain.push_back ((double) argb::green (picture->getPixel (x, y)));
    double mean = 0.0;
    for (double v : grain)
        mean += v / (double) grain.size();
    for (double& v : grain)
        v -= mean;
    return grain;
}

// Both inputs already have a mean of zero, so this is the usual correlation coefficient: 1 for the
// same pattern, near 0 for unrelated ones. The second vector must be at least as long as the
// first. If either holds only zeros the result is not a number, which fails the caller's
// comparison.
double correlation (const std::vector<double>& a, const std::vector<double>& b)
{
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return ab / std::sqrt (aa * bb);
}
} // namespace

TEST (GrainTextureCache, PreviewAndSavedPictureShowTheSameGrain)
{
    // A 2:3 picture: the saved picture at twice the preview's size, averaged down 2 x 2, lies
    // grain on grain over the preview.
    GrainTextureCache::clear();
    const int w = 300, h = 450;
    const auto preview = grainOnFlatGrey (w, h, false);
    const auto saved = grainOnFlatGrey (2 * w, 2 * h, true);
    ASSERT_EQ (preview.size(), (size_t) (w * h));
    ASSERT_EQ (saved.size(), (size_t) (4 * w * h));
    std::vector<double> reduced ((size_t) (w * h));
    // The saved picture has rows of 2 * w values. For x = 1 and y = 1 with w = 300, the four
    // averaged values sit at 1202, 1203, 1802 and 1803.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reduced[(size_t) (y * w + x)] = (saved[(size_t) (2 * y * 2 * w + 2 * x)] + saved[(size_t) (2 * y * 2 * w + 2 * x + 1)]
                                             + saved[(size_t) ((2 * y + 1) * 2 * w + 2 * x)]
                                             + saved[(size_t) ((2 * y + 1) * 2 * w + 2 * x + 1)]) / 4.0;
    EXPECT_GT (correlation (preview, reduced), 0.8);

    // Correlation ignores strength, so very faint grain could still pass it. A variance above 4
    // means a standard deviation of more than two green levels.
    double variance = 0.0;
    for (double v : preview)
        variance += v * v / (double) preview.size();
    EXPECT_GT (variance, 4.0) << "the grain shows";
}
