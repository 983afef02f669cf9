#pragma once

#include "uikit/Ease.h"
#include "uikit/SxClock.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** One running animation of one component: bounds and/or opacity along one easing curve. */
class EaseComponentAnimatorAnimationTask
{
public:
    /** Stands in for the component during the animation: a snapshot behind it. */
    class ProxyComponent : public juce::Component
    {
    public:
        explicit ProxyComponent (juce::Component& original);
        void paint (juce::Graphics& g) override;

    private:
        juce::Image image;
    };

    explicit EaseComponentAnimatorAnimationTask (juce::Component* c) : component (c) {}
    virtual ~EaseComponentAnimatorAnimationTask() = default;

    virtual void reset (juce::Rectangle<int> finalBounds, int milliseconds, bool useProxyComponent, int easeType,
                        float finalAlpha, double startSpeed, double endSpeed);

    /** Steps the animation; false when it has ended (the component is then at its destination). */
    virtual bool update (int elapsedMilliseconds);
    virtual void moveToFinalDestination();

    juce::WeakReference<juce::Component> component;
    std::unique_ptr<ProxyComponent> proxy;
    juce::Rectangle<int> destination;
    double destAlpha = 1.0;
    int msElapsed = 0, msTotal = 1;
    double left = 0, top = 0, right = 0, bottom = 0, alpha = 1.0;
    bool isMoving = false, isChangingAlpha = false;
    int easeType = easeInSine;

protected:
    /** The rectangle of the curve at the current elapsed time. */
    virtual juce::Rectangle<int> boundsNow() const;
    float eased (double start, double end) const;
    juce::Component* target() const;
    bool stepAlpha();
    void showAfterProxy();
};

/** Moves and fades components along the kit's easing curves on one 10 ms timer. */
class EaseComponentAnimator : public juce::ChangeBroadcaster,
                              public juce::Timer
{
public:
    EaseComponentAnimator();
    ~EaseComponentAnimator() override;

    /** The speeds are accepted and have no effect: the curve alone shapes the motion. */
    virtual void animateComponent (juce::Component* component, const juce::Rectangle<int>& finalBounds,
                                   int millisecondsToSpendMoving, bool useProxyComponent, int easeType,
                                   float finalAlpha, double startSpeed, double endSpeed);

    void fadeOut (juce::Component* component, int milliseconds);
    void fadeIn (juce::Component* component, int milliseconds);
    void cancelAllAnimations (bool moveComponentsToTheirFinalPositions);
    bool isAnimating (juce::Component* component) const;

    void timerCallback() override;

    /** Replaces the millisecond counter (tests step time exactly). */
    void setClock (SxMillisecondClock newClock) { clock = std::move (newClock); }

    juce::OwnedArray<EaseComponentAnimatorAnimationTask> tasks;
    juce::uint32 lastTime = 0;

protected:
    EaseComponentAnimatorAnimationTask* findTask (juce::Component* component) const;
    void addTask (EaseComponentAnimatorAnimationTask* task);
    void startTicking();

private:
    SxMillisecondClock clock = sxSystemClock();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EaseComponentAnimator)
};

/** A task that keeps the animated component's bottom edge on the top edge of a second one. */
class EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask : public EaseComponentAnimatorAnimationTask
{
public:
    EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask (juce::Component* c, juce::Component* linked)
        : EaseComponentAnimatorAnimationTask (c), linkedComponent (linked)
    {
    }

    void moveToFinalDestination() override;

    juce::Component* linkedComponent;

protected:
    /** Edges truncated without a ceiling; the height reaches the linked component's top. */
    juce::Rectangle<int> boundsNow() const override; // kept alive by the caller during the animation

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask)
};

class EaseComponentAnimatorLinkedBottomToTopComponent : public EaseComponentAnimator
{
public:
    virtual void animateLinkedComponent (juce::Component* component, const juce::Rectangle<int>& finalBounds,
                                         int milliseconds, bool useProxyComponent, int easeType, float finalAlpha,
                                         double startSpeed, double endSpeed, juce::Component* linkedComponent);
};
