/*
 * Checks the easing curves against fixed numbers, then runs the animators on a clock that the
 * tests move by hand. A test starts an animation, advances `now` and calls timerCallback itself,
 * so each expected rectangle or opacity follows from elapsed time over duration and not from how
 * fast the machine runs. The message loop is pumped just where a change message has to arrive, and
 * in the last test, which runs on the animator's own clock and timer. The fades and the
 * linked-edge animator have no fixture and set up their own components.
 */
#include "ControlsTestHost.h"

#include "uikit/EaseComponentAnimator.h"
#include "uikit/SxComponent.h"

#include <gtest/gtest.h>

// The row number is the curve type passed to ease, so the rows must stay in the order of the type
// values. For row 3 at t = 50 the fraction is 0.25, and 10 + 40 * 0.25² gives 12.5.
TEST (Ease, EachCurveFollowsItsFormulaAtQuarterHalfAndThreeQuarters)
{
    // b = 10, c = 40, d = 200, at t = 50, 100 and 150 (values from a double-precision model).
    const float table[18][3] = {
        { 13.04482f, 21.71573f, 34.69266f }, { 25.30734f, 38.28427f, 46.95518f }, { 15.85786f, 30.00000f, 44.14214f },
        { 12.50000f, 20.00000f, 32.50000f }, { 27.50000f, 40.00000f, 47.50000f }, { 15.00000f, 30.00000f, 45.00000f },
        { 11.27017f, 15.35898f, 23.54249f }, { 36.45751f, 44.64102f, 48.72983f }, { 12.67949f, 30.00000f, 47.32051f },
        { 7.43454f, 6.49210f, 17.30361f },   { 42.69639f, 53.50790f, 52.56546f }, { 6.01273f, 30.00000f, 53.98727f },
        { 9.77903f, 9.37500f, 13.53553f },   { 46.46447f, 50.62500f, 50.22097f }, { 10.47878f, 30.00000f, 49.52122f },
        { 11.09375f, 19.37500f, 31.09375f }, { 28.90625f, 40.62500f, 48.90625f }, { 14.68750f, 30.00000f, 45.31250f },
    };

    // The rows come in threes: in, out, in-out. An out curve is its in curve turned round, so a
    // value at t and its partner's at 200 - t add up to 60, as 13.04482 + 46.95518 do in the first
    // two rows. That is a quick check when a row is edited.
    for (int type = 0; type < 18; ++type)
    {
        EXPECT_NEAR (ease (type, 0, 10, 40, 200), 10.0f, 1.0e-4f) << type;
        EXPECT_NEAR (ease (type, 200, 10, 40, 200), 50.0f, 1.0e-4f) << type;

        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR (ease (type, 50.0f * (float) (i + 1), 10, 40, 200), table[type][i], 2.0e-4f) << type << " " << i;
    }
}

TEST (Ease, ElasticEndsAreExactAndUnknownTypesGiveZero)
{
    // Start, change and their sum 10.75 are exact in binary, so EXPECT_EQ can demand the end
    // values to the last bit, where a curve ending in a sine and a power could land slightly off.
    for (int type : { easeInElastic, easeOutElastic, easeInOutElastic })
    {
        EXPECT_EQ (ease (type, 0, 3.25f, 7.5f, 300), 3.25f);
        EXPECT_EQ (ease (type, 300, 3.25f, 7.5f, 300), 3.25f + 7.5f);
    }

    EXPECT_EQ (ease (easeInOutQuad, 300, 3.0f, 7.0f, 300), 10.0f);
    EXPECT_EQ (ease (easeInOutCirc, 300, 3.0f, 7.0f, 300), 10.0f);

    // One past the last type, a far one and a negative one give 0, not the start value 5.
    for (int type : { 18, 99, -1 })
        EXPECT_EQ (ease (type, 10, 5, 5, 100), 0.0f);
}

namespace
{
// The animator is declared last and so is destroyed first, while the components it refers to still
// exist.
struct AnimatorFixture : public ::testing::Test
{
    AnimatorFixture()
    {
        parent.setSize (400, 300);
        parent.addAndMakeVisible (child);
        child.setBounds (0, 0, 100, 50);
        animator.setClock ([this] { return now; });
    }

    // The clock has to move before the callback, which works out its progress from it. While the
    // message loop is pumped `now` stands still, so a callback from the real timer finds no extra
    // time elapsed.
    void tick (int milliseconds)
    {
        now += (juce::uint32) milliseconds;
        animator.timerCallback();
    }

    juce::uint32 now = 5000;
    juce::Component parent, child;
    EaseComponentAnimator animator;
};
} // namespace

TEST_F (AnimatorFixture, MovingTaskStepsEachTickAlongItsCurveAndEndsAtTheDestination)
{
    // The 0.5 and 0.5 at the end leave the path alone: the positions below are the plain square of
    // the elapsed fraction, as in the tests that pass 1.0.
    animator.animateComponent (&child, { 100, 20, 100, 50 }, 100, false, easeInQuad, 1.0f, 0.5, 0.5);
    EXPECT_TRUE (animator.isTimerRunning());

    // x = 100 p², y = 20 p², width and height from the ceiling of the moving right and bottom.
    const juce::Rectangle<int> expected[] = {
        { 1, 0, 100, 51 }, { 4, 0, 100, 51 }, { 9, 1, 100, 51 }, { 16, 3, 100, 51 }, { 25, 5, 100, 50 },
        { 36, 7, 100, 51 }, { 49, 9, 100, 51 }, { 64, 12, 100, 51 }, { 81, 16, 100, 51 },
    };

    // After 10 of 100 ms, x is 1 and y is 0.2, cut to 0. The bottom edge at 50.2 goes up to 51, so
    // the height is 51. At 50 ms y is exactly 5 and the bottom 55, which gives 50 again.
    for (const auto& bounds : expected)
    {
        tick (10);
        EXPECT_EQ (child.getBounds(), bounds);
    }

    // Nine ticks make 90 ms, so the task is still there. The tenth reaches 100 ms, sets the exact
    // destination without the rounding above, drops the task and stops the timer.
    EXPECT_TRUE (animator.isAnimating (&child));
    tick (10);
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (100, 20, 100, 50));
    EXPECT_FALSE (animator.isAnimating (&child));
    EXPECT_FALSE (animator.isTimerRunning());
}

TEST_F (AnimatorFixture, OpacityOnlyTaskRunsUntilItsTimeIsUp)
{
    // The target bounds equal the current ones, so the opacity alone has to keep the task alive.
    // At 10 of 40 ms the fraction is 0.25 and 0.0625 of the opacity is gone.
    animator.animateComponent (&child, child.getBounds(), 40, false, easeInQuad, 0.0f, 1.0, 1.0);
    const float expected[] = { 1.0f - 0.0625f, 0.75f, 1.0f - 0.5625f };

    for (float alpha : expected)
    {
        tick (10);
        EXPECT_NEAR (child.getAlpha(), alpha, 0.5f / 255.0f); // components keep opacity in a byte
        EXPECT_TRUE (animator.isAnimating (&child));
    }

    tick (10);
    EXPECT_EQ (child.getAlpha(), 0.0f);
    EXPECT_FALSE (animator.isAnimating (&child));
}

TEST_F (AnimatorFixture, ZeroDurationEndsOnTheFirstTickAtWhichTimeHasPassed)
{
    animator.animateComponent (&child, { 50, 0, 100, 50 }, 0, false, easeOutSine, 1.0f, 1.0, 1.0);
    // With 0 ms elapsed a 0 ms task does not count as finished and the component stays put; 1 ms
    // later it is.
    tick (0);
    EXPECT_TRUE (animator.isAnimating (&child));
    EXPECT_EQ (child.getX(), 0);
    tick (1);
    EXPECT_FALSE (animator.isAnimating (&child));
    EXPECT_EQ (child.getX(), 50);
}

TEST_F (AnimatorFixture, ReanimatingReusesTheTaskAndRestartsFromWhereTheComponentIs)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;
    // Change messages arrive through the message loop, so it is pumped before each look at the
    // count.
    animator.addChangeListener (&counter);

    animator.animateComponent (&child, { 100, 0, 100, 50 }, 100, false, easeInQuad, 1.0f, 1.0, 1.0);
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_EQ (counter.count, 1);
    tick (50); // x = 25

    // The old task has moved 100 * 0.5² = 25 pixels. The new one covers 25 to 125 from a new start
    // time, so 50 ms later it is at 25 + 25 = 50. With the old start time it would already have
    // been at 125. Reusing the task sends no second change message.
    animator.animateComponent (&child, { 125, 0, 100, 50 }, 100, false, easeInQuad, 1.0f, 1.0, 1.0);
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (animator.getNumTasks(), 1);
    tick (50); // a fresh curve from 25 towards 125
    EXPECT_EQ (child.getX(), 50);

    animator.cancelAllAnimations (true);
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_EQ (counter.count, 2);
    EXPECT_EQ (child.getX(), 125);
    // The counter dies with this test body, before the fixture's animator, so it must be unhooked
    // here.
    animator.removeChangeListener (&counter);
}

TEST_F (AnimatorFixture, AnimatingDropsTheLayoutExpressionThatWouldPullTheComponentBack)
{
    sx::setBounds (child, "0, 0, left + parent.width, top + 50");
    animator.animateComponent (&child, { 10, 10, 100, 50 }, 10, false, easeInQuad, 1.0f, 1.0, 1.0);
    tick (10);
    // Resizing the parent would apply a live expression and give { 0, 0, 500, 50 }. The text of
    // the expression can still be read afterwards, though it no longer places the component.
    parent.setSize (500, 300);
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (10, 10, 100, 50));
    EXPECT_EQ (sx::getBoundsExpression (child), "0, 0, left + parent.width, top + 50");
}

TEST_F (AnimatorFixture, DeletedComponentEndsItsTaskWithoutBeingTouched)
{
    auto doomed = std::make_unique<juce::Component>();
    parent.addAndMakeVisible (doomed.get());
    animator.animateComponent (doomed.get(), { 10, 10, 10, 10 }, 100, false, easeInQuad, 1.0f, 1.0, 1.0);
    // The component goes while its task is still running; the next tick has to notice and remove
    // the task.
    doomed.reset();
    tick (10);
    EXPECT_EQ (animator.getNumTasks(), 0);
}

TEST_F (AnimatorFixture, CancellingWithoutMovingLeavesComponentsWhereTheyAre)
{
    animator.animateComponent (&child, { 100, 0, 100, 50 }, 100, false, easeInQuad, 1.0f, 1.0, 1.0);
    tick (50);
    animator.cancelAllAnimations (false);
    EXPECT_EQ (child.getX(), 25);
    EXPECT_EQ (animator.getNumTasks(), 0);
}

TEST (EaseComponentAnimatorFades, FadeOutCarriesTheFadeOnASnapshotAndFadeInSkipsOpaqueComponents)
{
    KitTestHost host;
    juce::Component panel;
    host.addAndMakeVisible (panel);
    panel.setBounds (10, 10, 80, 60);
    EaseComponentAnimator animator;
    juce::uint32 now = 100;
    animator.setClock ([&] { return now; });

    // The panel is already visible and opaque, so there is nothing to fade and no task is made.
    animator.fadeIn (&panel, 200);
    EXPECT_FALSE (animator.isAnimating (&panel));

    // The panel is hidden at once and a snapshot with the same parent and bounds fades in its
    // place. The panel's own opacity stays 1 until the task ends and then becomes 0, which lets
    // the later fadeIn start from nothing.
    animator.fadeOut (&panel, 100);
    EXPECT_FALSE (panel.isVisible());
    ASSERT_NE (animator.getTask (0)->getProxy(), nullptr);
    EXPECT_EQ (animator.getTask (0)->getProxy()->getParentComponent(), &host);
    EXPECT_EQ (animator.getTask (0)->getProxy()->getBounds(), panel.getBounds());

    now += 50;
    animator.timerCallback();
    EXPECT_NEAR (animator.getTask (0)->getProxy()->getAlpha(), 1.0f - std::sin (juce::MathConstants<float>::pi / 4), 0.5f / 255.0f);
    EXPECT_EQ (panel.getAlpha(), 1.0f);
    now += 50;
    animator.timerCallback();
    EXPECT_EQ (animator.getNumTasks(), 0);
    EXPECT_EQ (host.getNumChildComponents(), 1); // the snapshot went with its task
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (panel.getAlpha(), 0.0f);

    animator.fadeIn (&panel, 100);
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.getAlpha(), 0.0f);
    now += 100;
    animator.timerCallback();
    EXPECT_EQ (panel.getAlpha(), 1.0f);

    // With no time to fade in, the panel is hidden directly and no task or snapshot is left
    // behind.
    animator.fadeOut (&panel, 0);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (animator.getNumTasks(), 0);
}

TEST (EaseComponentAnimatorLinked, BottomEdgeFollowsTheLinkedComponentEachTick)
{
    juce::Component parent, panel, strip;
    parent.setSize (400, 400);
    parent.addAndMakeVisible (panel);
    parent.addAndMakeVisible (strip);
    panel.setBounds (0, 0, 100, 100);
    strip.setBounds (0, 200, 100, 20);
    EaseComponentAnimatorLinkedBottomToTopComponent animator;
    juce::uint32 now = 100;
    animator.setClock ([&] { return now; });

    // The top edge follows the curve while the bottom edge sticks to the strip's top. At 50 ms the
    // top is at 25 and the strip at 200, so the height is 175; with the strip at 150 and the top
    // at 36 it is 114.
    animator.animateLinkedComponent (&panel, { 0, 100, 100, 100 }, 100, false, easeInQuad, 1.0f, 1.0, 1.0, &strip);
    now += 50;
    animator.timerCallback();
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 25, 100, 175));

    strip.setTopLeftPosition (0, 150);
    now += 10;
    animator.timerCallback();
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 36, 100, 114));

    // The link also decides the last step: the height is 150 - 100 = 50, not the 100 in the given
    // bounds.
    now += 40;
    animator.timerCallback();
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 100, 100, 50));
    EXPECT_EQ (animator.getNumTasks(), 0);
}

TEST (EaseComponentAnimatorLinked, DeletedLinkedComponentEndsItsTaskAtTheGivenBoundsAndOthersRunOn)
{
    juce::Component parent, panel, other;
    auto strip = std::make_unique<juce::Component>();
    parent.setSize (400, 400);
    parent.addAndMakeVisible (panel);
    parent.addAndMakeVisible (other);
    parent.addAndMakeVisible (strip.get());
    panel.setBounds (0, 0, 100, 100);
    other.setBounds (200, 0, 50, 50);
    strip->setBounds (0, 200, 100, 20);
    EaseComponentAnimatorLinkedBottomToTopComponent animator;

    // The given height of 60 tells the two endings apart: with the strip alive at 200, the panel
    // would end 200 - 100 = 100 high.
    animator.animateLinkedComponent (&panel, { 0, 100, 100, 60 }, 200, false, easeInQuad, 1.0f, 1.0, 1.0, strip.get());
    animator.animateComponent (&other, { 200, 150, 50, 50 }, 200, false, easeInQuad, 1.0f, 1.0, 1.0);
    // Waiting until the panel has moved makes sure the link was in use before the strip is
    // deleted.
    ASSERT_TRUE (KitTestHost::pumpUntil ([&] { return panel.getY() > 0; }));

    strip.reset(); // the next tick must not read the strip's position
    ASSERT_TRUE (KitTestHost::pumpUntil ([&] { return animator.getNumTasks() == 0; }));

    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 100, 100, 60));
    EXPECT_EQ (other.getBounds(), juce::Rectangle<int> (200, 150, 50, 50));
}
