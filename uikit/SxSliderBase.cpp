/*
 * Ties a slider to a float in the model. refreshFromTarget carries the model's value to the slider
 * and valueChanged carries the slider's value back, both doing nothing while no float is bound.
 * The two text methods convert between the value and what the bubble shows.
 */
#include "uikit/SxSliderBase.h"

#include "uikit/SxComponent.h"

#include <cmath>

SxSliderBase::SxSliderBase (const juce::String& name)
    : juce::Slider (name), lookAndFeel (&SxSliderLookAndFeel::getInstance())
{
    setSliderStyle (juce::Slider::LinearHorizontal);
    setLookAndFeel (lookAndFeel);
    // Wheel movements go to the parents, so a surrounding scroller scrolls.
    setScrollWheelEnabled (false);
}

SxSliderBase::~SxSliderBase()
{
    setLookAndFeel (nullptr);
}

void SxSliderBase::refreshFromTarget()
{
    // Without a notification valueChanged does not run, so a model value of 0.123 shown in steps
    // of 0.01 stays 0.123 in the model.
    if (valueTarget != nullptr)
        setValue (*valueTarget, juce::dontSendNotification);
}

void SxSliderBase::setControlEnabled (bool shouldBeEnabled)
{
    setLookAndFeel (lookAndFeel);
    sx::setEnabled (*this, shouldBeEnabled);
}

void SxSliderBase::valueChanged()
{
    if (valueTarget != nullptr)
        *valueTarget = (float) getValue();
}

juce::String SxSliderBase::getTextFromValue (double value)
{
    // In a range of 0 to 1, 0.45 gives "45"; in a range of 0 to 10, 2.5 gives "2" and 3.5 gives
    // "4".
    const double shown = showsPercent() ? value * 100.0 : value;
    // nearbyint rounds a half to the even neighbour.
    return juce::String ((juce::int64) std::nearbyint (shown)) + getTextValueSuffix();
}

double SxSliderBase::getValueFromText (const juce::String& text)
{
    auto t = text.trimStart();
    const auto suffix = getTextValueSuffix();

    if (suffix.isNotEmpty() && t.endsWith (suffix))
        t = t.dropLastCharacters (suffix.length());

    // The digit filter below does not accept a plus, so "+50" would otherwise read as 0. With a
    // percentage range it becomes 0.5.
    while (t.startsWithChar ('+'))
        t = t.substring (1).trimStart();

    const double number = t.initialSectionContainingOnly ("0123456789.,-").getDoubleValue();
    return showsPercent() ? number / 100.0 : number;
}
