/*
 * Keeps a scrolling panel of rows sized to its contents. The scroller shows a content component
 * that holds the row controller; row calls go on to that controller, while a separate list records
 * what updateComponent refreshes. After a batch of row changes, relayout or animateLayout takes
 * the new height from the controller and sizes both content and controller to it.
 */
#include "uikit/SxLayoutComponent.h"

#include <algorithm>

SxLayoutComponent::SxLayoutComponent (bool isFullWidth, bool isScrollable)
    : SxComponent (juce::String()), fullWidth (isFullWidth), scrollable (isScrollable)
{
    // A virtual call from a constructor runs this class's own version, so an override in a derived
    // class is not used for this first build.
    buildLayout (10, 10);
}

void SxLayoutComponent::registerControl (juce::Component* control)
{
    // Controls that cannot refresh themselves, and null, fail the cast and are ignored. Nothing
    // checks for duplicates, so a control registered twice is refreshed twice.
    if (auto* updatable = dynamic_cast<SxUpdateComponent*> (control))
        updatables.push_back (updatable);
}

void SxLayoutComponent::unregisterControl (juce::Component* control)
{
    // Removes every entry for the control, however often it was registered. The cast needs a live
    // object, so this must run before the control is deleted.
    if (auto* updatable = dynamic_cast<SxUpdateComponent*> (control))
        updatables.erase (std::remove (updatables.begin(), updatables.end(), updatable), updatables.end());
}

void SxLayoutComponent::addAndMakeVisible (juce::Component* child, int zOrder)
{
    registerControl (child);
    SxComponent::addAndMakeVisible (child, zOrder);
}

void SxLayoutComponent::updateComponent()
{
    // A refresh may not change the list, but a copy keeps the loop safe if one does.
    const auto list = updatables;

    for (auto* updatable : list)
        updatable->updateComponent();
}

void SxLayoutComponent::buildLayout (int rowSpacing, int topOffset)
{
    scroller.reset();
    // The list holds plain pointers to controls that went with the old scroller, so it is emptied
    // before anything new is registered.
    updatables.clear();

    scroller = std::make_unique<SxScroller> ("SxLayoutComponentScroller");
    addAndMakeVisible (scroller.get(), -1);
    sx::setBounds (*scroller, "0, 0, left + parent.width, top +parent.height");
    scroller->setScrollBarsShown (true, false);
    scroller->setScrollBarThickness (10);
    scroller->setHorizontal (false);

    if (! scrollable)
    {
        scroller->setScrollBarsShown (false, false);
        scroller->setDragScrollEnabled (false);
    }

    content = new SxComponent ("SxLayoutComponentScrollerInsideComponent");
    scroller->setViewedComponent (content, true);
    // The true flag also passes on mouse events from nested children, so a drag that starts on a
    // row's control can reach the scroller.
    content->addMouseListener (scroller.get(), true);

    controller = new SxLayoutController (rowSpacing);
    controller->setTopOffset (topOffset);
    content->addAndMakeVisible (controller);

    refreshContentHeight();
}

juce::Rectangle<int> SxLayoutComponent::contentBoundsFor (int height) const
{
    const int w = scroller->getWidth();
    return { content->getX(), content->getY(), juce::jmax (0, fullWidth ? w : w - 8), height };
}

juce::Rectangle<int> SxLayoutComponent::controllerBoundsFor (int height) const
{
    const int w = scroller->getWidth();

    if (fullWidth)
        return { 0, 0, juce::jmax (0, w), height };

    // In a scroller 300 wide the content is 292 and the controller 279, spanning 5 to 284;
    // full-width panels use all 300 for both.
    return { 5, 0, juce::jmax (0, w - 8 - 13), height };
}

void SxLayoutComponent::layoutContent()
{
    if (scroller == nullptr)
        return;

    // A positioner left from an earlier expression would pull the components back from the sizes
    // set below.
    sx::removePositioner (*content);
    sx::removePositioner (*controller);
    const int height = controller->getContentHeight() + 5;
    // Only the size changes: the content's position is the scroll offset, which stays as it is
    // unless the scroller has to correct it.
    content->setSize (contentBoundsFor (height).getWidth(), height);
    controller->setBounds (controllerBoundsFor (height));
}

void SxLayoutComponent::refreshContentHeight()
{
    // The height must be computed first, because layoutContent only reads the controller's stored
    // value.
    controller->computeHeight();
    layoutContent();
}

void SxLayoutComponent::relayout()
{
    controller->relayout();
    refreshContentHeight();
}

void SxLayoutComponent::animateLayout (int milliseconds, bool animate)
{
    animator.cancelAllAnimations (true);
    controller->animateRows (milliseconds, animate);

    if (scroller == nullptr)
        return;

    controller->computeHeight();
    const int height = controller->getContentHeight() + 5;
    sx::removePositioner (*content);
    sx::removePositioner (*controller);

    // Growth is applied at once, so the content is already tall enough for rows that move down; a
    // zero duration also skips the animation.
    if (milliseconds == 0 || content->getHeight() < height)
    {
        refreshContentHeight();
        return;
    }

    // The rows shrink: the content follows them up with an eased animation.
    content->setSize (contentBoundsFor (height).getWidth(), content->getHeight());
    controller->setBounds (controllerBoundsFor (controller->getHeight()));
    // Content and controller shrink together and take 400 ms longer than the rows: a duration of
    // 250 gives 650, for example from height 300 to 200.
    animator.animateComponent (content, content->getBounds().withHeight (height), milliseconds + 400, false,
                               easeInBack, 1.0f, 0.5, 0.5);
    animator.animateComponent (controller, controller->getBounds().withHeight (height), milliseconds + 400, false,
                               easeInBack, 1.0f, 0.5, 0.5);
}

void SxLayoutComponent::addRow (juce::Component* control, bool keepOwnTerms)
{
    registerControl (control);
    controller->addRow (control, keepOwnTerms);
}

void SxLayoutComponent::removeRow (juce::Component* control)
{
    // Unregistered first, so that no refresh can reach the control once the controller has let go
    // of it.
    unregisterControl (control);
    controller->removeRow (control);
}

void SxLayoutComponent::addFullWidthRow (SxComponent* control, bool keepOwnTerms)
{
    // Every SxComponent can refresh itself, so no cast is needed.
    updatables.push_back (control);
    controller->addFullWidthRow (control, keepOwnTerms);
}

void SxLayoutComponent::addTwoColumnRow (juce::Component* first, juce::Component* second, bool keepOwnTerms)
{
    registerControl (first);
    registerControl (second);
    controller->addTwoColumnRow (first, second, keepOwnTerms);
}

void SxLayoutComponent::insertRowAfter (juce::Component* control, juce::Component* reference, bool keepOwnTerms)
{
    registerControl (control);
    controller->insertRowAfter (control, reference, keepOwnTerms);
}

void SxLayoutComponent::insertRowBefore (juce::Component* control, juce::Component* reference, bool keepOwnTerms)
{
    registerControl (reference);
    controller->insertRowBefore (control, reference, keepOwnTerms);
}

void SxLayoutComponent::insertRowAtTop (juce::Component* control, bool keepOwnTerms)
{
    registerControl (control);
    controller->insertRowAtTop (control, keepOwnTerms);
}

void SxLayoutComponent::clearRows()
{
    for (auto* row : controller->getRows())
    {
        unregisterControl (row);

        // A side-by-side row wraps controls that were registered one by one, so its children are
        // unregistered too, before the controller clears the rows.
        if (dynamic_cast<SxLayoutControllerCombinedComponent*> (row) != nullptr)
            for (auto* control : row->getChildren())
                unregisterControl (control);
    }

    controller->clearRows();
}

void SxLayoutComponent::setRowTopOffset (juce::Component* row, int value)
{
    controller->setRowTopOffset (row, value);
}

void SxLayoutComponent::setRowGapAfter (juce::Component* row, int value)
{
    controller->setRowGapAfter (row, value);
}
