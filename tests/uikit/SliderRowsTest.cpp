/*
 * Checks geometry, starting values and reporting for three kinds of labelled slider row on a
 * 300-pixel page. The page owns the rows, and the tests read their sliders and labels back through
 * accessors or by component name. The last test follows values in both directions:
 * updateComponent() copies the targets into the sliders silently, while a change made on a slider
 * writes its target and reaches the listener.
 */
#include "KitTestHost.h"

#include "uikit/SxLabelSlider.h"
#include "uikit/SxNegativeToOneLabelSlider.h"
#include "uikit/SxRGBSlider.h"

#include <gtest/gtest.h>

namespace
{
// Stores names instead of pointers, so a single list shows both who reported and in what order.
struct SliderRecorder : public juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider* s) override { heard.push_back (s->getName()); }
    std::vector<juce::String> heard;
};

/** A page 300 pixels wide that holds one row. */
struct Page : public KitTestHost
{
    Page() : KitTestHost (300, 200) {}

    // Takes ownership of the row but returns it in its own type, so a test can still use the
    // accessors that juce::Component lacks.
    template <typename Row>
    Row& add (Row* row)
    {
        addAndMakeVisible (row);
        rows.emplace_back (row);
        return *row;
    }

    // As a member of the derived class, this list is destroyed before the KitTestHost base, so the
    // rows go while their parent still exists.
    std::vector<std::unique_ptr<juce::Component>> rows;
};

// Looks at direct children and returns the first match, or null if there is none, so callers must
// check before using the result.
juce::Component* child (juce::Component& parent, const juce::String& name)
{
    for (auto* c : parent.getChildren())
        if (c->getName() == name)
            return c;

    return nullptr;
}
} // namespace

TEST (SliderRows, LabelSliderStandardAndCompactGeometry)
{
    Page page;
    auto& standard = page.add (new SxLabelSlider ("contrastSlider", nullptr, "Contrast", false));
    EXPECT_EQ (standard.getBounds(), juce::Rectangle<int> (0, 0, 300, 44));
    EXPECT_EQ (standard.getLabel()->getBounds(), juce::Rectangle<int> (0, 0, 190, 23));
    EXPECT_EQ (standard.getSlider()->getBounds(), juce::Rectangle<int> (5, 10, 295, 34));
    // The label's rows 0 to 23 overlap the slider's 10 to 44, so a label that took clicks could
    // keep presses from the slider. Both flags start true, which means a false can only have come
    // from the label.
    bool clicks = true, childClicks = true;
    standard.getLabel()->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
    EXPECT_EQ (standard.getLabel()->findColour (juce::Label::textColourId), juce::Colour (250, 250, 250));

    auto& compact = page.add (new SxLabelSlider ("contrastSlider", nullptr, "Contrast", true));
    EXPECT_EQ (compact.getHeight(), 34);
    EXPECT_EQ (compact.getLabel()->getY(), 5);
    // Text width depends on the font, so the slider's expected start is derived from it. Requiring
    // more than 30 rules out an empty label, which would satisfy the next check trivially.
    const int textEnd = compact.getLabel()->getTextWidth();
    EXPECT_GT (textEnd, 30);
    EXPECT_EQ (compact.getSlider()->getBounds(), juce::Rectangle<int> (textEnd, 2, 300 - textEnd, 34))
        << "the compact slider starts where the label's text ends";
}

TEST (SliderRows, NegativeToOneRowStartsAtZeroWithACentreTick)
{
    Page page;
    auto& both = page.add (new SxNegativeToOneLabelSlider ("brightnessSlider", nullptr, "Darken", "Brighten"));
    EXPECT_EQ (both.getBounds(), juce::Rectangle<int> (0, 0, 295, 44));
    ASSERT_NE (both.getRightLabel(), nullptr);
    EXPECT_EQ (both.getRightLabel()->getBounds(), juce::Rectangle<int> (295 - 53, 0, 190, 23));
    EXPECT_EQ (both.getSlider()->getComponentID(), "sliderControlComponent");
    // Integer division makes this 147 - 1 + 3 = 149, the left edge of a tick two pixels wide.
    EXPECT_EQ (both.getCentreTick()->getBounds(), juce::Rectangle<int> (295 / 2 - 1 + 3, 26, 2, 18));
    EXPECT_LT (both.getIndexOfChildComponent (both.getCentreTick()), both.getIndexOfChildComponent (both.getSlider()))
        << "the track and thumb are drawn over the tick";

    // An empty second caption produces a row with no right label: the accessor is null and no
    // child carries its name.
    auto& single = page.add (new SxNegativeToOneLabelSlider ("softenSlider", nullptr, "Soften", {}));
    EXPECT_EQ (single.getRightLabel(), nullptr);
    EXPECT_EQ (child (single, "SxNegativeToOneLabelSliderLabel2"), nullptr);
    EXPECT_EQ (single.getSlider()->getValue(), 0.0);
    EXPECT_EQ (single.getSlider()->getMinimum(), -1.0);
    EXPECT_EQ (single.getSlider()->getTextFromValue (single.getSlider()->getValue()), "0");
    // The text is on a scale of one hundred, so the minimum of -1.0 reads "-100".
    EXPECT_EQ (single.getSlider()->getTextFromValue (-1.0), "-100");
}

TEST (SliderRows, RgbRowSplitsInThirdsWithCentredCaptions)
{
    Page page;
    auto& rgb = page.add (new SxRGBSlider ("filterSlider", nullptr, "Filter", false));
    rgb.setBounds (0, 0, 300, 44);

    struct Expected { SxSliderBase* slider; const char* caption; juce::Rectangle<int> bounds; };
    // The sliders meet without gaps: 5 to 105, 105 to 200 and 200 to 300. The middle one is 95
    // wide because the first starts 5 pixels in.
    const Expected expected[] = {
        { rgb.getSlider(), "SxRGBSliderRedLabel", { 5, 10, 100, 34 } },
        { rgb.getGreenSlider(), "SxRGBSliderGreenLabel", { 105, 10, 95, 34 } },
        { rgb.getBlueSlider(), "SxRGBSliderBlueLabel", { 200, 10, 100, 34 } },
    };

    for (const auto& e : expected)
    {
        EXPECT_EQ (e.slider->getBounds(), e.bounds) << e.caption;
        auto* caption = child (rgb, e.caption);
        ASSERT_NE (caption, nullptr);
        EXPECT_EQ (caption->getWidth(), 190);
        // The tolerance of one pixel allows for integer halving: the green slider's centre is 105
        // + 95 / 2 = 152, where 47.5 has been cut to 47.
        EXPECT_NEAR (caption->getBounds().getCentreX(), e.bounds.getCentreX(), 1) << e.caption;
    }

    EXPECT_EQ (rgb.getGreenSlider()->getName(), "filterSliderGreen");
    EXPECT_EQ (rgb.getBlueSlider()->getTooltip(), "Blue Filter Strength.");
    EXPECT_EQ (rgb.getBlueSlider()->getValue(), 0.5);
}

TEST (SliderRows, RgbRowListenerHearsEachSliderAndRefreshReadsAllTargets)
{
    Page page;
    auto& rgb = page.add (new SxRGBSlider ("filterSlider", nullptr, "Filter", false));
    // Three different values, so a slider reading another one's target would show up.
    float red = 0.1f, green = 0.2f, blue = 0.3f;
    rgb.setRedTarget (&red);
    rgb.setGreenTarget (&green);
    rgb.setBlueTarget (&blue);
    SliderRecorder recorder;
    rgb.addSliderListener (&recorder);

    rgb.updateComponent();
    EXPECT_FLOAT_EQ ((float) rgb.getSlider()->getValue(), 0.1f);
    EXPECT_FLOAT_EQ ((float) rgb.getGreenSlider()->getValue(), 0.2f);
    EXPECT_FLOAT_EQ ((float) rgb.getBlueSlider()->getValue(), 0.3f);
    // Queued messages are delivered first, so a late asynchronous report would be caught as well.
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_TRUE (recorder.heard.empty()) << "a refresh reports nothing";

    // The order blue, red, green differs from the layout, so the list must reflect the order of
    // the changes. Synchronous notification calls the listener before setValue() returns, so no
    // waiting is needed.
    rgb.getBlueSlider()->setValue (0.8, juce::sendNotificationSync);
    rgb.getSlider()->setValue (0.6, juce::sendNotificationSync);
    rgb.getGreenSlider()->setValue (0.4, juce::sendNotificationSync);
    EXPECT_EQ (recorder.heard, (std::vector<juce::String> { "filterSliderBlue", "filterSlider", "filterSliderGreen" }));
    EXPECT_FLOAT_EQ (blue, 0.8f);
    EXPECT_FLOAT_EQ (red, 0.6f);
    EXPECT_FLOAT_EQ (green, 0.4f);
}
