#include "uikit/SxTool.h"

SxTool::SxTool (const juce::String& name) : juce::ImageButton (name),
                                             toolUIComponent (std::make_unique<SxComponent> ("toolUIComponent"))
{
}

SxTool::~SxTool()
{
    // The options panel may still be shown by a tool strip; it leaves that strip first.
    if (auto* parent = toolUIComponent->getParentComponent())
        parent->removeChildComponent (toolUIComponent.get());
}

void SxTool::setSelected (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    setToggleState (shouldBeSelected, juce::dontSendNotification);

    if (toolCallback != nullptr)
        toolCallback->toolSelectionChanged (this, shouldBeSelected);
}
