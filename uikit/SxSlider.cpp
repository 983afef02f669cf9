#include "uikit/SxSlider.h"

#include "uikit/SxAppContext.h"

SxSlider::SxSlider (const juce::String& name, juce::Component* popupParent)
    : SxComponent (name), slider (new SxSliderBase (name))
{
    addAndMakeVisible (slider, -1);
    sx::setBounds (*slider, "0, 0, left + parent.width - 5, top + 20");

    if (popupParent == nullptr)
        if (auto* app = SxAppContext::getInstance())
            popupParent = &app->getAppComponent();

    slider->setRange (0.0, 1.0, 0.01);
    slider->setScrollWheelEnabled (false);
    slider->setValue (0.5, juce::dontSendNotification);
    slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider->setPopupDisplayEnabled (true, false, popupParent);
    slider->setChangeNotificationOnlyOnRelease (true);
    slider->addListener (this);
}

void SxSlider::addSliderListener (juce::Slider::Listener* listener)
{
    if (listener != nullptr)
        slider->addListener (listener);
}
