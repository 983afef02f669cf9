#pragma once

#include <juce_graphics/juce_graphics.h>

/** The layers panel's pictures, drawn once in code at twice the size they are shown at. */
namespace layerspanelart
{
enum class Button { addLayer, addSubLayer, removeLayer, duplicateLayer };

/** 70 x 88, normal or pressed. */
const juce::Image& button (Button which, bool pressed);

/** 512 x 82, selected or normal. */
const juce::Image& rowBackground (bool selected);

/** 40 x 40: a ticked box, an empty box and a dimmed tick. */
enum class Check { on, off, dimmedOn };
const juce::Image& checkbox (Check which);

/** 40 x 40: the mark of a layer pinned above the photo. */
const juce::Image& pinnedBadge();

/** 184 x 36: behind a layer's name. */
const juce::Image& nameBackground();

/** 508 x 52, selected or normal: behind a sub-layer's line. */
const juce::Image& subRowBackground (bool selected);

/** 516 x 72: a sub-layer style's button in the add-sub-layer call-out. */
const juce::Image& subLayerStyleButton();

/** 294 x 2: the line under each sub-layer style's button. */
const juce::Image& subLayerStyleDivider();

/** 82 x 16: the shadow under a dragged row. */
const juce::Image& dragShadow();
} // namespace layerspanelart
