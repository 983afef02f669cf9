/*
 * Restyles the sliders that the base constructor has already made and uses a shared look while the
 * selector lives.
 */
#include "uikit/SxColorSelector.h"

#include "uikit/SxSliderLookAndFeel.h"

SxColorSelector::SxColorSelector (int flags, int edgeGap, int gapAroundColourSpace)
    : juce::ColourSelector (flags, edgeGap, gapAroundColourSpace)
{
    setLookAndFeel (&SxSliderLookAndFeel::getInstance());
    const char* names[] = { "Red", "Green", "Blue", "Alpha" };
    int index = 0;

    // The selector's own sliders are its only slider children, in channel order.
    for (auto* child : getChildren())
    {
        auto* slider = dynamic_cast<juce::Slider*> (child);

        // The index check keeps the lookup inside the four names.
        if (slider == nullptr || index >= 4)
            continue;

        slider->setName (names[index++]);
        slider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 40, 20);
    }
}

SxColorSelector::~SxColorSelector()
{
    // Detached before the base class is destroyed; the look is shared, not owned.
    setLookAndFeel (nullptr);
}
