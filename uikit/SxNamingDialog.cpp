/*
 * Builds a modal name prompt, slides it into view and gives up the typed name in stages. A click
 * only starts the slide-out; when the animator reports its end, changeListenerCallback either
 * schedules the deletion of a cancelled dialog or posts an SxNameDialogPassMessage. That message
 * tells the owner and then deletes the dialog. The dialog thus deletes itself on both paths, and
 * its creator must not delete it again after that.
 */
#include "uikit/SxNamingDialog.h"

#include "uikit/SxAppContext.h"
#include "uikit/SxSheetDialog.h"

SxNamingDialog::SxNamingDialog (const juce::String& name, SxNamingDialogCallback* nameCallback,
                                const juce::String& promptText)
{
    setName (name);
    callback = nameCallback;

    auto* context = SxAppContext::getInstance();
    jassert (context != nullptr); // the main component exists before any dialog

    if (context != nullptr)
        sx::addAndMakeVisible (context->getAppComponent(), this);

    // The size and the parent must be set first, because the expression reads both widths. In an
    // 800-pixel parent the left edge is 400 - 200 = 200, and -151 hides the 150-pixel dialog just
    // above the top.
    setSize (400, 150);
    sx::setBounds (*this, "(parent.width / 2) - (width / 2), -151, left+400, top+150");

    setTitle ({});
    buildBody();

    auto* prompt = new juce::Label ("savePresetLabel", promptText);
    prompt->setFont (juce::Font (12.0f));
    prompt->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    prompt->setSize (190, 23);
    prompt->setJustificationType (juce::Justification::centred);
    prompt->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (prompt);
    prompt->setCentreRelative (0.5f, 0.3f);

    nameBox = new juce::TextEditor ("presetNameBox");
    nameBox->setPasswordCharacter (0);
    // Lets Return and Escape pass through the text box to keyPressed, which hands them on together
    // with the two buttons.
    nameBox->setEscapeAndReturnKeysConsumed (false);
    nameBox->setInputRestrictions (20, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_- ");
    addAndMakeVisible (nameBox);
    nameBox->setSize (150, 25);
    sx::setBounds (*nameBox, "parent.width / 2 - (width / 2), 60, left+150, top+25");

    const int buttonY = nameBox->getBottom() + 12;
    const auto [ok, cancel] = sxsheet::addOkCancelButtons (*this, *this, buttonY);
    okButton = ok;
    cancelButton = cancel;

    sxsheet::slideIn (animator, *this);
    if (context != nullptr)
        context->enterModalComponent (this, true);

    nameBox->grabKeyboardFocus();
}

bool SxNamingDialog::keyPressed (const juce::KeyPress& key)
{
    return sxsheet::handleKey (key, *this, okButton, cancelButton);
}

void SxNamingDialog::buttonClicked (juce::Button* button)
{
    // Ignores clicks while the dialog is still moving, so a double click cannot start a second
    // slide-out.
    if (animator.isAnimating (this))
        return;

    sxsheet::slideOut (animator, *this);
    juce::Component::unfocusAllComponents();
    // Remembered for changeListenerCallback, which picks the outcome by this button. Listening
    // starts only now, so the slide-in is not reported here.
    clickedButton = button;
    animator.addChangeListener (this);

    if (auto* context = SxAppContext::getInstance())
        context->exitModalComponent (this);
}

void SxNamingDialog::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The animator reports every finished animation; only the slide-out after a click counts.
    if (clickedButton == nullptr || animator.isAnimating (this))
        return;

    // One report is enough; staying registered could post the name twice.
    animator.removeChangeListener (this);

    if (clickedButton->getName() != "savePresetDoneButton")
    {
        // Not from inside the animator's own notification: the animator is part of this dialog.
        juce::MessageManager::callAsync ([dialog = SafePointer<SxNamingDialog> (this)] { delete dialog.getComponent(); });
        return;
    }

    // The text is copied out first, because deleting the children destroys the name box.
    const auto text = nameBox->getText();
    deleteAllChildren();
    (new SxNameDialogPassMessage (this, text))->post();
}

SxNameDialogPassMessage::SxNameDialogPassMessage (SxNamingDialog* d, const juce::String& t) : dialog (d), text (t)
{
}

void SxNameDialogPassMessage::messageCallback()
{
    auto* target = dialog.getComponent();

    if (target == nullptr)
        return;

    // Focus moves before the owner is told, so an owner that sets the focus itself has the last
    // word.
    if (auto* context = SxAppContext::getInstance())
        if (auto* view = context->getDocumentView())
            view->grabKeyboardFocus();

    // If the owner is gone the name is dropped, but the dialog is still deleted below.
    if (auto* owner = target->getCallback())
        owner->nameEntered (text, target);

    // The callback may have deleted its parent and with it the dialog.
    delete dialog.getComponent();
}
