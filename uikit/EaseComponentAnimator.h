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

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProxyComponent)
    };

    explicit EaseComponentAnimatorAnimationTask (juce::Component* c) : component (c) {}
    virtual ~EaseComponentAnimatorAnimationTask() = default;

    virtual void reset (juce::Rectangle<int> finalBounds, int milliseconds, bool useProxyComponent, int easeType,
                        float finalAlpha, double startSpeed, double endSpeed);

    /** Steps the animation; false when it has ended (the component is then at its destination). */
    virtual bool update (int elapsedMilliseconds);
    virtual void moveToFinalDestination();

    juce::Component* getComponent() const noexcept { return component.getComponent(); }
    juce::Rectangle<int> getDestination() const noexcept { return destination; }
    int getDuration() const noexcept { return msTotal; }

    /** The snapshot standing in for the component, or null when the component moves itself. */
    ProxyComponent* getProxy() const noexcept { return proxy.get(); }

protected:
    /** The rectangle of the curve at the current elapsed time. */
    virtual juce::Rectangle<int> boundsNow() const;
    float eased (double start, double end) const;
    juce::Component* target() const;
    bool stepAlpha();
    void showAfterProxy();

    juce::Component::SafePointer<juce::Component> component;
    juce::Rectangle<int> destination;
    double destAlpha = 1.0;
    double left = 0, top = 0, right = 0;

private:
    std::unique_ptr<ProxyComponent> proxy;
    int msElapsed = 0, msTotal = 1;
    double bottom = 0, alpha = 1.0;
    bool isMoving = false, isChangingAlpha = false;
    int easeType = easeInSine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EaseComponentAnimatorAnimationTask)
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

    /** Replaces the millisecond counter (tests step time exactly); the next tick counts its
        elapsed time on the new clock from this moment. */
    void setClock (SxMillisecondClock newClock);

    int getNumTasks() const noexcept { return tasks.size(); }
    EaseComponentAnimatorAnimationTask* getTask (int index) const noexcept { return tasks[index]; }

protected:
    EaseComponentAnimatorAnimationTask* findTask (juce::Component* component) const;
    void addTask (EaseComponentAnimatorAnimationTask* task);
    void startTicking();

private:
    juce::OwnedArray<EaseComponentAnimatorAnimationTask> tasks;
    juce::uint32 lastTime = 0;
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

    /** Ends at once, at the destination as given, when the linked component has gone. */
    bool update (int elapsedMilliseconds) override;
    void moveToFinalDestination() override;

protected:
    /** Edges truncated without a ceiling; the height reaches the linked component's top. */
    juce::Rectangle<int> boundsNow() const override;

private:
    /** Owned elsewhere and may be deleted while the animation runs. */
    juce::Component::SafePointer<juce::Component> linkedComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask)
};

class EaseComponentAnimatorLinkedBottomToTopComponent : public EaseComponentAnimator
{
public:
    EaseComponentAnimatorLinkedBottomToTopComponent() = default;

    virtual void animateLinkedComponent (juce::Component* component, const juce::Rectangle<int>& finalBounds,
                                         int milliseconds, bool useProxyComponent, int easeType, float finalAlpha,
                                         double startSpeed, double endSpeed, juce::Component* linkedComponent);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EaseComponentAnimatorLinkedBottomToTopComponent)
};
