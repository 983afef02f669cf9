#pragma once

#include "uikit/SxActivityContainer.h"

#include <memory>

/** The base of the application's long jobs: runs the job's run() on a worker thread while the
    message thread shows a modal activity panel in the document view and serves its modal loop,
    so that the interface takes no input until the worker has finished.

    A job derived from this stops its worker in its own destructor (stopJob), before its members
    go: the worker runs the derived run(), which must never meet a half-destroyed object. */
class ThreadedActivityWindow : public juce::Thread,
                               public juce::Timer
{
public:
    ThreadedActivityWindow (const juce::String& statusMessage, int stopTimeoutMs);
    ~ThreadedActivityWindow() override;

    void run() override = 0;
    void timerCallback() override;

    virtual bool startThread();
    virtual bool startThread (juce::Thread::Priority priority);

    /** Stores the text and shows it at once. Message thread only. */
    void setStatusMessage (const juce::String& text);

    /** Runs the job and returns once it has finished: true when the modal loop ended normally
        (the worker finished), false when the modal state was ended from elsewhere. */
    bool runThread (juce::Thread::Priority priority);

    /** Asks the worker to stop and waits for it to end. A worker still running after the stop
        time-out is logged and waited for all the same: a thread ended by force takes the
        process with it (and would leave its locks and half-made results behind). */
    void stopJob();

    /** The panel shown while the job runs; owned by the job, shown in the document view. */
    SxActivityContainer* getContainer() const noexcept { return container.get(); }

private:
    std::unique_ptr<SxActivityContainer> container;
    juce::String statusText;
    juce::CriticalSection statusLock;
    const int stopTimeoutMs;

    void showStatus();
    void finishModalState();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreadedActivityWindow)
};
