#pragma once

#include "uikit/EaseComponentAnimator.h"
#include "uikit/SxComponent.h"
#include "uikit/SxLayoutController.h"
#include "uikit/SxScroller.h"

#include <memory>
#include <vector>

/** The kit's scrolling panel of control rows: a vertical scroller whose content holds one row
    controller. It remembers every control it is given that can refresh itself, so that one
    updateComponent refreshes the whole panel. Row operations do not lay out: callers call
    relayout (or animateLayout) after a batch of changes.
*/
class SxLayoutComponent : public SxComponent
{
public:
    SxLayoutComponent (bool fullWidth, bool scrollable);

    using SxComponent::addAndMakeVisible;
    void addAndMakeVisible (juce::Component* child, int zOrder = -1) override;
    void updateComponent() override;
    void paint (juce::Graphics&) override {}
    void resized() override {}

    virtual void layoutContent();
    virtual void animateLayout (int milliseconds, bool animate);
    /** Deletes the old controller (with its rows) and scroller, forgets every registered
        control, and builds them again. */
    virtual void buildLayout (int rowSpacing, int topOffset);
    virtual void relayout();
    virtual void refreshContentHeight();
    virtual void addRow (juce::Component* control, bool keepOwnTerms);
    virtual void removeRow (juce::Component* control);
    virtual void addFullWidthRow (SxComponent* control, bool keepOwnTerms);
    virtual void addTwoColumnRow (juce::Component* first, juce::Component* second, bool keepOwnTerms);
    virtual void insertRowAfter (juce::Component* control, juce::Component* reference, bool keepOwnTerms);
    /** Registers the reference (not the inserted control), as the tab pages expect. */
    virtual void insertRowBefore (juce::Component* control, juce::Component* reference, bool keepOwnTerms);
    virtual void insertRowAtTop (juce::Component* control, bool keepOwnTerms);
    /** Empties the rows and unregisters them (and the controls of side-by-side rows). */
    virtual void clearRows();
    virtual void setRowTopOffset (juce::Component* row, int value);
    virtual void setRowGapAfter (juce::Component* row, int value);

    EaseComponentAnimator& getAnimator() noexcept { return animator; }
    /** The controls one updateComponent refreshes, once for each time they were given. */
    const std::vector<SxUpdateComponent*>& getUpdatables() const noexcept { return updatables; }
    SxScroller* getScroller() const noexcept { return scroller.get(); }
    /** The scroller's viewed component, which holds the controller. */
    SxComponent* getContent() const noexcept { return content.getComponent(); }
    SxLayoutController* getController() const noexcept { return controller.getComponent(); }

private:
    const bool fullWidth, scrollable;
    EaseComponentAnimator animator;
    std::vector<SxUpdateComponent*> updatables;
    // The scroller deletes its content, and the content the controller with its rows.
    std::unique_ptr<SxScroller> scroller;
    SafePointer<SxComponent> content;
    SafePointer<SxLayoutController> controller;

    void registerControl (juce::Component* control);
    void unregisterControl (juce::Component* control);
    juce::Rectangle<int> contentBoundsFor (int height) const;
    juce::Rectangle<int> controllerBoundsFor (int height) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLayoutComponent)
};
