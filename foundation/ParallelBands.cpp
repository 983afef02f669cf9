#include "foundation/ParallelBands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
thread_local bool insideBand = false;

struct BandJob
{
    const std::function<void (int, int)>* work = nullptr;
    int count = 0;
    int bandSize = 1;
    int numBands = 0;
    std::atomic<int> nextBand { 0 };
    std::atomic<int> bandsDone { 0 };
    std::mutex doneLock;
    std::condition_variable doneSignal;

    /** Claims and runs bands until none is left; true when it finished the job's last band. */
    void runBands()
    {
        const bool wasInside = insideBand;
        insideBand = true;
        for (int band = nextBand.fetch_add (1); band < numBands; band = nextBand.fetch_add (1))
        {
            const int begin = band * bandSize;
            (*work) (begin, std::min (count, begin + bandSize));
            if (bandsDone.fetch_add (1) + 1 == numBands)
            {
                std::lock_guard<std::mutex> lock (doneLock);
                doneSignal.notify_all();
            }
        }
        insideBand = wasInside;
    }
};

/** One pool for the whole process: threads are started once, never per call. */
class BandPool
{
public:
    BandPool()
    {
        const unsigned hardware = std::max (1u, std::thread::hardware_concurrency());
        for (unsigned i = 1; i < hardware; ++i)
            threads.emplace_back ([this] { workerLoop(); });
    }

    ~BandPool()
    {
        {
            std::lock_guard<std::mutex> lock (queueLock);
            stopping = true;
        }
        queueSignal.notify_all();
        for (auto& t : threads)
            t.join();
    }

    int workerCount() const noexcept { return (int) threads.size() + 1; }

    void run (const std::shared_ptr<BandJob>& job)
    {
        {
            std::lock_guard<std::mutex> lock (queueLock);
            queue.push_back (job);
        }
        queueSignal.notify_all();

        job->runBands();

        {
            std::unique_lock<std::mutex> lock (job->doneLock);
            job->doneSignal.wait (lock, [&] { return job->bandsDone.load() == job->numBands; });
        }
        std::lock_guard<std::mutex> lock (queueLock);
        queue.erase (std::remove (queue.begin(), queue.end(), job), queue.end());
    }

private:
    void workerLoop()
    {
        for (;;)
        {
            std::shared_ptr<BandJob> job;
            {
                std::unique_lock<std::mutex> lock (queueLock);
                queueSignal.wait (lock, [this] { return stopping || ! queue.empty(); });
                if (stopping)
                    return;
                job = queue.front();
                if (job->nextBand.load() >= job->numBands)
                {
                    // Every band is claimed: let the next job have the workers.
                    queue.pop_front();
                    continue;
                }
            }
            job->runBands();
        }
    }

    std::vector<std::thread> threads;
    std::mutex queueLock;
    std::condition_variable queueSignal;
    std::deque<std::shared_ptr<BandJob>> queue;
    bool stopping = false;
};

BandPool& pool()
{
    static BandPool instance;
    return instance;
}
} // namespace

int bandWorkerCount() noexcept
{
    return pool().workerCount();
}

void forEachBand (int count, const std::function<void (int, int)>& work, int minPerBand)
{
    if (count <= 0)
        return;

    const int workers = insideBand ? 1 : pool().workerCount();
    const int maxBands = std::max (1, count / std::max (1, minPerBand));
    const int numBands = std::min (maxBands, workers * 4);
    if (numBands <= 1)
    {
        work (0, count);
        return;
    }

    auto job = std::make_shared<BandJob>();
    job->work = &work;
    job->count = count;
    job->bandSize = (count + numBands - 1) / numBands;
    job->numBands = (count + job->bandSize - 1) / job->bandSize;
    pool().run (job);
}
