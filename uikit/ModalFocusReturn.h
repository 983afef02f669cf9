#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives a window back its keyboard focus and its pixels when a modal dialog or menu over it
    closes. Without a window manager nothing else does: the X focus stays where the closed
    window left it (keyboard commands stop) and the uncovered area keeps the closed window's
    pixels until something repaints it. */
namespace modalFocusReturn
{
/** Once the pending messages are handled, and only when no modal component remains: the
    owner's window comes to the front with the input focus, is repainted whole, and the owner
    takes the keyboard focus unless something inside it already has it. */
void returnTo (juce::Component* owner);

/** A callback for enterModalState or the modal manager that calls returnTo (owner) when the
    modal state it is attached to ends; the owner is watched, not owned. */
juce::ModalComponentManager::Callback* afterModalState (juce::Component* owner);
} // namespace modalFocusReturn
