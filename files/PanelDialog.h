#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The modal dialog window that the save and print panels run in. */
namespace panelDialog
{
/** Shows the panel (which the dialog then owns) modally, centred on the parent; the dialog
    deletes itself and the panel when its modal state ends. */
void launch (std::unique_ptr<juce::Component> panel, const juce::String& title, juce::Component* parent);

/** Ends the modal state of the dialog holding the panel, if it is in one. */
void close (juce::Component& panel, int result);

/** The Cancel and confirm buttons at the bottom right of a panel's area, which shrinks. */
void placeButtons (juce::Rectangle<int>& area, juce::Button& confirm, juce::Button& cancel);
} // namespace panelDialog
