/*
 * Checks the spinner, the panel that holds it and the window class that runs a job on a worker
 * thread while that panel is modal. TestJob supplies the work: it can finish at once, wait until
 * told to exit, or ignore that request for a while. The tests run on the message thread, and
 * runThread() keeps delivering messages there until the worker or the modal state ends. Whichever
 * way a job ends, the host's controls must be enabled again and no component may stay modal.
 */
#include "ControlsTestHost.h"
#include "uikit/ThreadedActivityWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace
{
/** A job that reports what the panel showed while it ran, and can be held until released. */
class TestJob : public ThreadedActivityWindow
{
public:
    // With holdUntilReleased the worker runs until it is asked to exit. deafForMs is the time it
    // then spends without looking at that request, and stopTimeoutMs goes to the base class.
    explicit TestJob (const juce::String& status, bool holdUntilReleased = false, int stopTimeoutMs = 10000,
                      int deafForMs = 0)
        : ThreadedActivityWindow (status, stopTimeoutMs), hold (holdUntilReleased), deafFor (deafForMs)
    {
    }

    // The worker executes this class's run() and uses its members, so it has to end here, before
    // they are destroyed. The base destructor would be too late.
    ~TestJob() override { stopJob(); }

    void run() override
    {
        ran = true;

        // The exit flag is the only way out of this loop when hold is set.
        while (hold && ! threadShouldExit())
            juce::Thread::sleep (2);

        // Work that does not look at the exit flag, such as one long write.
        juce::Thread::sleep (deafFor);
        // Set last, so it stays false if the worker is cut off during the sleep above.
        finished = true;
    }

    // Looks at the worker before the base class handles the tick, which may end the loop. The
    // counter needs no atomic because timer callbacks and the test share the message thread.
    void timerCallback() override
    {
        if (! isThreadRunning())
            ++ticksAfterWorker;

        ThreadedActivityWindow::timerCallback();
    }

    std::atomic<bool> ran { false }, finished { false };
    int ticksAfterWorker = 0;
    const bool hold;
    const int deafFor;
};
} // namespace

TEST (ActivityIndicator, TurnsASixteenthPerTickAboutItsCentreAndFreezesWhenDone)
{
    ActivityIndicator indicator;
    indicator.setBounds (65, 15, 100, 100);
    EXPECT_EQ (indicator.getSpinnerImage().getWidth(), 130);
    EXPECT_EQ (indicator.getDoneImage().getHeight(), 130);

    indicator.startAnimating();
    EXPECT_TRUE (indicator.isTimerRunning());
    EXPECT_EQ (indicator.getTimerInterval(), 50);

    // Seventeen ticks: the first shows angle 0 and the last is back at 0 after a full turn.
    for (int tick = 0; tick <= 16; ++tick)
    {
        indicator.timerCallback();
        // 0.3926991 is a sixteenth of a full turn in radians. At tick 4 the angle is 1.5708, so
        // mat00 is about 0 and mat10 about 1.
        const float angle = (float) (tick % 16) * 0.3926991f;
        const auto t = indicator.getTransform();
        EXPECT_NEAR (t.mat00, std::cos (angle), 1e-5) << tick;
        EXPECT_NEAR (t.mat10, std::sin (angle), 1e-5) << tick;
        // The transform works in the parent's coordinates, so the centre is 65 + 50 and 15 + 50.
        float cx = 115.0f, cy = 65.0f; // the centre stays where it is
        t.transformPoint (cx, cy);
        EXPECT_NEAR (cx, 115.0f, 1e-3) << tick;
        EXPECT_NEAR (cy, 65.0f, 1e-3) << tick;
    }

    indicator.setDone (true);
    const auto frozen = indicator.getTransform();
    // A further tick while the timer still runs: being done, not being stopped, is what freezes
    // the angle.
    indicator.timerCallback();
    EXPECT_EQ (indicator.getTransform(), frozen);
    indicator.stopAnimating();
    EXPECT_FALSE (indicator.isTimerRunning());
}

TEST (SxActivityContainer, HalfTheBackgroundWithSpinnerAndStatusLine)
{
    SxActivityContainer container;
    EXPECT_EQ (container.getBounds(), juce::Rectangle<int> (0, 0, 236, 169));
    EXPECT_EQ (container.getIndicator()->getBounds(), juce::Rectangle<int> (65, 15, 100, 100));
    EXPECT_EQ (container.getTitleLabel()->getName(), "SxActivityContainerTitleLabel");
    EXPECT_EQ (container.getTitleLabel()->getBounds().getCentre(), juce::Point<int> (118, 135));
    container.setMessage ("Saving...");
    EXPECT_EQ (container.getTitleLabel()->getText(), "Saving...");
}

TEST (ThreadedActivityWindow, QuickJobEndsWithinATickShowingTheLatestStatus)
{
    ControlsTestHost host;
    TestJob job ("Rendering...");
    EXPECT_EQ (host.hideActivityCalls, 1);
    EXPECT_EQ (job.getContainer()->getParentComponent(), &host.documentView);
    // One pixel of slack, as halving odd sizes rounds.
    EXPECT_LE (job.getContainer()->getBounds().getCentre().getDistanceFrom (host.documentView.getLocalBounds().getCentre()), 1);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), job.getContainer());
    EXPECT_EQ (job.getContainer()->getTitleLabel()->getText(), "Rendering...");
    EXPECT_FALSE (host.controlsEnabled);

    // Set before the thread starts, so the panel must end up with this text and not the
    // constructor's.
    job.setStatusMessage ("Saving...");
    EXPECT_TRUE (job.runThread (juce::Thread::Priority::normal));

    EXPECT_TRUE (job.ran);
    EXPECT_EQ (job.ticksAfterWorker, 1) << "the first tick after the worker has ended ends the loop";
    EXPECT_EQ (job.getContainer()->getTitleLabel()->getText(), "Saving...");
    EXPECT_FALSE (job.getContainer()->isVisible());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (host.controlsEnabled);
    EXPECT_EQ (job.getThreadName(), "Activity Window");
}

TEST (ThreadedActivityWindow, ModalStateEndedElsewhereStopsTheWorkerAndGivesTheControlsBack)
{
    ControlsTestHost host;
    TestJob job ("Rendering...", true);
    auto* container = job.getContainer();

    // Ends the loop from outside, as the framework does when the window is minimised.
    juce::MessageManager::callAsync ([container] { container->exitModalState (0); });
    // The call queued above is delivered only once runThread() runs the message loop. The worker
    // is still holding then, so false means it was stopped and did not finish by itself.
    EXPECT_FALSE (job.runThread (juce::Thread::Priority::normal));
    EXPECT_FALSE (job.isThreadRunning());
    EXPECT_TRUE (host.controlsEnabled);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST (ThreadedActivityWindow, AJobNeverRunGivesTheControlsBackWhenDeleted)
{
    ControlsTestHost host;
    {
        // The inner scope destroys the job without runThread(), leaving the destructor alone to
        // enable the controls.
        TestJob job ("Saving...");
        EXPECT_FALSE (host.controlsEnabled);
    }
    EXPECT_TRUE (host.controlsEnabled);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST (ThreadedActivityWindow, AWorkerPastItsStopTimeIsWaitedForNotKilled)
{
    ControlsTestHost host;
    // The stop time is 20 ms, but after the exit request the worker sleeps for 400 ms, so it is
    // well overdue when that time runs out.
    TestJob job ("Saving...", true, 20, 400);
    juce::MessageManager::callAsync ([container = job.getContainer()] { container->exitModalState (0); });
    EXPECT_FALSE (job.runThread (juce::Thread::Priority::normal));
    EXPECT_TRUE (job.finished); // the process is still here and the job's work was done
    EXPECT_FALSE (job.isThreadRunning());
    EXPECT_TRUE (host.controlsEnabled);
}
