/*
 * Turns mouse drags into scrolling along one axis and keeps the view moving after a quick release.
 * A press sets the anchor, each drag event measures speed and direction and moves the view, and
 * the release hands that speed to the coasting timer. Animated scrolling runs on a second timer.
 * Both timers work as single shots that their step re-arms while there is distance or time left,
 * and a new press or animated scroll stops a running coast.
 */
#include "uikit/SxScroller.h"

#include "uikit/Ease.h"
#include "uikit/SxComponent.h"

namespace
{
constexpr int tickMilliseconds = 30;
// Until the pointer is more than this many pixels from where it was pressed, the gesture can still
// become a click.
constexpr int dragThreshold = 8;
} // namespace

SxScroller::SxScroller (const juce::String& name) : juce::Viewport (name)
{
    // Our own dragging replaces the viewport's.
    setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    setLookAndFeel (&lookAndFeel);
}

SxScroller::~SxScroller()
{
    stopTimer (coastingTimer);
    stopTimer (animatedScrollTimer);

    // The content's children are deleted here whoever made them, so nobody else may own them.
    if (auto* content = getViewedComponent())
        content->deleteAllChildren();

    setViewedComponent (nullptr);
    // The look-and-feel is a member and is destroyed right after this body, so the viewport must
    // let go of it first.
    setLookAndFeel (nullptr);
}

void SxScroller::mouseDown (const juce::MouseEvent& e)
{
    if (! dragScrollEnabled)
        return;

    // A press that drags a slider belongs to the slider: its drags must never move the view.
    pressSeen = ! sx::pressStartsSliderDrag (e);

    if (! pressSeen)
        return;

    // Pressing catches a view that is still moving.
    stopTimer (coastingTimer);
    stopTimer (animatedScrollTimer);
    setViewPosition (getViewPosition());
    dragging = false;
    // Taken relative to the scroller because the event may come from a nested child, which moves
    // along with the content.
    pressPosition = e.getEventRelativeTo (this).getPosition();
    lastEventTime = e.eventTime.toMilliseconds();
}

void SxScroller::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragScrollEnabled || ! pressSeen)
        return;

    // Decided afresh at each event: a pointer that comes back to within the threshold no longer
    // counts as dragging, and releasing it there starts no coast.
    dragging = false;

    if (! pressPosition.has_value())
        return;

    const auto pointer = e.getEventRelativeTo (this).getPosition();
    const int dx = pressPosition->x - pointer.x;
    const int dy = pressPosition->y - pointer.y;
    // Positive when the pointer moves left or up, which moves the view forward. From 100 to 90 in
    // 20 ms gives 10, so direction is 1 and speed 0.5.
    const int a = horizontal ? dx : dy;

    direction = a >= 0 ? 1 : -1;
    const auto time = e.eventTime.toMilliseconds();
    // Two events with the same time stamp count as 1 ms apart, which avoids dividing by zero.
    const float interval = time - lastEventTime == 0 ? 1.0f : (float) (time - lastEventTime);
    lastEventTime = time;
    speed = std::abs ((float) a / interval);

    const auto offset = e.getOffsetFromDragStart();

    if (horizontal && std::abs (offset.x) > dragThreshold)
    {
        // The anchor stays put below the threshold, so the first scroll catches up: at 9 pixels
        // from the press the view moves by all 9. After that the anchor follows the pointer.
        setViewPosition (getViewPositionX() + dx, getViewPositionY());
        pressPosition->x = pointer.x;
        dragging = true;
    }
    else if (! horizontal && std::abs (offset.y) > dragThreshold)
    {
        setViewPosition (getViewPositionX(), getViewPositionY() + dy);
        pressPosition->y = pointer.y;
        dragging = true;
    }

    // The control under the pointer must not take this gesture for a click.
    if (e.eventComponent != this && dragging)
        setInterceptsMouseClicks (false, false);
}

void SxScroller::mouseUp (const juce::MouseEvent& e)
{
    if (! dragScrollEnabled || ! pressSeen)
        return;

    pressSeen = false;

    // Undoes the switch made in mouseDrag, even if dragging has since gone back to false;
    // otherwise the content would stay deaf to the mouse.
    if (e.eventComponent != this)
        setInterceptsMouseClicks (true, true);

    if (dragging)
    {
        pressPosition = e.getEventRelativeTo (this).getPosition();

        if (speed > 0.07f)
            startTimer (coastingTimer, tickMilliseconds);
    }
}

void SxScroller::visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea)
{
    if (callback != nullptr)
        callback->scrollerMoved (this, newVisibleArea);
}

bool SxScroller::scrollToAnimated (juce::Point<int> target, bool keepX, bool keepY)
{
    stopTimer (coastingTimer);

    // An axis kept before any animated scroll has set it still has start 0 and change 0, so it
    // heads for 0.
    if (! keepX)
    {
        animStartX = (float) getViewPositionX();
        animChangeX = (float) (target.x - getViewPositionX());
    }

    if (! keepY)
    {
        animStartY = (float) getViewPositionY();
        animChangeY = (float) (target.y - getViewPositionY());
    }

    const auto* content = getViewedComponent();
    // The farthest scroll position: content 1000 wide in a view of 300 stops at 700, so a target
    // of 900 counts as 700 when deciding whether there is anything to do.
    const int maxX = content != nullptr ? juce::jmax (0, content->getWidth() - getMaximumVisibleWidth()) : 0;
    const int maxY = content != nullptr ? juce::jmax (0, content->getHeight() - getMaximumVisibleHeight()) : 0;
    const juce::Point<int> end (juce::jlimit (0, maxX, (int) (animStartX + animChangeX)),
                                juce::jlimit (0, maxY, (int) (animStartY + animChangeY)));
    const juce::Point<int> current (juce::jlimit (0, maxX, getViewPositionX()), juce::jlimit (0, maxY, getViewPositionY()));

    if (current == end)
        return false;

    animStartTime = 0;
    animElapsed = 0;
    // Compared with a sum that grows faster than time. With ticks exactly 30 ms apart it runs 0,
    // 30, 90, 180, 300, 400, so the scroll ends on the sixth tick.
    animDuration = 400;
    startTimer (animatedScrollTimer, tickMilliseconds);
    return true;
}

void SxScroller::timerCallback (int timerId)
{
    stopTimer (timerId);

    if (timerId == coastingTimer)
        coast();
    else if (timerId == animatedScrollTimer)
        stepAnimatedScroll();
}

void SxScroller::coast()
{
    // Takes off 7 percent per tick but at least 0.005, so the speed reaches zero instead of
    // shrinking for ever. A speed of 0.5 drops to 0.465 and moves the view by about 14 pixels.
    const float deceleration = juce::jmax (speed * 0.07f, 0.005f);
    speed = juce::jmax (0.0f, speed - deceleration);
    const float step = speed * (float) tickMilliseconds * (float) direction;

    if (horizontal)
        setViewPosition ((int) ((float) getViewPositionX() + step), getViewPositionY());
    else
        setViewPosition (getViewPositionX(), (int) ((float) getViewPositionY() + step));

    if (speed > 0.0f)
        startTimer (coastingTimer, tickMilliseconds);
}

void SxScroller::stepAnimatedScroll()
{
    const auto now = clock();

    // Zero means not started: time counts from the first tick, not from the call that asked for
    // the scroll.
    if (animStartTime == 0)
        animStartTime = now;

    // Each tick adds the time since the first tick, so the scroll speeds up as it goes.
    animElapsed = juce::jmin (animDuration, animElapsed + (int) (now - animStartTime));

    const auto coordinate = [this] (float start, float change)
    {
        if (change == 0.0f)
            return (int) start;

        return (int) ease (easeOutSine, (float) animElapsed, start, change, (float) animDuration);
    };

    setViewPosition (coordinate (animStartX, animChangeX), coordinate (animStartY, animChangeY));
    repaint();

    if (animElapsed < animDuration)
        startTimer (animatedScrollTimer, tickMilliseconds);
}
