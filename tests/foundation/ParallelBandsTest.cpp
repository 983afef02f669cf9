#include "foundation/ParallelBands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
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

namespace
{
/** How many calls a later banded run makes: more than one when the thread is back outside
    every band.
*/
int bandsOfAFreshCall()
{
    std::atomic<int> calls { 0 };
    forEachBand (1000, [&] (int, int) { ++calls; });
    return calls.load();
}

struct BandCounts
{
    std::atomic<int> started { 0 }, finished { 0 };
};
} // namespace

TEST (ForEachBand, AThrowOnTheCallingThreadReachesTheCallerAfterEveryBandStopped)
{
    const auto caller = std::this_thread::get_id();
    BandCounts counts;
    std::atomic<bool> thrown { false };
    EXPECT_THROW (forEachBand (64, [&] (int, int) {
                      ++counts.started;
                      if (std::this_thread::get_id() == caller)
                      {
                          if (! thrown.exchange (true))
                              throw std::runtime_error ("out of memory");
                      }
                      else
                      {
                          // Other threads' bands wait (a while at most) until the caller has one.
                          for (int i = 0; i < 2000 && ! thrown.load(); ++i)
                              std::this_thread::sleep_for (std::chrono::milliseconds (1));
                          std::this_thread::sleep_for (std::chrono::milliseconds (2));
                      }
                      ++counts.finished;
                  }, 1),
                  std::runtime_error);
    EXPECT_TRUE (thrown.load());
    EXPECT_EQ (counts.finished.load(), counts.started.load() - 1) << "a band still ran after the throw arrived";
    EXPECT_GT (bandsOfAFreshCall(), 1) << "the thread still counts as inside a band";
}

TEST (ForEachBand, AThrowOnAWorkerReachesTheCaller)
{
    if (bandWorkerCount() < 2)
        GTEST_SKIP() << "one processor: no workers";

    const auto caller = std::this_thread::get_id();
    BandCounts counts;
    std::atomic<bool> workerThrew { false };
    EXPECT_THROW (forEachBand (64, [&] (int, int) {
                      ++counts.started;
                      if (std::this_thread::get_id() != caller)
                      {
                          if (! workerThrew.exchange (true))
                              throw std::logic_error ("worker");
                      }
                      else
                      {
                          // The caller's bands wait (a while at most) until a worker has one.
                          for (int i = 0; i < 2000 && ! workerThrew.load(); ++i)
                              std::this_thread::sleep_for (std::chrono::milliseconds (1));
                      }
                      ++counts.finished;
                  }, 1),
                  std::logic_error);
    EXPECT_EQ (counts.finished.load(), counts.started.load() - 1);
    EXPECT_GT (bandsOfAFreshCall(), 1);
}
