#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** The computer's model as its firmware names it (the DMI product name), else the processor
    architecture; never empty. */
juce::String hardwareModelName();

/** The first line of a small system text file as checked UTF-8; empty when missing or not text. */
juce::String readSystemTextLine (const juce::File& file);
} // namespace platform
