/*
 * Keeps a tool's selected state in step with its button images, its callbacks and the view it
 * works on. A click only asks the application context for a change; setSelected carries the change
 * out. The view is reached through getDocument, so each use copes with a view that has gone.
 */
#include "uikit/SxTool.h"

#include "uikit/SxAppContext.h"

SxTool::SxTool (const juce::String& name, const juce::Image& normal, const juce::Image& over, const juce::Image& down)
    : juce::ImageButton (juce::String()),
      toolUIComponent (std::make_unique<SxComponent> ("toolUIComponent")),
      normalImage (normal),
      overImage (over),
      downImage (down)
{
    sx::setBounds (*toolUIComponent, "0, 0, left + parent.width, top + parent.height");
    setName (name);
    showImages (false);
    // The tool listens to its own button, so a click arrives at buttonClicked and goes on to
    // toolClicked.
    addListener (this);
}

SxTool::~SxTool()
{
    removeListener (this);

    // The options panel may still be shown by a tool strip; it leaves that strip first.
    if (auto* parent = toolUIComponent->getParentComponent())
        parent->removeChildComponent (toolUIComponent.get());

    // The view may be gone already, so it is not told: it watches its current tool itself.
}

void SxTool::showImages (bool asSelected)
{
    // While selected, the down image also serves as the normal and hover image, so moving the
    // pointer does not change the look.
    const auto& normal = asSelected ? downImage : normalImage;
    const auto& over = asSelected ? downImage : overImage;
    setImages (false, true, true, normal, 1.0f, juce::Colours::transparentBlack, over, 1.0f,
               juce::Colours::transparentBlack, downImage, 1.0f, juce::Colours::transparentBlack);
}

void SxTool::toolClicked()
{
    if (auto* context = SxAppContext::getInstance())
        context->selectTool (selected ? nullptr : this);
}

void SxTool::setSelected (bool shouldBeSelected)
{
    // Kept because the flag is overwritten before the callbacks run; they already see the new
    // value in isSelected.
    const bool wasSelected = selected;
    selected = shouldBeSelected;

    if (toolCallback != nullptr)
        toolCallback->toolSelectionChanged (this, shouldBeSelected);
    if (secondToolCallback != nullptr)
        secondToolCallback->toolSelectionChanged (this, shouldBeSelected);

    showImages (shouldBeSelected);

    auto* view = getDocument();
    if (view == nullptr)
        return;

    // The view's current tool is cleared only if it is still this one, so a tool that has already
    // taken over stays current.
    if (wasSelected && ! shouldBeSelected && view->getToolViewCurrentTool() == this)
        view->clearToolViewCurrentTool();
    if (! shouldBeSelected)
        view->getToolViewComponent().setMouseCursor (juce::MouseCursor::NormalCursor);
}

void SxTool::setDocument (SxToolView* view)
{
    document = view;
    // SxToolView is not a component and cannot be watched itself, so its component is watched in
    // its place and getDocument returns null once that is deleted.
    documentComponent = view != nullptr ? &view->getToolViewComponent() : nullptr;
}

void SxTool::updateOptions()
{
    // Only direct children of the panel are updated; controls nested deeper need a parent that
    // passes the update on.
    for (auto* child : toolUIComponent->getChildren())
        if (auto* view = dynamic_cast<SxUpdateComponent*> (child))
            view->updateComponent();
}

void SxTool::repaintDocument()
{
    if (auto* view = getDocument())
        view->getToolViewComponent().repaint();
}

// The view's mouse events arrive here as well. Passing them to ImageButton would make the button
// react to work on the picture, so this and the handlers below filter by the event's component.
void SxTool::mouseUp (const juce::MouseEvent& event)
{
    if (isButtonEvent (event))
        juce::ImageButton::mouseUp (event);
}

void SxTool::mouseMove (const juce::MouseEvent& event)
{
    if (isButtonEvent (event))
        juce::ImageButton::mouseMove (event);
}

void SxTool::mouseDown (const juce::MouseEvent& event)
{
    if (isButtonEvent (event))
        juce::ImageButton::mouseDown (event);
}

void SxTool::mouseDrag (const juce::MouseEvent& event)
{
    if (isButtonEvent (event))
        juce::ImageButton::mouseDrag (event);
}

void SxTool::mouseEnter (const juce::MouseEvent& event)
{
    if (isButtonEvent (event))
        juce::ImageButton::mouseEnter (event);
}

void SxTool::mouseExit (const juce::MouseEvent& event)
{
    if (isButtonEvent (event))
        juce::ImageButton::mouseExit (event);
}
