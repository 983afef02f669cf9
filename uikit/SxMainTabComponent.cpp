/*
 * Creates a page together with its tab button and keeps the button's text in step with the page
 * name. The button is held through a pointer that turns null when it is deleted, so the page can
 * outlive it.
 */
#include "uikit/SxMainTabComponent.h"

#include "uikit/KitControlsArt.h"

SxMainTabComponent::SxMainTabComponent (bool, bool isScrollable)
    // Pages never lay out at full width, whatever was asked; at construction nothing else differs.
    : SxLayoutComponent (false, isScrollable)
{
    tabButton = new SxTabSegmentButton ("SxHomeTabButton");
    const auto normal = SX_KIT_ART (tabIcon);
    const auto pressed = SX_KIT_ART (tabIconSelected);
    tabButton->setTabImages (normal, pressed, pressed);
    tabButton->setSize (normal.getWidth() / 2, normal.getHeight() / 2);
    tabButton->setImages (false, true, true, normal, 1.0f, juce::Colours::transparentBlack, normal, 1.0f,
                          juce::Colours::transparentBlack, pressed, 1.0f, juce::Colours::transparentBlack);
    tabButton->setMessage (pageName);
}

SxMainTabComponent::~SxMainTabComponent()
{
    // After the hand-over the tab row owns the button, and deleting it here would free it twice.
    if (! tabButtonHandedOver)
        delete tabButton.getComponent();
}

void SxMainTabComponent::setName (const juce::String& newName)
{
    SxLayoutComponent::setName (newName);
    pageName = newName;

    if (tabButton != nullptr)
        tabButton->setMessage (newName);
}
