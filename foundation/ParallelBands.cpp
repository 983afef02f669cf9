#include "foundation/ParallelBands.h"

#include <oneapi/tbb/info.h>

#include <algorithm>

#if defined(__SANITIZE_THREAD__)
 #include <atomic>
 #include <exception>
 #include <mutex>
 #include <thread>
 #include <vector>
#else
 #include <oneapi/tbb/blocked_range.h>
 #include <oneapi/tbb/parallel_for.h>
 #include <oneapi/tbb/partitioner.h>
 #include <oneapi/tbb/task_arena.h>
#endif

namespace
{
/** Enough bands for the threads to even out uneven rows on common machines; a fixed number,
    so the split is the same on every machine.
*/
constexpr int maxBands = 32;

thread_local bool insideBand = false;

/** Marks the thread as working on a band for its lifetime and restores the mark after, also
    when the band throws.
*/
class BandScope
{
public:
    BandScope() noexcept : wasInside (insideBand) { insideBand = true; }
    ~BandScope() { insideBand = wasInside; }
    BandScope (const BandScope&) = delete;
    BandScope& operator= (const BandScope&) = delete;

private:
    const bool wasInside;
};

/** One call's bands: band b covers [b bandSize, (b + 1) bandSize) cut at count. */
struct BandCall
{
    const std::function<void (int, int)>& work;
    const int count;
    const int bandSize;
    const int numBands;

    void run (int band) const
    {
        const int begin = band * bandSize;
        work (begin, std::min (count, begin + bandSize));
    }
};

#if defined(__SANITIZE_THREAD__)
/** The thread sanitizer cannot see how oneTBB's library (built without it) hands tasks between
    threads, so it would report every band. Its builds run the same bands, with the same
    exception rules, on threads of their own whose start and join it sees.
*/
void runBands (const BandCall& call)
{
    std::atomic<int> nextBand { 0 };
    std::atomic<bool> failed { false };
    std::mutex failureLock;
    std::exception_ptr failure;

    const auto claimBands = [&] {
        const BandScope scope;
        for (int band; ! failed.load() && (band = nextBand.fetch_add (1)) < call.numBands;)
        {
            try
            {
                call.run (band);
            }
            catch (...)
            {
                const std::lock_guard<std::mutex> lock (failureLock);
                if (failure == nullptr)
                    failure = std::current_exception();
                failed = true;
            }
        }
    };

    std::vector<std::thread> helpers;
    for (int i = 1; i < std::min (bandWorkerCount(), call.numBands); ++i)
        helpers.emplace_back (claimBands);
    claimBands();
    for (auto& helper : helpers)
        helper.join();
    if (failure != nullptr)
        std::rethrow_exception (failure);
}
#else
/** One arena for the whole process, as wide as the processors its affinity mask allows. */
tbb::task_arena& bandArena()
{
    static tbb::task_arena arena (tbb::info::default_concurrency());
    return arena;
}

void runBands (const BandCall& call)
{
    // oneTBB skips the bands not started once one throws, waits for the running ones and
    // rethrows the first exception here.
    bandArena().execute ([&call] {
        tbb::parallel_for (
            tbb::blocked_range<int> (0, call.numBands, 1),
            [&call] (const tbb::blocked_range<int>& bands) {
                const BandScope scope;
                for (int band = bands.begin(); band < bands.end(); ++band)
                    call.run (band);
            },
            tbb::simple_partitioner());
    });
}
#endif
} // namespace

int bandWorkerCount() noexcept
{
    static const int workers = std::max (1, tbb::info::default_concurrency());
    return workers;
}

void forEachBand (int count, const std::function<void (int, int)>& work, int minPerBand)
{
    if (count <= 0)
        return;

    const int bandsBySize = std::max (1, count / std::max (1, minPerBand));
    const int wantedBands = insideBand ? 1 : std::min (bandsBySize, maxBands);
    if (wantedBands <= 1)
    {
        work (0, count);
        return;
    }

    const int bandSize = (count + wantedBands - 1) / wantedBands;
    runBands ({ work, count, bandSize, (count + bandSize - 1) / bandSize });
}
