#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures of the interface variants that other products build: the render-mode padlock,
    the effect randomise die and the small pan icon of the tool strip. */
namespace layoutart
{
/** 48 x 48: an open padlock (renders follow every change) or a closed one (renders by hand). */
juce::Image padlock (bool closed);

/** 88 x 88: a die on a light square; state 0 normal, 1 under the pointer, 2 pressed. */
juce::Image effectDie (int state);

/** 48 x 48: four arrows for the pan tool in the tool strip; highlighted for over and down. */
juce::Image panArrows (bool highlighted);
} // namespace layoutart
