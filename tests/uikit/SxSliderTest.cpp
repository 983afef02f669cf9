/*
 * Checks how a slider turns values into bubble text and back, and how a bound slider exchanges its
 * value with a float it points to. The fixture puts the control in a test window and plays mouse
 * events at pixel positions computed from values. A drag only moves the thumb and shows the popup;
 * the release writes the float at once and the listeners hear of it later from the message loop,
 * so the tests wait for idle before looking at what was heard. The last test sends a wheel event
 * over a slider inside a scrolling layout.
 */
#include "KitTestHost.h"

#include "uikit/KitArt.h"
#include "uikit/SxLayoutComponent.h"
#include "uikit/SxSlider.h"

#include <gtest/gtest.h>

TEST (SxSliderBase, BubbleTextIsAWholePercentageForNarrowRanges)
{
    SxSliderBase slider ("s");
    struct Case { double minimum, maximum, value; const char* text; };
    // The ranges 0 to 1 and -1 to 1 show hundredths, 0 to 255 shows the value itself. Halves go to
    // the even neighbour: 12.5 becomes 12 and 13.5 becomes 14, as 74.5 becomes 74 and 75.5 becomes
    // 76.
    const Case cases[] = {
        { 0, 1, 0.5, "50" },      { 0, 1, 0.0, "0" },        { 0, 1, 1.0, "100" },
        { 0, 1, 0.125, "12" },    { 0, 1, 0.135, "14" },     { -1, 1, -0.37, "-37" },
        { -1, 1, -1.0, "-100" },  { -1, 1, 1.0, "100" },     { 0, 255, 75.5, "76" },
        { 0, 255, 74.5, "74" },
    };

    for (const auto& c : cases)
    {
        slider.setRange (c.minimum, c.maximum);
        EXPECT_EQ (slider.getTextFromValue (c.value), juce::String (c.text)) << c.value;
    }

    // The range is still 0 to 255 from the last case, so 12 is not multiplied by 100.
    slider.setTextValueSuffix (" px");
    EXPECT_EQ (slider.getTextFromValue (12.0), "12 px");
}

TEST (SxSliderBase, TextIsReadBackIntoTheRange)
{
    SxSliderBase slider ("s");
    struct Case { double maximum; const char* text; double value; };
    // Spaces and plus signs before the number are skipped, text after it is ignored, and text
    // without a number reads as 0. The result is only scaled, not limited: -37 gives -0.37
    // although the range starts at 0.
    const Case cases[] = {
        { 1, "50", 0.5 },   { 1, "+ 12.5", 0.125 }, { 1, "abc", 0.0 },  { 1, "75", 0.75 },
        { 1, "  -37", -0.37 }, { 1, "40%", 0.4 }, { 1, "++ 20", 0.2 }, { 255, "75", 75.0 },
    };

    for (const auto& c : cases)
    {
        slider.setRange (0, c.maximum);
        EXPECT_DOUBLE_EQ (slider.getValueFromText (c.text), c.value) << c.text;
    }

    slider.setRange (0, 255);
    slider.setTextValueSuffix (" px");
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("75 px"), 75.0);
}

TEST (SxSliderLookAndFeel, IsSharedAndItsThumbArtIsTwiceTheShownSize)
{
    SxSliderBase a ("a"), b ("b");
    EXPECT_EQ (a.getSliderLookAndFeel(), b.getSliderLookAndFeel());
    // Compared by address: the slider must really use the shared object, not merely expose it.
    EXPECT_EQ (&a.getLookAndFeel(), a.getSliderLookAndFeel());

    const auto thumb = kitart::load (kitart::sliderThumb, kitart::sliderThumbSize);
    EXPECT_EQ (thumb.getWidth(), 38);
    EXPECT_EQ (thumb.getHeight(), 38);

    EXPECT_EQ (a.getSliderLookAndFeel()->findColour (juce::ColourSelector::labelTextColourId), juce::Colours::white);
}

namespace
{
/** A bound slider in a window: 200 pixels of slider, thumb travel from x 29 to 211. */
struct BoundSlider : public ::testing::Test, public juce::Slider::Listener
{
    BoundSlider()
    {
        host.addAndMakeVisible (control);
        control.setBounds (20, 20, 205, 30);
        // The target has to be set before the update, which takes the thumb's starting value of
        // 0.5 from it.
        control.setValueTarget (&model);
        control.updateComponent();
        control.addSliderListener (this);
        // A null listener must be ignored; it is added here so that every test of the fixture runs
        // after such a call.
        control.addSliderListener (nullptr);
    }

    void sliderValueChanged (juce::Slider* s) override
    {
        heard.push_back ((float) s->getValue());
        // Keeps what the model held at the moment of the call, which is how a test can tell that
        // the write came first.
        modelWhenHeard = model;
    }

    // Control x 20, plus 9 to the start of the travel, plus the share of its 182 pixels: 0 gives
    // 29, 0.5 gives 120 and 1 gives 211.
    static int xFor (double value) { return 20 + 9 + (int) std::lround (value * 182.0); }

    KitTestHost host;
    SxSlider control { "brightnessSlider", nullptr };
    float model = 0.5f;
    float modelWhenHeard = -1.0f;
    std::vector<float> heard;
};
} // namespace

TEST_F (BoundSlider, ReleaseAfterAChangeWritesTheModelBeforeListenersHear)
{
    host.move ({ xFor (0.5), 30 });
    host.press ({ xFor (0.5), 30 });
    host.drag ({ xFor (0.6), 30 });
    ASSERT_NE (control.getSlider()->getCurrentPopupDisplay(), nullptr);
    // The bubble must be a child of the test window, not a desktop window of its own.
    EXPECT_EQ (control.getSlider()->getCurrentPopupDisplay()->getParentComponent(), &host);
    host.drag ({ xFor (0.73), 30 });
    EXPECT_EQ (model, 0.5f); // nothing is written while dragging
    host.release ({ xFor (0.73), 30 });

    // The pointer is 133 pixels into the travel, and 133 / 182 is about 0.7308, so an exact 0.73
    // also shows that values land on hundredths.
    EXPECT_EQ (model, 0.73f);
    // Nothing is heard inside the release itself; the notification is still waiting in the message
    // queue.
    EXPECT_TRUE (heard.empty());
    EXPECT_EQ (control.getSlider()->getCurrentPopupDisplay(), nullptr);
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_EQ (heard, std::vector<float> { 0.73f });
    EXPECT_EQ (modelWhenHeard, 0.73f);
}

TEST_F (BoundSlider, DragBackToTheStartingValueWritesAndReportsNothing)
{
    host.move ({ xFor (0.5), 30 });
    host.press ({ xFor (0.5), 30 });
    host.drag ({ xFor (0.73), 30 });
    host.drag ({ xFor (0.5), 30 });
    model = 0.25f; // a write would overwrite this
    host.release ({ xFor (0.5), 30 });
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_EQ (model, 0.25f);
    EXPECT_TRUE (heard.empty());
}

TEST_F (BoundSlider, RefreshMovesTheThumbOnly)
{
    model = 0.2f;
    control.updateComponent();
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    // The float 0.2f differs from 0.2 by about 3e-9, more than the tolerance, so the value must
    // have been brought to the hundredth and not just widened.
    EXPECT_NEAR (control.getSlider()->getValue(), 0.2, 1.0e-9);
    EXPECT_TRUE (heard.empty());

    // Without a target an update has nothing to read and must leave the thumb where it was.
    control.setValueTarget (nullptr);
    control.updateComponent();
    EXPECT_NEAR (control.getSlider()->getValue(), 0.2, 1.0e-9);
}

TEST_F (BoundSlider, DisabledSliderIgnoresTheMouse)
{
    control.setControlEnabled (false);
    EXPECT_FALSE (control.getSlider()->isEnabled());
    host.move ({ xFor (0.5), 30 });
    host.press ({ xFor (0.5), 30 });
    host.drag ({ xFor (0.9), 30 });
    host.release ({ xFor (0.9), 30 });
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_EQ (model, 0.5f);
    EXPECT_DOUBLE_EQ (control.getSlider()->getValue(), 0.5);
    EXPECT_TRUE (heard.empty());
}

TEST (SxSliderInLayout, WheelOverASliderScrollsThePanelAndLeavesTheValue)
{
    KitTestHost host;
    SxLayoutComponent layout (false, true);
    host.addAndMakeVisible (layout);
    layout.setBounds (0, 0, 300, 200);
    auto* slider = new SxSlider ("grainSlider", nullptr);
    slider->setSize (250, 30);
    layout.addRow (slider, false);

    // Filler rows make the content taller than the 200 pixel high layout; otherwise there would be
    // nothing to scroll.
    for (int i = 0; i < 8; ++i)
        layout.addRow (new SxComponent(), false);

    layout.relayout();
    ASSERT_GT (layout.getContent()->getHeight(), 400);
    const auto where = slider->getSlider()->getScreenBounds().getCentre() - host.getScreenPosition();

    // The braces zero the remaining fields, which the struct does not initialise by itself. A
    // negative deltaY scrolls down.
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -0.5f;
    host.move (where);
    // Sent through the window's peer, so the event is routed to the component under the pointer as
    // a real one is. A plain juce::Slider would take the wheel for its own value.
    host.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, where.toFloat(),
                                      juce::Time::currentTimeMillis(), wheel);

    EXPECT_GT (layout.getScroller()->getViewPositionY(), 0);
    EXPECT_DOUBLE_EQ (slider->getSlider()->getValue(), 0.5);
}
