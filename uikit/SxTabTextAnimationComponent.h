#pragma once

#include "uikit/EaseComponentAnimator.h"
#include "uikit/SxComponent.h"
#include "uikit/SxImageComponent.h"
#include "uikit/SxLabel.h"

/** A short-lived text bubble floating above a clicked tab. It lives on the main component,
    fades in, stays for displayTime, fades out and then deletes its bubble and itself. Made with
    new and never added to a parent; when the main component deletes the bubble first, this
    component goes with it. */
class SxTabTextAnimationComponent : public SxComponent,
                                    public juce::MultiTimer,
                                    private juce::ComponentListener
{
public:
    enum TimerIds
    {
        fadeOutTimer = 101,
        deleteTimer = 103
    };

    SxTabTextAnimationComponent();
    ~SxTabTextAnimationComponent() override;

    void timerCallback (int timerId) override;
    virtual void setMessage (const juce::String& text);
    virtual void show (int fadeInMs);
    virtual void fadeOut (int fadeOutMs);
    virtual void positionAbove (juce::Component* target, int yOffset);

    /** How long the bubble stays fully shown between its fades. */
    void setDisplayTime (int milliseconds) noexcept { displayTime = milliseconds; }

    SxImageComponent* getBubble() const noexcept { return bubble.getComponent(); }
    SxLabel* getMessageLabel() const noexcept { return messageLabel.getComponent(); }
    EaseComponentAnimator& getAnimator() noexcept { return animator; }

private:
    /** Lives on the main component, which may delete it first when the window goes. */
    juce::Component::SafePointer<SxImageComponent> bubble;
    juce::Component::SafePointer<SxLabel> messageLabel; // a child of the bubble
    int displayTime = 1000;
    EaseComponentAnimator animator;

    /** A bubble deleted with the main component takes this component with it. */
    void componentBeingDeleted (juce::Component& component) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxTabTextAnimationComponent)
};
