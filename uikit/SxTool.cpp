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

// Events of the tool's own button are the button's; those the document view passes on are the
// tool's work, which the base leaves alone.
void SxTool::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        juce::ImageButton::mouseUp (event);
}

void SxTool::mouseMove (const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        juce::ImageButton::mouseMove (event);
}

void SxTool::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        juce::ImageButton::mouseDown (event);
}

void SxTool::mouseDrag (const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        juce::ImageButton::mouseDrag (event);
}

void SxTool::mouseEnter (const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        juce::ImageButton::mouseEnter (event);
}

void SxTool::mouseExit (const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
        juce::ImageButton::mouseExit (event);
}
