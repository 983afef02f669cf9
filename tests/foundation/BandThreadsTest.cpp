/*
 * Checks that image operations split into bands give the same result when several threads start
 * them at once. The first test compares whole render chains with results computed beforehand, one
 * after another; the second nests one band loop in another and detects repeated or missed visits
 * through the values written. Both go through onThreads, which joins its threads before returning,
 * so buffers on the caller's stack outlive the work.
 */
#include "foundation/Blur.h"
#include "foundation/LocalHistogram.h"
#include "foundation/ParallelBands.h"
#include "foundation/Sharpen.h"
#include "tests/foundation/PixelFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace pixelfixtures;

namespace
{
/** A short render chain of banded operations, as a render thread runs it. */
std::vector<uint8_t> renderChain (const SxImageRgbaBytes& source)
{
    SxImageRgbaBytes blurred (source.getWidth(), source.getHeight());
    blurImage (source, blurred, 4.0f);
    // A copy, because the unsharpened blur is still needed as the second input.
    auto sharpened = blurred;
    applyGaussianSharpen (sharpened, blurred, 3.0, 0.8);
    equaliseLocalHistogram (sharpened, sharpened, 0.4375f, 0.65f, 4.0f, 0.15f, 0.0f);
    return bytesOf (sharpened);
}

template <typename Work>
void onThreads (int count, Work work)
{
    std::vector<std::thread> threads;
    // t is captured by value since the loop changes it; work can be held by reference because of
    // the joins below.
    for (int t = 0; t < count; ++t)
        threads.emplace_back ([&work, t] { work (t); });
    for (auto& thread : threads)
        thread.join();
}
} // namespace

TEST (BandThreads, RendersOnSeveralThreadsAtOnceGiveTheSerialBytes)
{
    constexpr int threadCount = 4;
    std::vector<SxImageRgbaBytes> sources;
    std::vector<std::vector<uint8_t>> expected;
    for (int t = 0; t < threadCount; ++t)
    {
        // A different seed per thread gives different pictures, so data mixed up between threads
        // changes the bytes.
        sources.push_back (randomRgba (173, 119, 40u + (unsigned) t));
        expected.push_back (renderChain (sources.back()));
    }

    // Sized in advance, so each thread assigns only its own element and the outer vector is not
    // reallocated.
    std::vector<std::vector<uint8_t>> results (threadCount);
    onThreads (threadCount, [&] (int t) {
        for (int round = 0; round < 2; ++round)
            results[(size_t) t] = renderChain (sources[(size_t) t]);
    });
    for (int t = 0; t < threadCount; ++t)
        EXPECT_EQ (results[(size_t) t], expected[(size_t) t]) << "thread " << t;
}

TEST (BandThreads, NestedBandsFromSeveralThreadsWriteEveryIndexOnce)
{
    constexpr int threadCount = 3, outer = 37, inner = 211;
    std::vector<std::vector<int>> written (threadCount, std::vector<int> (outer * inner, 0));
    onThreads (threadCount, [&] (int t) {
        auto& cells = written[(size_t) t];
        forEachBand (outer, [&] (int begin, int end) {
            for (int row = begin; row < end; ++row)
                forEachBand (inner, [&] (int b, int e) {
                    // Adding instead of assigning exposes repeats: with t = 2, row 5 must end as
                    // 7, while a second visit gives 14 and a missed one 0.
                    for (int i = b; i < e; ++i)
                        cells[(size_t) (row * inner + i)] += row + t;
                }, 1);
        }, 1);
    });
    for (int t = 0; t < threadCount; ++t)
        for (int row = 0; row < outer; ++row)
            for (int i = 0; i < inner; ++i)
                ASSERT_EQ (written[(size_t) t][(size_t) (row * inner + i)], row + t) << t << " " << row << " " << i;
}
