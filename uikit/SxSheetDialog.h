#pragma once

#include "uikit/EaseComponentAnimator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

/** What the kit's drop-down sheets (the naming dialog, the newsletter sign-up) share: the Ok and
    Cancel pair, the slide in from above the main component's top edge and back out, and the
    keys that stand for the two buttons. */
namespace sxsheet
{
/** Adds "savePresetDoneButton" (Ok) and "cancelPresetDoneButton" (Cancel) side by side around
    the sheet's middle at y, both reporting to the listener; returns { ok, cancel }. */
std::pair<juce::Button*, juce::Button*> addOkCancelButtons (juce::Component& sheet, juce::Button::Listener& listener, int y);

/** Drops the sheet so that all but its top 24 pixels show, with a bounce. */
void slideIn (EaseComponentAnimator& animator, juce::Component& sheet);

/** Lifts the sheet back out of sight. */
void slideOut (EaseComponentAnimator& animator, juce::Component& sheet);

/** Escape clicks Cancel and Return clicks Ok; true when the key was one of them. */
bool handleKey (const juce::KeyPress& key, juce::Button::Listener& listener, juce::Button* ok, juce::Button* cancel);
} // namespace sxsheet
