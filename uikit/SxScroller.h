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

    SxScrollerCallback* callback = nullptr;
    bool horizontal = true;
    bool dragScrollEnabled = true;
    bool dragging = false;
    std::optional<juce::Point<int>> pressPosition;
    juce::int64 lastEventTime = 0;
    float lastDelta = 0.0f, lastInterval = 0.0f;
    float speed = 0.0f;
    int direction = 1;
    float animStartX = 0, animChangeX = 0, animStartY = 0, animChangeY = 0;
    juce::uint32 animStartTime = 0;
    int animElapsed = 0, animDuration = 0;

private:
    void coast();
    void stepAnimatedScroll();

    /** False while the current press is one the scroller never saw (a slider's drag). */
    bool pressSeen = false;
    SxScrollerLookAndFeel lookAndFeel;
    SxMillisecondClock clock = sxSystemClock();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxScroller)
};
