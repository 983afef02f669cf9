#pragma once

#include "uikit/SxClock.h"
#include "uikit/SxScrollerLookAndFeel.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <optional>

class SxScroller;

/** Follows a scroller's visible area. */
class SxScrollerCallback
{
public:
    virtual void scrollerMoved (SxScroller* scroller, const juce::Rectangle<int>& newVisibleArea) = 0;
};

/** The kit's viewport: scrolled by dragging anywhere on its content (the owner makes it listen
    to the content and all nested children), coasting after a quick drag, and able to scroll
    itself to a position with an eased animation. */
class SxScroller : public juce::Viewport,
                   public juce::MultiTimer
{
public:
    enum TimerIds
    {
        coastingTimer = 100,
        animatedScrollTimer = 1000
    };

    explicit SxScroller (const juce::String& name);
    ~SxScroller() override;

    /** Starts an eased scroll towards the target; false (and nothing starts) when the view is
        already there after clamping. A kept axis reuses the previous animated scroll's values. */
    bool scrollToAnimated (juce::Point<int> target, bool keepX, bool keepY);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;
    void timerCallback (int timerId) override;

    /** Replaces the millisecond counter of the animated scroll (tests step time exactly). */
    void setClock (SxMillisecondClock newClock) { clock = std::move (newClock); }

    /** Told of every move of the visible area; not owned. */
    void setCallback (SxScrollerCallback* newCallback) noexcept { callback = newCallback; }
    SxScrollerCallback* getCallback() const noexcept { return callback; }

    /** The axis a drag scrolls (horizontal by default). */
    void setHorizontal (bool isHorizontal) noexcept { horizontal = isHorizontal; }
    bool isHorizontal() const noexcept { return horizontal; }

    /** Whether dragging the content scrolls it (on by default). */
    void setDragScrollEnabled (bool enabled) noexcept { dragScrollEnabled = enabled; }
    bool isDragScrollEnabled() const noexcept { return dragScrollEnabled; }

    /** True while a press has moved far enough to scroll. */
    bool isDragging() const noexcept { return dragging; }

    /** Where the current press began (content coordinates); empty without a press. */
    const std::optional<juce::Point<int>>& getPressPosition() const noexcept { return pressPosition; }

    /** The coasting speed in pixels per millisecond and its direction (+1 or -1). */
    float getSpeed() const noexcept { return speed; }
    void setSpeed (float newSpeed) noexcept { speed = newSpeed; }
    int getDirection() const noexcept { return direction; }
    void setDirection (int newDirection) noexcept { direction = newDirection; }

private:
    void coast();
    void stepAnimatedScroll();

    SxScrollerCallback* callback = nullptr;
    bool horizontal = true;
    bool dragScrollEnabled = true;
    bool dragging = false;
    std::optional<juce::Point<int>> pressPosition;
    juce::int64 lastEventTime = 0;
    float speed = 0.0f;
    int direction = 1;
    float animStartX = 0, animChangeX = 0, animStartY = 0, animChangeY = 0;
    juce::uint32 animStartTime = 0;
    int animElapsed = 0, animDuration = 0;

    /** False while the current press is one the scroller never saw (a slider's drag). */
    bool pressSeen = false;
    SxScrollerLookAndFeel lookAndFeel;
    SxMillisecondClock clock = sxSystemClock();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxScroller)
};
