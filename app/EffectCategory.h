#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class Layer;

/** One named list of effect prototypes with its icon. The prototypes are not owned. */
struct EffectCategory
{
    std::vector<Layer*> effects;
    juce::String name;
    juce::Image icon;
};
