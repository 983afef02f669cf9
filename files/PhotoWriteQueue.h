#pragma once

#include "files/FileResult.h"
#include "platform/ImageFileWriter.h"
#include "platform/StraightArgbImage.h"

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/** Writes saved pictures off the message thread. Each save runs on a worker of its own, so
    several may overlap; each hands its outcome (a failure with the alert's sentence) to a
    callback on that worker. Whoever quits
    waits for the writes still running, so no file is left half written.
*/
class PhotoWriteQueue
{
public:
    using Completion = std::function<void (const FileResult& saved)>;

    PhotoWriteQueue() = default;
    ~PhotoWriteQueue();

    /** Starts writing the picture, which the worker owns from now on. */
    void write (std::unique_ptr<platform::StraightArgbImage> image, const juce::File& destination,
                platform::ImageWriteSettings settings, Completion completion);

    /** Returns when every write started so far has ended. */
    void waitForAll();

    /** How many writes have not ended yet. */
    int getNumPending() const;

private:
    struct Worker
    {
        std::thread thread;
        bool finished = false;
    };

    void joinFinished();

    mutable std::mutex lock;
    std::vector<std::shared_ptr<Worker>> workers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhotoWriteQueue)
};
