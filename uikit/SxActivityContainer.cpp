#include "uikit/SxActivityContainer.h"

#include "uikit/KitControlsArt.h"
#include "uikit/SxImageComponent.h"

SxActivityContainer::SxActivityContainer() : SxComponent (juce::String())
{
    const auto background = SX_KIT_ART (activityBackground);
    setSize (background.getWidth() / 2, background.getHeight() / 2);

    auto* backgroundComponent = new SxImageComponent (juce::String());
    backgroundComponent->setImage (background, juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible (backgroundComponent);
    sx::setBounds (*backgroundComponent, "0, 0, left + parent.width, top + parent.height");

    titleLabel = new juce::Label ("SxActivityContainerTitleLabel", {});
    titleLabel->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    titleLabel->setSize (300, 23);
    titleLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);
    titleLabel->setCentreRelative (0.5f, 0.8f);

    indicator = new ActivityIndicator();
    addAndMakeVisible (indicator);
    indicator->setBounds (65, 15, 100, 100);
}

void SxActivityContainer::setMessage (const juce::String& text)
{
    titleLabel->setText (text, juce::sendNotification);
}
