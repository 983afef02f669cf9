/*
 * Wraps one bound slider in a component that fills the row's width. The constructor creates the
 * slider, places it, configures it through setUpSlider and listens to it; setUpSlider is static,
 * so it also works on a slider that has no such wrapper.
 */
#include "uikit/SxSlider.h"

#include "uikit/SxAppContext.h"

SxSlider::SxSlider (const juce::String& name, juce::Component* popupParent)
    : SxComponent (name), slider (new SxSliderBase (name))
{
    addAndMakeVisible (slider, -1);
    sx::setBounds (*slider, "0, 0, left + parent.width - 5, top + 20");
    setUpSlider (*slider, popupParent);
    slider->addListener (this);
}

void SxSlider::setUpSlider (SxSliderBase& s, juce::Component* popupParent)
{
    // Without an app context the parent stays null, and juce then shows the bubble in a desktop
    // window of its own.
    if (popupParent == nullptr)
        if (auto* app = SxAppContext::getInstance())
            popupParent = &app->getAppComponent();

    // The range comes before the value, because setValue limits the value to the current range.
    s.setRange (0.0, 1.0, 0.01);
    s.setScrollWheelEnabled (false);
    s.setValue (0.5, juce::dontSendNotification);
    s.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    s.setPopupDisplayEnabled (true, false, popupParent);
    s.setChangeNotificationOnlyOnRelease (true);
}

void SxSlider::addSliderListener (juce::Slider::Listener* listener)
{
    if (listener != nullptr)
        slider->addListener (listener);
}

void SxSlider::addRowLabel (juce::Label* label, juce::Justification justification)
{
    label->setFont (juce::Font (12.0f, juce::Font::plain));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (justification);
    // The label is added in front of the existing children, so it must let the mouse through to
    // the slider.
    label->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label, -1);
}
