#pragma once

#include <juce_events/juce_events.h>

namespace testsupport
{
/** Long enough that only a program that never gets there reaches it. */
constexpr int waitTimeoutMs = 20000;

/** Runs the message loop until the condition holds; false when it still does not after the
    time-out, which only a failing test reaches. */
template <typename Condition>
bool pumpUntil (Condition condition, int timeoutMs = waitTimeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}
} // namespace testsupport
