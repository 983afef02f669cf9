/*
 * Lays out three filter sliders in a row from a table that holds one entry per colour. The base
 * class supplies the slider used for red; the constructor makes the green and blue ones, then sets
 * ID, tooltip, bounds and caption for the three in one loop. Listener registration and refreshing
 * are passed on to the same three sliders.
 */
#include "uikit/SxRGBSlider.h"

#include "uikit/SxAppContext.h"

namespace
{
struct Channel
{
    const char* captionName;
    const char* caption;
    const char* compactCaption;
    const char* tooltip;
    const char* sliderID;
    // Left, top, right and bottom, the last two written relative to the first two. In a parent 300
    // wide, red spans 5 to 105, green 105 to 200 and blue 200 to 300.
    const char* bounds;
    // In the same parent, red spans 15 to 90, green 120 to 195 and blue 225 to 300; the gaps hold
    // the one-letter captions.
    const char* compactBounds;
};

// The green expressions keep a tab before their last term; the reader takes any white space.
const Channel channels[] = {
    { "SxRGBSliderRedLabel", "Red", "R", "Red Filter Strength.", "SxRGBSliderRedSlider",
      "5, 10, left + parent.width - (parent.width / 3 * 2), top + 34",
      "15, 0, left + (parent.width / 3 - 25), top + 34" },
    { "SxRGBSliderGreenLabel", "Green", "G", "Green Filter Strength.", "SxRGBSliderGreenSlider",
      "5 + (parent.width / 3), 10, left + parent.width - 5 - (parent.width / 3 * 2), top +\t34",
      "SxRGBSliderRedSlider.right + 30, 0, left + (parent.width / 3) - 25, top +\t34" },
    { "SxRGBSliderBlueLabel", "Blue", "B", "Blue Filter Strength.", "SxRGBSliderBlueSlider",
      "(parent.width / 3 * 2), 10, left + parent.width - (parent.width / 3 * 2), top + 34",
      "SxRGBSliderGreenSlider.right + 30, 0, left + (parent.width / 3) - 25, top + 34" },
};
} // namespace

SxRGBSlider::SxRGBSlider (const juce::String& name, juce::Component* popupParent, const juce::String&, bool compact)
    : SxSlider (name, popupParent), blueSlider (new SxSliderBase (name + "Blue")),
      greenSlider (new SxSliderBase (name + "Green"))
{
    auto* app = SxAppContext::getInstance();
    auto* bubbleParent = app != nullptr ? &app->getAppComponent() : nullptr;

    for (auto* extra : { getBlueSlider(), getGreenSlider() })
    {
        addAndMakeVisible (extra, -1);
        setUpSlider (*extra, bubbleParent);
    }

    getSlider()->setPopupDisplayEnabled (true, false, bubbleParent);
    // Must keep the order of the channels table, because the loop pairs the two by index.
    SxSliderBase* sliders[] = { getSlider(), getGreenSlider(), getBlueSlider() };

    for (int i = 0; i < 3; ++i)
    {
        const auto& channel = channels[i];
        sliders[i]->setComponentID (channel.sliderID);
        sliders[i]->setTooltip (channel.tooltip);
        sx::setBounds (*sliders[i], compact ? channel.compactBounds : channel.bounds);

        auto* caption = new juce::Label (channel.captionName, compact ? channel.compactCaption : channel.caption);
        addRowLabel (caption, juce::Justification::centred);
        const juce::String id (channel.sliderID);
        // The full caption is 190 wide and centred on its slider: with left 5 and width 100 it
        // starts at 50 + 5 - 95 = -40, so its middle is at 55.
        sx::setBounds (*caption, compact ? id + ".left - 15, 5, left + 20, top + 23"
                                         : "(" + id + ".width / 2) + " + id + ".left - 95, 0, left + 190, top + 23");
    }
}

void SxRGBSlider::addSliderListener (juce::Slider::Listener* listener)
{
    if (listener == nullptr)
        return;

    for (auto* s : { getSlider(), getGreenSlider(), getBlueSlider() })
        s->addListener (listener);
}

void SxRGBSlider::updateComponent()
{
    getSlider()->refreshFromTarget();
    blueSlider->refreshFromTarget();
    greenSlider->refreshFromTarget();
}
