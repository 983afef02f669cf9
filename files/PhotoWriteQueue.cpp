/*
 * Runs each picture write on its own thread and keeps a list of those threads until they are
 * joined. A worker marks itself finished as its last act. Starting another write joins the
 * finished ones, while waiting or destroying the queue joins them all. One mutex guards both the
 * list and the finished flags.
 */
#include "files/PhotoWriteQueue.h"

PhotoWriteQueue::~PhotoWriteQueue()
{
    waitForAll();
}

void PhotoWriteQueue::write (std::unique_ptr<platform::StraightArgbImage> image, const juce::File& destination,
                             platform::ImageWriteSettings settings, Completion completion)
{
    joinFinished();

    auto worker = std::make_shared<Worker>();
    // Held until the worker is listed, so even a very quick write cannot mark itself finished
    // before its thread handle is stored.
    std::lock_guard<std::mutex> hold (lock);
    worker->thread = std::thread ([this, worker, picture = std::shared_ptr<platform::StraightArgbImage> (std::move (image)),
                                   destination, settings = std::move (settings), completion = std::move (completion)]
    {
        juce::String error = "There is no picture to save.";
        auto failure = platform::WriteFailure::noPicture;
        const bool saved = picture != nullptr && platform::writeImageFile (*picture, destination, settings, error, &failure);
        if (completion)
            completion (saved ? FileResult::ok()
                              : FileResult::fail (platform::describeWriteFailure (destination, failure, error, "saved")));

        // Set after the completion has run, so a write counts as pending until its callback
        // returns.
        std::lock_guard<std::mutex> done (lock);
        worker->finished = true;
    });
    workers.push_back (std::move (worker));
}

// Must not be called from a completion, as that worker would then wait for itself.
void PhotoWriteQueue::waitForAll()
{
    std::vector<std::shared_ptr<Worker>> running;
    {
        std::lock_guard<std::mutex> hold (lock);
        // The list is taken out so that joining happens without the lock, which each worker still
        // needs in order to finish.
        running.swap (workers);
    }
    for (auto& worker : running)
        if (worker->thread.joinable())
            worker->thread.join();
}

int PhotoWriteQueue::getNumPending() const
{
    std::lock_guard<std::mutex> hold (lock);
    int pending = 0;
    for (const auto& worker : workers)
        pending += worker->finished ? 0 : 1;
    return pending;
}

void PhotoWriteQueue::joinFinished()
{
    std::vector<std::shared_ptr<Worker>> finished;
    {
        std::lock_guard<std::mutex> hold (lock);
        for (auto it = workers.begin(); it != workers.end();)
        {
            if ((*it)->finished)
            {
                finished.push_back (*it);
                it = workers.erase (it);
            }
            else
                ++it;
        }
    }
    // These have passed their last locked step, so joining them hardly waits.
    for (auto& worker : finished)
        worker->thread.join();
}
