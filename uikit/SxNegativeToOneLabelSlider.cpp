/*
 * Configures a slider for signed values around a neutral 0, all in the constructor: labels on top,
 * the slider below them and a centre tick behind it.
 */
#include "uikit/SxNegativeToOneLabelSlider.h"

#include "uikit/KitPopoverArt.h"

SxNegativeToOneLabelSlider::SxNegativeToOneLabelSlider (const juce::String& name, juce::Component* popupParent,
                                                        const juce::String& leftText, const juce::String& rightText)
    : SxSlider (name, popupParent), centreTick (new SxImageComponent ({}))
{
    sx::setBounds (*this, "0, 0, left + parent.width - 5, top + 44");
    auto* leftLabel = new juce::Label ("SxNegativeToOneLabelSliderLabel", leftText);
    addRowLabel (leftLabel, juce::Justification::left);
    leftLabel->setBounds (0, 0, 190, 23);

    if (rightText.isNotEmpty())
    {
        rightLabel = new juce::Label ("SxNegativeToOneLabelSliderLabel2", rightText);
        addRowLabel (rightLabel, juce::Justification::left);
        sx::setBounds (*rightLabel, "parent.width - 53, 0, left + 190, top + 23");
    }

    auto* slider = getSlider();
    slider->setRange (-1.0, 1.0, 0.01);
    // Setting the start value silently keeps listeners from taking it for a user's change.
    slider->setValue (0.0, juce::dontSendNotification);
    slider->setComponentID ("sliderControlComponent");
    sx::setBounds (*slider, "5, 10, left + parent.width - 5, top + 34");

    centreTick->setImage (kitart::load (kitart::sliderCentreTick, kitart::sliderCentreTickSize),
                          juce::RectanglePlacement::stretchToFit);
    centreTick->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (centreTick);
    centreTick->setSize (2, 20);
    // The slider starts 5 pixels in, so its middle lies right of the parent's. At a width of 200
    // it spans 5 to 200 with its middle at 102.5, and the tick covers 102 to 104.
    sx::setBounds (*centreTick, "(parent.width / 2) - (width / 2) + 3, 26, left + 2, top + 18");
    // Behind the slider, so that the thumb is painted over the tick.
    centreTick->toBehind (slider);
}
