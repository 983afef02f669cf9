/*
 * Builds a button from a backdrop and a centred icon, and passes its mouse events on to the app
 * context when reporting is switched on. Each handler runs the base class first, so the button's
 * own state is up to date when the context is told.
 */
#include "uikit/SxMainMenuButton.h"

#include "uikit/KitControlsArt.h"
#include "uikit/SxAppContext.h"
#include "uikit/SxImageComponent.h"

SxMainMenuButton::SxMainMenuButton (const juce::String& name, const juce::Image& icon, const juce::String& tooltip)
    : SxImageButton (juce::String())
{
    const auto clear = SX_KIT_ART (menuButtonClear);
    const auto pressed = SX_KIT_ART (menuButtonPressed);
    // The art is shown at half its pixel size, as is the icon below.
    setSize (clear.getWidth() / 2, clear.getHeight() / 2);
    setName (name);
    setImages (false, true, true, clear, 0.0f, juce::Colours::transparentBlack, clear, 1.0f,
               juce::Colours::transparentBlack, pressed, 1.0f, juce::Colours::transparentBlack, 0.0f);
    setTooltip (tooltip);

    auto* iconComponent = new SxImageComponent (juce::String());
    iconComponent->setImage (icon);
    iconComponent->setSize (icon.getWidth() / 2, icon.getHeight() / 2);
    iconComponent->setCentrePosition (getWidth() / 2, getHeight() / 2);
    // The icon lies on top of the button, so it has to let clicks through.
    iconComponent->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (iconComponent);
    iconView = iconComponent;
}

void SxMainMenuButton::enablementChanged()
{
    SxImageButton::enablementChanged();
    iconView->setAlpha (isEnabled() ? 1.0f : 0.3f);
}

bool SxMainMenuButton::reports() const
{
    return isEnabled() && reportsPressAndRelease;
}

void SxMainMenuButton::report()
{
    // Without a context the report is dropped.
    if (auto* context = SxAppContext::getInstance())
        context->controlChanged (this);
}

void SxMainMenuButton::mouseDown (const juce::MouseEvent& e)
{
    SxImageButton::mouseDown (e);

    if (reports())
    {
        pressReported = true;
        report();
    }
}

void SxMainMenuButton::mouseUp (const juce::MouseEvent& e)
{
    SxImageButton::mouseUp (e);

    if (reports())
        report();
}

void SxMainMenuButton::mouseExit (const juce::MouseEvent& e)
{
    SxImageButton::mouseExit (e);

    // The flag stays set through the release, so press, release and exit give three reports.
    // Clearing it here keeps later exits quiet until the next reported press.
    if (reports() && pressReported)
    {
        pressReported = false;
        report();
    }
}
