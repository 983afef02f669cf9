#pragma once

#include "uikit/EaseComponentAnimator.h"
#include "uikit/SxPanelComponent.h"

class SxNamingDialog;

/** Told the typed name once, after the dialog has slid away; the dialog is deleted right after
    the call returns. An owner deleted before then is not told. */
class SxNamingDialogCallback
{
public:
    virtual ~SxNamingDialogCallback() = default;
    virtual void nameEntered (const juce::String& text, SxNamingDialog* dialog) = 0;

private:
    // The slide-out outlives the click that started it, so the dialog watches its owner.
    JUCE_DECLARE_WEAK_REFERENCEABLE (SxNamingDialogCallback)
};

/** A modal dialog that drops down from the main component's top edge, takes a name of at most
    20 characters and slides away on Ok or Cancel; the name reaches the owner on a later turn of
    the message loop. */
class SxNamingDialog : public SxDialogPanelComponent,
                       public juce::Button::Listener,
                       public juce::ChangeListener
{
public:
    SxNamingDialog (const juce::String& name, SxNamingDialogCallback* callback, const juce::String& promptText);

    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The owner to tell; null once it has been deleted. */
    SxNamingDialogCallback* getCallback() const noexcept { return callback.get(); }
    EaseComponentAnimator& getAnimator() noexcept { return animator; }
    juce::TextEditor* getNameBox() const noexcept { return nameBox.getComponent(); }
    juce::Button* getOkButton() const noexcept { return okButton.getComponent(); }
    juce::Button* getCancelButton() const noexcept { return cancelButton.getComponent(); }
    /** The button that started the slide-out; null before any click. */
    juce::Button* getClickedButton() const noexcept { return clickedButton.getComponent(); }

private:
    juce::WeakReference<SxNamingDialogCallback> callback;
    EaseComponentAnimator animator;
    SafePointer<juce::TextEditor> nameBox;
    SafePointer<juce::Button> okButton, cancelButton, clickedButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxNamingDialog)
};

/** Carries the typed name to the owner after the slide-out. A dialog deleted before the message
    arrives (its parent went first) is simply not reported. */
class SxNameDialogPassMessage : public juce::CallbackMessage
{
public:
    SxNameDialogPassMessage (SxNamingDialog* dialog, const juce::String& text);

    void messageCallback() override;

private:
    juce::Component::SafePointer<SxNamingDialog> dialog;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxNameDialogPassMessage)
};
