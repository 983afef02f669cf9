#pragma once

#include <juce_graphics/juce_graphics.h>

/** As juce::Path::addBubble (same corner clamping and arrows), but the two bottom corners of
    the body are square. */
void addBubbleWithSquareBottom (juce::Path& path, juce::Rectangle<float> bodyArea, juce::Rectangle<float> maximumArea,
                                juce::Point<float> arrowTip, float cornerSize, float arrowBaseWidth);
