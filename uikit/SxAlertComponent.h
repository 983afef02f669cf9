#pragma once

#include "uikit/EaseComponentAnimator.h"
#include "uikit/SxComponent.h"
#include "uikit/SxImageButton.h"

/** The multi-line message text of the one-button alert. */
class SxAlertPaintComponent : public SxComponent
{
public:
    SxAlertPaintComponent();

    void paint (juce::Graphics& g) override;

    void setText (const juce::String& newText);

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxAlertPaintComponent)
};

/** What both alerts share: a 600 x 200 panel that slides down from behind the main component's
    top edge into the modal state, is anchored centred once shown, and slides back up when a
    button is pressed. The owner hears through its callback only on the alert's timers, never
    from inside the click. */
class SxSlidingAlertComponent : public SxComponent,
                                public juce::Button::Listener,
                                public juce::MultiTimer,
                                public SxControlChangedCallback
{
public:
    enum TimerIds
    {
        anchorTimer = 1,
        reportTimer = 2,
        deleteTimer = 3,
        quitReportTimer = 20
    };

    ~SxSlidingAlertComponent() override;

    void timerCallback (int timerId) override;

    EaseComponentAnimator& getAnimator() noexcept { return animator; }

protected:
    SxSlidingAlertComponent (const juce::String& name, SxControlChangedCallback* callback);

    /** Slides in and enters the modal state; the last step of each alert's construction. */
    void slideIn();

    /** False while the alert moves (sliding in, or after an earlier click); otherwise starts the
        slide-out and stops the anchoring, which would pull a leaving alert back. */
    bool startSlidingOut();

    /** A 97 x 31 button from the alert's button art, with its caption. */
    SxImageButton* addButton (const juce::String& name, const juce::Image& art, const juce::String& captionName,
                              const juce::String& caption);

    /** Called by the report timer. */
    virtual void reportClosed() = 0;

    void report (juce::Component* control);

private:
    SxControlChangedCallback* callback = nullptr;
    EaseComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSlidingAlertComponent)
};

/** The one-button alert ("OK"). */
class SxAlertComponent : public SxSlidingAlertComponent
{
public:
    SxAlertComponent (const juce::String& name, const juce::String& title, const juce::String& message,
                      SxControlChangedCallback* callback);

    void buttonClicked (juce::Button* button) override;

private:
    void reportClosed() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxAlertComponent)
};

/** The three-button alert: Apply, Quit and Cancel. */
class SxPluginAlertComponent : public SxSlidingAlertComponent
{
public:
    SxPluginAlertComponent (const juce::String& name, const juce::String& title, const juce::String& message,
                            SxControlChangedCallback* callback);

    void buttonClicked (juce::Button* button) override;
    void timerCallback (int timerId) override;

    SxImageButton* getApplyButton() const noexcept { return applyButton.getComponent(); }
    SxImageButton* getQuitButton() const noexcept { return quitButton.getComponent(); }
    SxImageButton* getCancelButton() const noexcept { return cancelButton.getComponent(); }

private:
    void reportClosed() override;

    SafePointer<SxImageButton> applyButton, quitButton, cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPluginAlertComponent)
};
