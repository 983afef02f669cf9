#pragma once

#include "uikit/SxComponent.h"

#include <memory>

/** The kit's call-out: a bubble pointing at a target area, modal through the main component,
    closed by Escape, by a release outside it or by being hidden, never beeping, and telling its
    owner once that it was dismissed. The framework keeps its own placement and outline private,
    so the box keeps the areas, the arrow's point and the bubble path itself. */
class SxCallOutBox : public juce::CallOutBox,
                     public SxControlChangedCallback,
                     public SxModalReleaseHandler,
                     private juce::ComponentMovementWatcher
{
public:
    /** Adds the box to parent, pointing at area (in the parent's coordinates). The box does not
        own its content. */
    SxCallOutBox (juce::Component& content, juce::Rectangle<int> area, juce::Component* parent, bool verticalOnly);
    ~SxCallOutBox() override;

    /** Places the box again for the stored areas (after the content changed size). */
    virtual void refreshPosition();

    /** Hides the box and ends its modal state without telling anyone, then deletes it once the
        current message has been handled: a box may be in the middle of its own handler. */
    static void deleteSoon (std::unique_ptr<SxCallOutBox> box);

    /** Deletes at once every box still waiting for deleteSoon's message. Called while the
        window is still up (the main component's destructor): a box left for the message loop's
        shut-down would be deleted after its window and the display connection are gone. */
    static void deleteWaitingBoxes();

    void inputReleasedWhenModal() override;

    void paint (juce::Graphics& g) override;
    bool hitTest (int x, int y) override;
    void resized() override;
    void moved() override;
    void childBoundsChanged (juce::Component*) override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool canModalEventBeSentToComponent (const juce::Component* target) override;
    void inputAttemptWhenModal() override;

    juce::Rectangle<int> getTargetArea() const noexcept { return targetArea; }
    juce::Point<float> getArrowPoint() const noexcept { return arrowPoint; }
    const juce::Path& getOutline() const noexcept { return outline; }

    /** Told once when the box is dismissed; not owned. */
    void setOwner (SxControlChangedCallback* newOwner) noexcept { owner = newOwner; }
    SxControlChangedCallback* getOwner() const noexcept { return owner; }

    void setBackgroundAlpha (float alpha) noexcept { backgroundAlpha = alpha; }
    float getBackgroundAlpha() const noexcept { return backgroundAlpha; }

    /** Whether the box was dismissed (or was marked so, to report nothing when it closes). */
    void setDismissed (bool isDismissed) noexcept { dismissed = isDismissed; }
    bool isDismissed() const noexcept { return dismissed; }

    /** Whether the document view receives mouse events while the box is modal. */
    void setAllowDocumentEvents (bool allow) noexcept { allowDocumentEvents = allow; }
    bool getAllowDocumentEvents() const noexcept { return allowDocumentEvents; }

    bool isVerticalOnly() const noexcept { return verticalOnly; }

private:
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;
    void place (juce::Rectangle<int> areaToPointTo, juce::Rectangle<int> areaToFitIn);
    void rebuildOutline();

    SxControlChangedCallback* owner = nullptr;
    float backgroundAlpha = 1.0f;
    bool dismissed = false;
    bool allowDocumentEvents = false;
    const bool verticalOnly;

    static constexpr float arrowSize = 16.0f;
    juce::Rectangle<int> targetArea, availableArea;
    juce::Point<float> arrowPoint;
    juce::Path outline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxCallOutBox)
};
