/*
 * Draws from both random float sources on four threads, counting values outside [0, 1) and
 * comparing the threads' own sequences, then checks that randomFloat fills ten equal buckets
 * evenly.
 */
#include "foundation/Random.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST (RandomFloat, StaysInTheUnitIntervalFromManyThreadsAtOnce)
{
    std::atomic<int> outside { 0 };
    // Sized before the threads start, so each thread appends only to its own vector and needs no
    // lock.
    std::vector<std::vector<float>> perThread (4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < perThread.size(); ++t)
        threads.emplace_back ([&, t] {
            for (int i = 0; i < 20000; ++i)
            {
                const float shared = randomFloat();
                const float own = threadRandomFloat();
                outside += (shared < 0.0f || shared >= 1.0f) + (own < 0.0f || own >= 1.0f);
                if (i < 8)
                    perThread[t].push_back (own);
            }
        });
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (outside.load(), 0);
    // Each thread's generator has its own seed.
    EXPECT_NE (perThread[0], perThread[1]);
    EXPECT_NE (perThread[2], perThread[3]);
}

TEST (RandomFloat, SpreadsOverTheInterval)
{
    int buckets[10] = {};
    for (int i = 0; i < 10000; ++i)
        ++buckets[(int) (randomFloat() * 10.0f)];
    // The mean is 1000 per bucket, with a deviation near 30.
    for (int count : buckets)
        EXPECT_GT (count, 800);
}
