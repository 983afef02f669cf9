#pragma once

#include "foundation/PackedArgb.h"

#include <juce_graphics/juce_graphics.h>

/** Conversions between the program's PackedArgb (straight alpha, bytes A, R, G, B) and the
    framework's colour type, for everything that draws a colour bound to the model.
*/
namespace argb
{
inline juce::Colour toColour (PackedArgb c)
{
    return juce::Colour (red (c), green (c), blue (c), alpha (c));
}

inline PackedArgb fromColour (juce::Colour c)
{
    return pack (c.getAlpha(), c.getRed(), c.getGreen(), c.getBlue());
}
} // namespace argb
