#pragma once

#include "uikit/EaseComponentAnimator.h"
#include "uikit/SxPanelComponent.h"

class SxNamingDialog;

/** Told the typed name once, after the dialog has slid away; the dialog is deleted right after
    the call returns. */
class SxNamingDialogCallback
{
public:
    virtual void nameEntered (const juce::String& text, SxNamingDialog* dialog) = 0;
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

    SxNamingDialogCallback* callback = nullptr;
    EaseComponentAnimator animator;
    juce::TextEditor* nameBox = nullptr;
    juce::Button* okButton = nullptr;
    juce::Button* cancelButton = nullptr;
    juce::Button* clickedButton = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxNamingDialog)
};

/** Carries the typed name to the owner after the slide-out. A dialog deleted before the message
    arrives (its parent went first) is simply not reported. */
class SxNameDialogPassMessage : public juce::CallbackMessage
{
public:
    SxNameDialogPassMessage (SxNamingDialog* dialog, const juce::String& text);

    void messageCallback() override;

    juce::Component::SafePointer<SxNamingDialog> dialog;
    juce::String text;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxNameDialogPassMessage)
};
