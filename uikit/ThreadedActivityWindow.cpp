/*
 * Runs a worker thread while a modal activity display blocks the user interface. The constructor
 * already makes the container modal; runThread then starts the worker and stays in the modal loop,
 * where a timer polls the worker and refreshes the status. When the loop ends, the worker is
 * stopped before the modal state is given up.
 */
#include "uikit/ThreadedActivityWindow.h"

#include "uikit/SxAppContext.h"

ThreadedActivityWindow::ThreadedActivityWindow (const juce::String& statusMessage, int timeoutMs)
    : juce::Thread ("Activity Window"), stopTimeoutMs (timeoutMs)
{
    auto* context = SxAppContext::getInstance();

    if (context != nullptr)
        context->hideActivity();

    container = std::make_unique<SxActivityContainer>();

    if (context != nullptr)
        if (auto* view = context->getDocumentView())
        {
            view->addAndMakeVisible (container.get());
            container->setCentreRelative (0.5f, 0.5f);
        }

    setStatusMessage (statusMessage);

    if (context != nullptr)
        context->enterModalComponent (container.get(), true);
}

ThreadedActivityWindow::~ThreadedActivityWindow()
{
    // The derived job must have stopped its worker (stopJob) before its own members went.
    jassert (! isThreadRunning());
    stopTimer();

    // Covers an object that was created, and so made modal, but never run to its end.
    if (container != nullptr && container->isCurrentlyModal (false))
        finishModalState();
}

bool ThreadedActivityWindow::startThread()
{
    return juce::Thread::startThread();
}

bool ThreadedActivityWindow::startThread (juce::Thread::Priority priority)
{
    return juce::Thread::startThread (priority);
}

// Waits in two stages: up to the timeout, then, after a log entry, without limit. The thread is
// never killed, so a job has to check threadShouldExit or this call blocks until it finishes by
// itself.
void ThreadedActivityWindow::stopJob()
{
    signalThreadShouldExit();
    if (waitForThreadToExit (stopTimeoutMs))
        return;
    juce::Logger::writeToLog ("\"" + getThreadName() + "\" still running after " + juce::String (stopTimeoutMs)
                              + " ms; waiting for it to end");
    waitForThreadToExit (-1);
}

void ThreadedActivityWindow::setStatusMessage (const juce::String& text)
{
    statusText = text;
    container->setMessage (statusText);
}

void ThreadedActivityWindow::showStatus()
{
    const juce::ScopedLock lock (statusLock);
    container->setMessage (statusText);
}

void ThreadedActivityWindow::finishModalState()
{
    container->stopAnimating();
    container->setVisible (false);

    if (auto* context = SxAppContext::getInstance())
        context->exitModalComponent (container.get());
}

bool ThreadedActivityWindow::runThread (juce::Thread::Priority priority)
{
    startThread (priority);
    startTimer (50);
    container->startAnimating();
    showStatus();

    const int result = container->runModalLoop();

    // The loop may have ended from elsewhere (the window minimised, say) while the worker runs;
    // the controls are given back either way.
    stopTimer();
    // Once this returns the worker has ended, so the caller may read its results or destroy the
    // object.
    stopJob();
    finishModalState();
    // This reports the modal loop's exit code, not whether the job succeeded.
    return result != 0;
}

void ThreadedActivityWindow::timerCallback()
{
    // The end of the worker is noticed by polling, so the display can outlast it by about one 50
    // ms tick.
    if (isThreadRunning())
    {
        showStatus();
        return;
    }

    stopTimer();
    container->stopAnimating();

    if (auto* context = SxAppContext::getInstance())
        context->exitModalComponent (container.get());

    container->setVisible (false);
}
