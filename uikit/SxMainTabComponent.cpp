#include "uikit/SxMainTabComponent.h"

#include "uikit/KitControlsArt.h"

SxMainTabComponent::SxMainTabComponent (bool, bool isScrollable)
    // Pages never lay out at full width, whatever was asked; at construction nothing else differs.
    : SxLayoutComponent (false, isScrollable)
{
    tabButton = new SxTabSegmentButton ("SxHomeTabButton");
    tabButton->normalImage = SX_KIT_ART (tabIcon);
    tabButton->pressedImage = SX_KIT_ART (tabIconSelected);
    tabButton->selectedImage = tabButton->pressedImage;
    tabButton->setSize (tabButton->normalImage.getWidth() / 2, tabButton->normalImage.getHeight() / 2);
    tabButton->setImages (false, true, true, tabButton->normalImage, 1.0f, juce::Colours::transparentBlack,
                          tabButton->normalImage, 1.0f, juce::Colours::transparentBlack, tabButton->pressedImage, 1.0f,
                          juce::Colours::transparentBlack);
    tabButton->message = pageName;
}

SxMainTabComponent::~SxMainTabComponent()
{
    if (! tabButtonHandedOver)
        delete tabButton.getComponent();
}

void SxMainTabComponent::setName (const juce::String& newName)
{
    SxLayoutComponent::setName (newName);
    pageName = newName;

    if (tabButton != nullptr)
        tabButton->message = newName;
}
