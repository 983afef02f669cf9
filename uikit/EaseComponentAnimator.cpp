/*
 * Animates components by stepping a list of tasks from a single timer. animateComponent finds or
 * creates the component's task, resets it with the present state as the start, and makes sure the
 * timer runs; each tick passes the elapsed time to update, which places the component or its
 * snapshot through ease. A task whose update returns false is removed, and the timer stops once
 * the list is empty. Components are held by safe pointers, so one deleted midway ends its task at
 * the next tick.
 */
#include "uikit/EaseComponentAnimator.h"

#include <cmath>

//==============================================================================
EaseComponentAnimatorAnimationTask::ProxyComponent::ProxyComponent (juce::Component& original)
    : image (original.createComponentSnapshot (original.getLocalBounds(), true, 1.0f))
{
    setBounds (original.getBounds());
    setTransform (original.getTransform());
    // The snapshot holds the component at full opacity, so its alpha has to be copied separately.
    setAlpha (original.getAlpha());
    setInterceptsMouseClicks (false, false);

    // As a sibling of the original the proxy shares its coordinates; toBehind below also needs the
    // two in the same parent, or both on the desktop.
    if (auto* parent = original.getParentComponent())
        parent->addAndMakeVisible (this);
    else if (original.isOnDesktop() && original.getPeer() != nullptr)
        addToDesktop (original.getPeer()->getStyleFlags() | juce::ComponentPeer::windowIgnoresKeyPresses);

    setVisible (true);
    toBehind (&original);
}

void EaseComponentAnimatorAnimationTask::ProxyComponent::paint (juce::Graphics& g)
{
    g.setOpacity (1.0f);
    g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
}

//==============================================================================
void EaseComponentAnimatorAnimationTask::reset (juce::Rectangle<int> finalBounds, int milliseconds,
                                                bool useProxyComponent, int newEaseType, float finalAlpha,
                                                double startSpeed, double endSpeed)
{
    juce::ignoreUnused (startSpeed, endSpeed);
    msElapsed = 0;
    // At least 1, because the progress and the curve divide by it.
    msTotal = juce::jmax (1, milliseconds);
    destination = finalBounds;
    destAlpha = finalAlpha;
    easeType = newEaseType;

    auto* c = component.getComponent();

    if (c == nullptr)
        return;

    // The start is read from the component itself, so a new call during a move without a proxy
    // goes on from where the component is now.
    isMoving = finalBounds != c->getBounds();
    isChangingAlpha = (float) finalAlpha != c->getAlpha();
    left = c->getX();
    top = c->getY();
    right = c->getRight();
    bottom = c->getBottom();
    alpha = c->getAlpha();

    proxy.reset();

    if (useProxyComponent)
        proxy = std::make_unique<ProxyComponent> (*c);

    // A proxy takes the component's place on screen; without one, this also shows a component that
    // was hidden.
    c->setVisible (proxy == nullptr);
}

juce::Component* EaseComponentAnimatorAnimationTask::target() const
{
    if (proxy != nullptr)
        return proxy.get();

    return component.getComponent();
}

float EaseComponentAnimatorAnimationTask::eased (double start, double end) const
{
    // Reads msElapsed, so update must add the tick before asking for a value.
    return ease (easeType, (float) msElapsed, (float) start, (float) (end - start), (float) msTotal);
}

bool EaseComponentAnimatorAnimationTask::stepAlpha()
{
    if (! isChangingAlpha)
        return false;

    target()->setAlpha (eased (alpha, destAlpha));
    return true;
}

juce::Rectangle<int> EaseComponentAnimatorAnimationTask::boundsNow() const
{
    // Each edge is eased by itself, then left and top are truncated and right and bottom rounded
    // up: with left at 10.6 and right at 50.2, x is 10 and the width 51 - 10 = 41.
    const float newBottom = eased (bottom, destination.getBottom());
    const float newTop = eased (top, destination.getY());
    const float newRight = eased (right, destination.getRight());
    const float newLeft = eased (left, destination.getX());
    const int x = (int) newLeft, y = (int) newTop;
    return { x, y, (int) std::ceil (newRight) - x, (int) std::ceil (newBottom) - y };
}

bool EaseComponentAnimatorAnimationTask::update (int elapsedMilliseconds)
{
    auto* t = target();

    if (t != nullptr && component.getComponent() != nullptr)
    {
        msElapsed += elapsedMilliseconds;
        const double progress = (double) msElapsed / (double) msTotal;

        if (progress >= 0.0 && progress < 1.0)
        {
            bool busy = false;

            if (isMoving)
            {
                const auto bounds = boundsNow();

                // A rounded rectangle that already matches the destination no longer counts as
                // busy, so without a fade the task can end before its time is up.
                if (bounds != destination)
                {
                    t->setBounds (bounds);
                    busy = true;
                }
            }

            // stepAlpha must come first: with the operands swapped, a component would not fade
            // while it is moving.
            if (stepAlpha() || busy)
                return true;
        }
    }

    moveToFinalDestination();
    return false;
}

void EaseComponentAnimatorAnimationTask::showAfterProxy()
{
    // Undoes the hiding done by reset, except after a fade to 0, where the component has to stay
    // hidden once the proxy is gone.
    if (auto* c = component.getComponent(); c != nullptr && proxy != nullptr)
        c->setVisible (destAlpha > 0.0);
}

void EaseComponentAnimatorAnimationTask::moveToFinalDestination()
{
    if (auto* c = component.getComponent())
    {
        c->setAlpha ((float) destAlpha);
        c->setBounds (destination);
        showAfterProxy();
    }
}

//==============================================================================
bool EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask::update (int elapsedMilliseconds)
{
    if (linkedComponent == nullptr)
    {
        moveToFinalDestination();
        return false;
    }

    return EaseComponentAnimatorAnimationTask::update (elapsedMilliseconds);
}

juce::Rectangle<int> EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask::boundsNow() const
{
    const float newTop = eased (top, destination.getY());
    const float newRight = eased (right, destination.getRight());
    const float newLeft = eased (left, destination.getX());
    const int x = (int) newLeft, y = (int) newTop;
    // The height follows the linked component's present top, which may itself move: with y at 30
    // and that top at 200, the height is 170. Both values are relative to a parent, so the edges
    // meet when the two components share one. update has already ruled out a null link.
    return { x, y, (int) newRight - x, linkedComponent->getY() - y };
}

void EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask::moveToFinalDestination()
{
    // Without the linked component there is no edge to reach, so the destination stands as given.
    if (linkedComponent == nullptr)
    {
        EaseComponentAnimatorAnimationTask::moveToFinalDestination();
        return;
    }

    if (auto* c = component.getComponent())
    {
        c->setAlpha ((float) destAlpha);
        // As during the steps, the height comes from the linked component; the destination's own
        // height is not used.
        c->setBounds (destination.getX(), destination.getY(), destination.getWidth(),
                      linkedComponent->getY() - destination.getY());
        showAfterProxy();
    }
}

//==============================================================================
EaseComponentAnimator::EaseComponentAnimator() = default;

EaseComponentAnimator::~EaseComponentAnimator()
{
    // Stopped first so that no tick meets the list while it is being emptied.
    stopTimer();

    while (! tasks.isEmpty())
        tasks.removeLast();
}

void EaseComponentAnimator::setClock (SxMillisecondClock newClock)
{
    clock = std::move (newClock);
    lastTime = clock();
}

// A task whose component was deleted reports null, so a null argument could match it; callers rule
// out null first.
EaseComponentAnimatorAnimationTask* EaseComponentAnimator::findTask (juce::Component* component) const
{
    for (int i = tasks.size(); --i >= 0;)
        if (tasks.getUnchecked (i)->getComponent() == component)
            return tasks.getUnchecked (i);

    return nullptr;
}

void EaseComponentAnimator::addTask (EaseComponentAnimatorAnimationTask* task)
{
    tasks.add (task);
    sendChangeMessage();
}

void EaseComponentAnimator::startTicking()
{
    if (! isTimerRunning())
    {
        // Read afresh only when the timer was idle: the idle time must not count as elapsed, and a
        // new reading while other tasks run would cost them time.
        lastTime = clock();
        startTimer (10);
    }
}

void EaseComponentAnimator::animateComponent (juce::Component* component, const juce::Rectangle<int>& finalBounds,
                                              int milliseconds, bool useProxyComponent, int type, float finalAlpha,
                                              double startSpeed, double endSpeed)
{
    if (component == nullptr)
        return;

    // An earlier layout expression must not pull the component back while it moves.
    component->setPositioner (nullptr);
    auto* task = findTask (component);

    if (task == nullptr)
    {
        task = new EaseComponentAnimatorAnimationTask (component);
        addTask (task);
    }

    task->reset (finalBounds, milliseconds, useProxyComponent, type, finalAlpha, startSpeed, endSpeed);
    startTicking();
}

void EaseComponentAnimator::fadeOut (juce::Component* component, int milliseconds)
{
    if (component == nullptr)
        return;

    if (milliseconds > 0 && component->isShowing())
    {
        // A running move keeps its destination, so the snapshot fades while still heading there.
        auto* task = findTask (component);
        animateComponent (component, task != nullptr ? task->getDestination() : component->getBounds(), milliseconds, true,
                          easeOutSine, 0.0f, 1.0, 1.0);
    }

    // If a fade has started, the proxy is what shows from here on; otherwise the component just
    // disappears.
    component->setVisible (false);
}

void EaseComponentAnimator::fadeIn (juce::Component* component, int milliseconds)
{
    if (component == nullptr || (component->isVisible() && component->getAlpha() == 1.0f))
        return;

    auto* task = findTask (component);
    const auto bounds = task != nullptr ? task->getDestination() : component->getBounds();
    // reset reads the starting alpha from the component, so 0 must be set before animateComponent,
    // and before setVisible to avoid a flash at the old opacity.
    component->setAlpha (0.0f);
    component->setVisible (true);
    animateComponent (component, bounds, milliseconds, false, easeInSine, 1.0f, 1.0, 1.0);
}

void EaseComponentAnimator::cancelAllAnimations (bool moveComponentsToTheirFinalPositions)
{
    if (tasks.isEmpty())
        return;

    // With false, components stay as the last tick left them, and one replaced by a proxy stays
    // hidden.
    if (moveComponentsToTheirFinalPositions)
        for (int i = tasks.size(); --i >= 0;)
            tasks.getUnchecked (i)->moveToFinalDestination();

    while (! tasks.isEmpty())
        tasks.removeLast();

    sendChangeMessage();
}

bool EaseComponentAnimator::isAnimating (juce::Component* component) const
{
    return component != nullptr && findTask (component) != nullptr;
}

void EaseComponentAnimator::timerCallback()
{
    const auto now = clock();

    // A last reading of 0 counts as unset and makes this tick pass no time.
    if (lastTime == 0 || lastTime == now)
        lastTime = now;

    const int elapsed = (int) (now - lastTime);

    // Goes backwards so that removing a task does not shift those still to come. The index check
    // is for callbacks run during update, which may cancel tasks and shorten the list.
    for (int i = tasks.size(); --i >= 0;)
    {
        if (i >= tasks.size())
            continue;

        if (! tasks.getUnchecked (i)->update (elapsed))
        {
            tasks.remove (i);
            sendChangeMessage();
        }
    }

    lastTime = now;

    if (tasks.isEmpty())
        stopTimer();
}

//==============================================================================
void EaseComponentAnimatorLinkedBottomToTopComponent::animateLinkedComponent (
    juce::Component* component, const juce::Rectangle<int>& finalBounds, int milliseconds, bool useProxyComponent,
    int type, float finalAlpha, double startSpeed, double endSpeed, juce::Component* linkedComponent)
{
    if (component == nullptr)
        return;

    auto* task = findTask (component);

    if (task == nullptr)
    {
        // The link is taken only here: a task already running for this component is reset as it
        // is, and keeps its kind and its link.
        task = new EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask (component, linkedComponent);
        addTask (task);
    }

    task->reset (finalBounds, milliseconds, useProxyComponent, type, finalAlpha, startSpeed, endSpeed);
    startTicking();
}
