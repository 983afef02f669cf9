/*
 * Drives a scroller with synthetic mouse events and hand-made timer ticks, and checks where its
 * view ends up. The fixture puts a button, a slider and a label on a 1000 pixel high content
 * behind a 300 pixel high view, and passes its own time stamps with the events, so drag speeds
 * don't depend on how fast the test runs. The later tests use a scroller without a window and
 * cover the eased scroll to a target, the report of the visible area and the scroll bar sizes.
 */
#include "KitTestHost.h"

#include "uikit/Ease.h"
#include "uikit/SxScroller.h"

#include <gtest/gtest.h>

namespace
{
/** A vertical scroller over a tall content with a button, a slider and a label, in a window. */
struct ScrollingPanel : public ::testing::Test
{
    ScrollingPanel()
    {
        host.addAndMakeVisible (scroller);
        scroller.setBounds (0, 0, 200, 300);
        scroller.setHorizontal (false);
        content->setSize (200, 1000);
        // The true hands the content over to the scroller, which deletes it.
        scroller.setViewedComponent (content, true);
        // Listening to nested children as well lets the scroller see presses that land on the
        // button or the label, not just on bare content.
        content->addMouseListener (&scroller, true);
        content->addAndMakeVisible (button);
        button.setBounds (0, 50, 200, 40);
        button.onClick = [this] { ++clicks; };
        content->addAndMakeVisible (slider);
        slider.setBounds (0, 150, 200, 30);
        slider.setRange (0.0, 1.0);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        content->addAndMakeVisible (label);
        label.setBounds (0, 250, 200, 30);
    }

    // A flick may leave the coast running, so it is stopped before the members are torn down.
    ~ScrollingPanel() override { scroller.stopTimer (SxScroller::coastingTimer); }

    /** Presses at `from`, drags through `path` and releases at the end, 200 ms per step so
        that the release never coasts. */
    void gesture (juce::Point<int> from, std::initializer_list<juce::Point<int>> path, juce::int64 stepMs = 200)
    {
        // An event without buttons first puts the pointer at the starting point, so that the press
        // is a separate step from the arrival.
        host.mouse (from, 0, time);
        host.mouse (from, juce::ModifierKeys::leftButtonModifier, time);
        // With an empty path the release happens at the press position, which makes the gesture a
        // plain click.
        auto last = from;

        for (auto p : path)
        {
            time += stepMs;
            host.mouse (p, juce::ModifierKeys::leftButtonModifier, time);
            last = p;
        }

        // The release comes one more step after the last drag, at the same spot. The time is never
        // reset, so several gestures in one test follow each other.
        time += stepMs;
        host.mouse (last, 0, time);
    }

    KitTestHost host;
    SxScroller scroller { "SxLayoutComponentScroller" };
    // Deleted by the scroller, not by the fixture. The three controls are declared after the
    // scroller, so they are destroyed first and leave the content before it goes.
    juce::Component* content = new juce::Component();
    juce::TextButton button { "button" };
    juce::Slider slider;
    juce::Label label { "label", "text" };
    int clicks = 0;
    juce::int64 time = 1000000;
};
} // namespace

TEST_F (ScrollingPanel, DragFollowsThePointerOnlyPastEightPixels)
{
    host.mouse ({ 100, 120 }, 0, time);
    host.mouse ({ 100, 120 }, juce::ModifierKeys::leftButtonModifier, time);
    // 120 - 112 is exactly 8 and must not scroll yet. The next move makes it 9, and the view then
    // jumps by all 9 pixels, not just by the one beyond the threshold.
    host.mouse ({ 100, 112 }, juce::ModifierKeys::leftButtonModifier, time += 200);
    EXPECT_EQ (scroller.getViewPositionY(), 0);
    host.mouse ({ 100, 111 }, juce::ModifierKeys::leftButtonModifier, time += 200);
    EXPECT_EQ (scroller.getViewPositionY(), 9);
    host.mouse ({ 100, 101 }, juce::ModifierKeys::leftButtonModifier, time += 200);
    EXPECT_EQ (scroller.getViewPositionY(), 19);
    host.mouse ({ 130, 96 }, juce::ModifierKeys::leftButtonModifier, time += 200);
    EXPECT_EQ (scroller.getViewPosition(), juce::Point<int> (0, 24)); // never sideways
    host.mouse ({ 130, 96 }, 0, time += 200);
    EXPECT_FALSE (scroller.isTimerRunning (SxScroller::coastingTimer));
}

TEST_F (ScrollingPanel, ButtonDraggedPastTheThresholdDoesNotFireButAPlainClickDoes)
{
    gesture ({ 100, 70 }, { { 100, 60 }, { 100, 45 } });
    EXPECT_EQ (clicks, 0);
    // Both flags must be on again after the drag, or the click below could not reach the button.
    bool intercepts = false, childrenIntercept = false;
    scroller.getInterceptsMouseClicks (intercepts, childrenIntercept);
    EXPECT_TRUE (intercepts && childrenIntercept);

    // The drag scrolled by 25, which would put content y 95 under the pointer at y 70, below the
    // button's end at 90. Going back to the top makes the second press hit it.
    scroller.setViewPosition (0, 0);
    gesture ({ 100, 70 }, {});
    EXPECT_EQ (clicks, 1);
}

TEST_F (ScrollingPanel, SliderDragNeverMovesThePanelButALabelDragDoes)
{
    slider.setValue (0.5);
    // The path rises 65 pixels, far past the drag threshold, while going 40 to the right, so both
    // a scroll and a value change would show.
    gesture ({ 100, 165 }, { { 120, 140 }, { 140, 100 } });
    EXPECT_EQ (scroller.getViewPositionY(), 0);
    EXPECT_GT (slider.getValue(), 0.5);

    gesture ({ 100, 265 }, { { 100, 240 } });
    EXPECT_EQ (scroller.getViewPositionY(), 25);
}

TEST_F (ScrollingPanel, QuickFlickCoastsAndSlowReleaseDoesNot)
{
    // 40 pixels in 20 ms of dragging make 2 px per ms. The release follows 10 ms later without
    // moving, and that pause does not lower the speed.
    gesture ({ 100, 200 }, { { 100, 180 }, { 100, 160 } }, 10); // 2 px per ms
    EXPECT_TRUE (scroller.isTimerRunning (SxScroller::coastingTimer));
    EXPECT_FLOAT_EQ (scroller.getSpeed(), 2.0f);

    // Ends the first coast, so that the last check sees only what the slow gesture leaves behind.
    scroller.stopTimer (SxScroller::coastingTimer);
    gesture ({ 100, 200 }, { { 100, 186 } }, 200); // 0.07 px per ms
    EXPECT_FLOAT_EQ (scroller.getSpeed(), 0.07f);
    EXPECT_FALSE (scroller.isTimerRunning (SxScroller::coastingTimer));
}

TEST_F (ScrollingPanel, CoastingDeceleratesFromTheFlickSpeedUntilItStops)
{
    scroller.setViewPosition (0, 100);
    scroller.setSpeed (1.0f);
    // Direction 1 goes towards larger y: the first tick takes the view from 100 to 127.
    scroller.setDirection (1);
    scroller.timerCallback (SxScroller::coastingTimer);
    EXPECT_EQ (scroller.getViewPositionY(), 127);
    EXPECT_FLOAT_EQ (scroller.getSpeed(), 0.93f);

    int ticks = 1;
    // Ticks are delivered by hand, without a message loop, and the limit of 1000 ends the test if
    // the coast never does. Were the timer already stopped here, the speed would still be 0.93 and
    // the check below would fail.
    while (scroller.isTimerRunning (SxScroller::coastingTimer) && ticks < 1000)
    {
        scroller.timerCallback (SxScroller::coastingTimer);
        ++ticks;
    }

    EXPECT_EQ (scroller.getSpeed(), 0.0f);
    EXPECT_LT (ticks, 1000);
}

TEST_F (ScrollingPanel, DisabledDragScrollIgnoresTheContent)
{
    scroller.setDragScrollEnabled (false);
    gesture ({ 100, 265 }, { { 100, 200 } });
    EXPECT_EQ (scroller.getViewPositionY(), 0);
    EXPECT_FALSE (scroller.getPressPosition().has_value());
}

TEST (SxScrollerAnimated, ScrollReachesItsTargetOnTheSixthTick)
{
    SxScroller strip ("presetStrip");
    strip.setSize (200, 60);
    auto* content = new juce::Component();
    content->setSize (1000, 60);
    strip.setViewedComponent (content, true);
    juce::uint32 now = 700;
    // The clock reads the local variable by reference, so each step of the loop decides what time
    // the next tick sees.
    strip.setClock ([&] { return now; });

    EXPECT_TRUE (strip.scrollToAnimated ({ 300, 0 }, false, true));
    // The expected times are running sums of the time since the start: ticks at 0, 30, 60, 90, 120
    // and 150 ms add up to 0, 30, 90, 180, 300 and 450, the last held at the 400 ms duration. That
    // is why the sixth tick arrives.
    const int elapsed[] = { 0, 30, 90, 180, 300, 400 };

    for (int i = 0; i < 6; ++i)
    {
        ASSERT_TRUE (strip.isTimerRunning (SxScroller::animatedScrollTimer)) << i;
        strip.timerCallback (SxScroller::animatedScrollTimer);
        EXPECT_EQ (strip.getViewPositionX(), (int) ease (easeOutSine, (float) elapsed[i], 0, 300, 400));
        EXPECT_EQ (strip.getViewPositionY(), 0);
        now += 30;
    }

    EXPECT_FALSE (strip.isTimerRunning (SxScroller::animatedScrollTimer));
    EXPECT_EQ (strip.getViewPositionX(), 300);
    // Already at the target, so no scroll is started and the call says so.
    EXPECT_FALSE (strip.scrollToAnimated ({ 300, 0 }, false, true));
}

TEST (SxScrollerAnimated, ReportsVisibleAreaChangesAndSizesItsBars)
{
    // Declared before the scroller and so destroyed after it, because the scroller is given a
    // pointer to it.
    struct Recorder : SxScrollerCallback
    {
        void scrollerMoved (SxScroller*, const juce::Rectangle<int>& area) override { areas.add (area); }
        juce::Array<juce::Rectangle<int>> areas;
    } recorder;

    SxScroller scroller ("s");
    scroller.setSize (100, 100);
    auto* content = new juce::Component();
    content->setSize (100, 500);
    scroller.setViewedComponent (content, true);
    scroller.setCallback (&recorder);
    scroller.setViewPosition (0, 40);
    ASSERT_FALSE (recorder.areas.isEmpty());
    // The area is in the content's coordinates and keeps the full 100 x 100. Only the last report
    // is compared, as one change may cause several.
    EXPECT_EQ (recorder.areas.getLast(), juce::Rectangle<int> (0, 40, 100, 100));

    SxScrollerLookAndFeel look;
    juce::ScrollBar bar (true);
    bar.setSize (10, 200);
    EXPECT_EQ (look.getMinimumScrollbarThumbSize (bar), 20);
    EXPECT_EQ (look.getScrollbarButtonSize (bar), 12);
    // A viewport takes this width when no thickness is set on it, so 0 leaves the whole area to
    // the content.
    EXPECT_EQ (look.getDefaultScrollbarWidth(), 0);
}
