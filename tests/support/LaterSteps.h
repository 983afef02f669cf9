#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

namespace testsupport
{
/** Runs steps one after another from the message loop, a fixed delay apart, inside whatever
    loop is running (a modal loop that a click started, for instance). The steps usually
    capture the test's locals by reference, so they live exactly as long as this object: the
    steps still pending when it goes (the test ended early, or a guard step was not needed)
    never run. Keep it in a local declared after everything the steps use.

    Each step runs with the timer stopped, so a step that runs a modal loop of its own is
    never entered a second time from inside that loop. */
class LaterSteps : private juce::Timer
{
public:
    LaterSteps (std::vector<std::function<void()>> stepsToRun, int delayMs)
        : steps (std::move (stepsToRun)), delay (delayMs)
    {
        if (! steps.empty())
            startTimer (delay);
    }

    ~LaterSteps() override { stopTimer(); }

    /** How many steps have started so far. */
    size_t started() const noexcept { return next; }

private:
    void timerCallback() override
    {
        stopTimer();
        if (next >= steps.size())
            return;

        const auto index = next++;
        steps[index]();
        if (next < steps.size())
            startTimer (delay);
    }

    std::vector<std::function<void()>> steps;
    const int delay;
    size_t next = 0;

    JUCE_DECLARE_NON_COPYABLE (LaterSteps)
};
} // namespace testsupport
