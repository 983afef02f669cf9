/*
 * Builds a fixed-size panel from its background art, then adds a caption and a spinner as
 * children, reached later through safe pointers.
 */
#include "uikit/SxActivityContainer.h"

#include "uikit/KitControlsArt.h"
#include "uikit/SxImageComponent.h"

SxActivityContainer::SxActivityContainer() : SxComponent (juce::String())
{
    const auto background = SX_KIT_ART (activityBackground);
    // Half the art's size: a 460 x 300 picture gives a 230 x 150 panel. This must come before the
    // label is centred, because its position is worked out from the panel's size at that moment.
    setSize (background.getWidth() / 2, background.getHeight() / 2);

    auto* backgroundComponent = new SxImageComponent (juce::String());
    backgroundComponent->setImage (background, juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible (backgroundComponent);
    sx::setBounds (*backgroundComponent, "0, 0, left + parent.width, top + parent.height");

    auto* label = new juce::Label ("SxActivityContainerTitleLabel", {});
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setSize (300, 23);
    label->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (label);
    label->setCentreRelative (0.5f, 0.8f);
    titleLabel = label;

    auto* spinner = new ActivityIndicator();
    addAndMakeVisible (spinner);
    spinner->setBounds (65, 15, 100, 100);
    indicator = spinner;
}

void SxActivityContainer::setMessage (const juce::String& text)
{
    titleLabel->setText (text, juce::sendNotification);
}
