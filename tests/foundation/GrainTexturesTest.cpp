// Measures the grain textures the build packs into MurovelBW.bin, as a photographer would judge
// them: film grain has a single-peaked histogram, no flat patches, the same structure in every
// direction, and grows coarser from the first texture to the last.

#include "foundation/ResourceArchive.h"
#include "foundation/SxImageAlphaByte.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
const juce::String grainGroup = "Murovel_Grains";

using AlphaPtr = OwnedAlphaImage;

struct TextureStatistics
{
    int size = 0;
    double mean = 0.0;
    double deviation = 0.0;
    double peakRatio = 0.0;       // smoothed histogram at the mean / its highest point
    double flatBlockShare = 0.0;  // share of 16 x 16 blocks whose deviation is below a quarter of the texture's
    double lengthX = 0.0;         // autocorrelation length along rows, in texture pixels
    double lengthY = 0.0;         // ... along columns
};

/** The lag, in pixels, at which the autocorrelation along one axis falls to 1/e, interpolated
    between whole lags.
*/
double correlationLength (const SxImageAlphaByte& grain, double mean, double variance, bool alongRows)
{
    const int w = grain.getWidth(), h = grain.getHeight();
    const double threshold = std::exp (-1.0);
    double previous = 1.0;
    for (int lag = 1; lag < std::min (w, h) / 2; ++lag)
    {
        double sum = 0.0;
        size_t count = 0;
        for (int y = 0; y + (alongRows ? 0 : lag) < h; ++y)
        {
            const uint8_t* row = grain.getRowPointer (y);
            const uint8_t* other = alongRows ? row + lag : grain.getRowPointer (y + lag);
            const int columns = alongRows ? w - lag : w;
            for (int x = 0; x < columns; ++x)
                sum += ((double) row[x] - mean) * ((double) other[x] - mean);
            count += (size_t) columns;
        }
        const double correlation = sum / (double) count / variance;
        if (correlation < threshold)
            return (double) (lag - 1) + (previous - threshold) / (previous - correlation);
        previous = correlation;
    }
    return (double) std::min (w, h) / 2.0;
}

TextureStatistics measure (const SxImageAlphaByte& grain)
{
    TextureStatistics s;
    s.size = grain.getWidth();
    const size_t count = grain.getByteCount();
    const uint8_t* pixels = grain.getPixels();

    std::vector<double> histogram (256, 0.0);
    double sum = 0.0, squares = 0.0;
    for (size_t p = 0; p < count; ++p)
    {
        histogram[pixels[p]] += 1.0;
        sum += pixels[p];
        squares += (double) pixels[p] * pixels[p];
    }
    s.mean = sum / (double) count;
    const double variance = squares / (double) count - s.mean * s.mean;
    s.deviation = std::sqrt (variance);

    // Smoothed over 7 levels so that a comb of empty levels does not count as several peaks.
    std::vector<double> smoothed (256, 0.0);
    for (int level = 0; level < 256; ++level)
        for (int k = std::max (0, level - 3); k <= std::min (255, level + 3); ++k)
            smoothed[(size_t) level] += histogram[(size_t) k] / 7.0;
    const double highest = *std::max_element (smoothed.begin(), smoothed.end());
    s.peakRatio = smoothed[(size_t) std::lround (s.mean)] / highest;

    int blocks = 0, flatBlocks = 0;
    for (int by = 0; by + 16 <= grain.getHeight(); by += 16)
        for (int bx = 0; bx + 16 <= grain.getWidth(); bx += 16)
        {
            double blockSum = 0.0, blockSquares = 0.0;
            for (int y = by; y < by + 16; ++y)
                for (int x = bx; x < bx + 16; ++x)
                {
                    const double v = grain.getRowPointer (y)[x];
                    blockSum += v;
                    blockSquares += v * v;
                }
            const double blockMean = blockSum / 256.0;
            const double blockDeviation = std::sqrt (std::max (0.0, blockSquares / 256.0 - blockMean * blockMean));
            ++blocks;
            flatBlocks += blockDeviation < s.deviation / 4.0 ? 1 : 0;
        }
    s.flatBlockShare = (double) flatBlocks / (double) std::max (1, blocks);

    s.lengthX = correlationLength (grain, s.mean, variance, true);
    s.lengthY = correlationLength (grain, s.mean, variance, false);
    return s;
}

/** Every stored texture, measured once for all tests. */
const std::vector<TextureStatistics>& storedTextures()
{
    static const std::vector<TextureStatistics> statistics = []
    {
        ResourceArchive::setArchiveFile ({});
        std::vector<TextureStatistics> all;
        for (const auto& name : ResourceArchive::getEntryNames (grainGroup, false))
        {
            const AlphaPtr grain (ResourceArchive::loadGrayImage (grainGroup, name));
            all.push_back (grain != nullptr ? measure (*grain) : TextureStatistics());
        }
        return all;
    }();
    return statistics;
}

juce::String describe (const TextureStatistics& s)
{
    return juce::String::formatted ("size %d, mean %.2f, deviation %.1f, peak ratio %.3f, flat blocks %.3f %%, "
                                    "correlation length %.2f x %.2f",
                                    s.size, s.mean, s.deviation, s.peakRatio, 100.0 * s.flatBlockShare, s.lengthX,
                                    s.lengthY);
}

TEST (StoredGrainTextures, LookLikeFilmGrain)
{
    const auto& textures = storedTextures();
    ASSERT_EQ (textures.size(), 12u);
    for (size_t i = 0; i < textures.size(); ++i)
    {
        const auto& s = textures[i];
        SCOPED_TRACE (juce::String::formatted ("Grain-%02d: ", (int) i + 1) + describe (s));
        ASSERT_GT (s.size, 0) << "the texture decodes";
        EXPECT_GE (s.size, 3000) << "a 24-megapixel photo enlarges it at most twice";
        EXPECT_NEAR (s.mean, 127.0, 2.0);
        EXPECT_GT (s.deviation, 8.0) << "visible grain";
        EXPECT_GE (s.peakRatio, 0.85) << "one peak, at the mean, like film's";
        EXPECT_LT (s.flatBlockShare, 0.002) << "no flat blotches";
        EXPECT_LE (std::abs (s.lengthX - s.lengthY), 0.15 * std::min (s.lengthX, s.lengthY)) << "the same along x and y";
    }
}

TEST (StoredGrainTextures, GrowCoarserFromTheFirstToTheLast)
{
    // The effects fit the texture's centred part to the photo, so the grain's size on the photo
    // is its correlation length as a share of the texture's side.
    const auto& textures = storedTextures();
    ASSERT_EQ (textures.size(), 12u);
    for (size_t i = 1; i < textures.size(); ++i)
    {
        const auto& finer = textures[i - 1];
        const auto& coarser = textures[i];
        SCOPED_TRACE (juce::String::formatted ("Grain-%02d: ", (int) i) + describe (finer));
        SCOPED_TRACE (juce::String::formatted ("Grain-%02d: ", (int) i + 1) + describe (coarser));
        ASSERT_GT (finer.size, 0);
        ASSERT_GT (coarser.size, 0);
        EXPECT_GT ((coarser.lengthX + coarser.lengthY) / coarser.size, (finer.lengthX + finer.lengthY) / finer.size);
    }
}

/** The largest luminance quantiser of a baseline JPEG, or -1 when the bytes hold no table. */
int largestLuminanceQuantiser (const std::vector<uint8_t>& jpeg)
{
    size_t p = 2;
    while (p + 4 <= jpeg.size() && jpeg[p] == 0xff)
    {
        const int marker = jpeg[p + 1];
        const size_t length = ((size_t) jpeg[p + 2] << 8) | jpeg[p + 3];
        if (marker == 0xdb && length >= 67 && p + 2 + length <= jpeg.size() && (jpeg[p + 4] & 0xf0) == 0
            && (jpeg[p + 4] & 0x0f) == 0)
            return *std::max_element (jpeg.begin() + (long) p + 5, jpeg.begin() + (long) p + 69);
        p += 2 + length;
    }
    return -1;
}

TEST (StoredGrainTextures, KeepTheirFineDetailWithinTheArchiveBudget)
{
    ResourceArchive::setArchiveFile ({});
    const auto names = ResourceArchive::getEntryNames (grainGroup, false);
    ASSERT_EQ (names.size(), 12);
    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        std::unique_ptr<uint8_t[]> bytes;
        int size = 0;
        ASSERT_TRUE (ResourceArchive::readEntry (grainGroup, name, bytes, size));
        // JPEG quality 0.92 quantises the luminance by at most 19; 0.91 already by 22.
        const int largest = largestLuminanceQuantiser ({ bytes.get(), bytes.get() + size });
        EXPECT_GT (largest, 0);
        EXPECT_LE (largest, 19);
    }
    EXPECT_LE (ResourceArchive::getArchiveFile().getSize(), 60000000);
}
} // namespace
