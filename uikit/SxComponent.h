#pragma once

#include "uikit/SxControlChangedCallback.h"

#include <juce_gui_extra/juce_gui_extra.h>

class SxComponent;

/** A control that shows a model value: re-reads it and shows it, never reporting a change. */
class SxUpdateComponent
{
public:
    virtual ~SxUpdateComponent() = default;
    virtual void updateComponent() = 0;
};

/** Learns that the user released the mouse outside a modal kit component. */
class SxModelInputCallback
{
public:
    virtual ~SxModelInputCallback() = default;
    virtual void inputAttemptedOutside (SxComponent* modalComponent) { juce::ignoreUnused (modalComponent); }
};

/** A modal component told of the release that ends a press it blocked (the kit's
    release-outside hook); kit components that are not SxComponents implement it too. */
class SxModalReleaseHandler
{
public:
    virtual ~SxModalReleaseHandler() = default;
    virtual void inputReleasedWhenModal() = 0;
};

/** The base of the kit's panels and most of its controls. It owns every child it has when it
    is deleted, lets kit classes redefine enabling and adding children, and is told when the
    mouse is released over a component that it blocks while it is modal.
*/
class SxComponent : public juce::Component,
                    public SxUpdateComponent,
                    public SxModelInputCallback,
                    public SxModalReleaseHandler
{
public:
    explicit SxComponent (const juce::String& name = {});
    ~SxComponent() override;

    /** Kit classes redefine these; sx::addAndMakeVisible and sx::setEnabled reach them
        through a plain juce::Component too. */
    virtual void addAndMakeVisible (juce::Component* child, int zOrder = -1);
    void addAndMakeVisible (juce::Component& child, int zOrder = -1) { addAndMakeVisible (&child, zOrder); }
    virtual void setEnabled (bool shouldBeEnabled);

    /** Called while this component is modal, when the mouse is released (or something is
        dropped) over a component it blocks. */
    void inputReleasedWhenModal() override;

    void updateComponent() override {}

    void inputAttemptWhenModal() override;

    /** Told of releases outside this component while it is modal; not owned. */
    void setDelegate (SxModelInputCallback* newDelegate) noexcept { delegate = newDelegate; }
    SxModelInputCallback* getDelegate() const noexcept { return delegate; }

private:
    SxModelInputCallback* delegate = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxComponent)
};

namespace sx
{
/** Starts the watcher that tells modal release handlers of releases outside them (once). */
void watchReleasesOutsideModal();

/** True while a press that a kit modal component blocked has ended and the component has not
    yet been told of its release. */
bool isModalReleasePending();

/** Remembers the expression, then applies it as a relative rectangle. Terms that name the
    parent or a sibling install a positioner that keeps the component up to date. */
void setBounds (juce::Component& component, const juce::String& expression);

/** The last expression given to setBounds; empty when none was. */
juce::String getBoundsExpression (const juce::Component& component);

/** Stops an earlier expression from pulling the component back; the text stays remembered. */
void removePositioner (juce::Component& component);

/** The kit's redefinable enabling and adding, for callers holding a plain component. */
void setEnabled (juce::Component& component, bool shouldBeEnabled);
void addAndMakeVisible (juce::Component& parent, juce::Component* child, int zOrder = -1);

/** True when a modal component exists that blocks the target (the target is neither the
    modal component nor inside it, and the modal component refuses events for it). */
bool isBlockedByModal (juce::Component& target, juce::Component* modal);

/** True when this press starts dragging a slider's value: such presses are kept from the
    kit's own mouse listeners (a scroller around the slider must not anchor a drag on it). */
bool pressStartsSliderDrag (const juce::MouseEvent& event);

/** printf-style filling of an expression template. */
juce::String format (const char* templateText, ...);
} // namespace sx
