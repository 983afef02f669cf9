#pragma once

#include "layers/DocumentPoint.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Where a mouse event of the document view happened, in the view's coordinates. */
inline DocumentPoint viewPointOf (const juce::MouseEvent& event)
{
    return DocumentPoint::of ((float) event.x, (float) event.y);
}
