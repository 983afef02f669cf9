#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** A millisecond counter that timing code reads; tests replace it to step time exactly. */
using SxMillisecondClock = std::function<juce::uint32()>;

inline SxMillisecondClock sxSystemClock()
{
    return [] { return juce::Time::getMillisecondCounter(); };
}
