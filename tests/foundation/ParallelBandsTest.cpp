#include "foundation/ParallelBands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST (ForEachBand, CoversEveryIndexExactlyOnce)
{
    for (int count : { 0, 1, 7, 8, 9, 1000, 4097 })
    {
        std::vector<std::atomic<int>> hits ((size_t) count);
        forEachBand (count, [&] (int begin, int end) {
            for (int i = begin; i < end; ++i)
                hits[(size_t) i]++;
        });
        for (int i = 0; i < count; ++i)
            ASSERT_EQ (hits[(size_t) i].load(), 1) << count << " " << i;
    }
}

TEST (ForEachBand, NestedAndConcurrentCallsFinish)
{
    std::atomic<long> total { 0 };
    auto outer = [&] {
        forEachBand (64, [&] (int begin, int end) {
            for (int i = begin; i < end; ++i)
                forEachBand (100, [&] (int b, int e) { total += e - b; });
        });
    };
    std::thread a (outer), b (outer);
    outer();
    a.join();
    b.join();
    EXPECT_EQ (total.load(), 3L * 64 * 100);
}
