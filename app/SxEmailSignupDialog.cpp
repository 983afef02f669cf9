/*
 * Asks for an email address in a sheet and, separately, posts an address to the newsletter
 * service. OK validates the address, slides the sheet out and, once the animation has ended, posts
 * a message that runs onSubmit and deletes the dialog; another button just deletes it. The dialog
 * therefore destroys itself and must be created with new. submitNewsletterEmail checks the address
 * itself, runs the request on a worker thread and reports on the message thread, as long as the
 * thread object still exists.
 */
#include "app/SxEmailSignupDialog.h"

#include "platform/HttpFetcher.h"
#include "uikit/SxAppContext.h"
#include "uikit/SxComponent.h"
#include "uikit/SxSheetDialog.h"

namespace
{
constexpr const char* addressCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                          ".!#$%&'*+/=?^_`{|}~-@";

// One part between dots: 1 to 63 characters, with hyphens allowed inside only, so a-b passes and
// -a does not.
bool isDomainLabel (const juce::String& label)
{
    return label.isNotEmpty() && label.length() <= 63 && ! label.startsWithChar ('-') && ! label.endsWithChar ('-')
           && label.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-");
}
} // namespace

bool newsletter::isValidAddress (const juce::String& address)
{
    if (address.length() > 254 || ! address.containsOnly (addressCharacters))
        return false;
    const int at = address.indexOfChar ('@');
    // Covers both a missing @, where the index is -1, and one in first place, where it is 0.
    if (at <= 0 || at != address.lastIndexOfChar ('@'))
        return false;

    const auto local = address.substring (0, at);
    const auto domain = address.substring (at + 1);
    if (local.length() > 64 || local.startsWithChar ('.') || local.endsWithChar ('.') || local.contains (".."))
        return false;

    const auto labels = juce::StringArray::fromTokens (domain, ".", {});
    // Splitting a..b yields an empty label, which isDomainLabel refuses; the comparison makes sure
    // the split lost no character.
    if (labels.size() < 2 || labels.joinIntoString (".") != domain)
        return false;
    for (const auto& label : labels)
        if (! isDomainLabel (label))
            return false;
    const auto& top = labels[labels.size() - 1];
    return top.length() >= 2 && top.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

juce::String newsletter::messageFor (const juce::String& productName)
{
    return "InApp Email Signup:" + productName;
}

// On refusal onFinished runs at once, before null is returned, so callers must be ready for that.
// Otherwise the caller owns the running thread, and dropping it cancels the report. The fetcher
// must outlive the thread, which keeps a reference to it.
std::unique_ptr<SubmitEmailThread> newsletter::submitNewsletterEmail (const juce::String& address,
                                                                      const juce::String& productName,
                                                                      const juce::String& origin, HttpFetcher& fetcher,
                                                                      SubmitEmailThread::Completion onFinished)
{
    const auto url = origin + endpointPath;
    if (! isValidAddress (address))
    {
        onFinished (false, "The address is not a valid email address.");
        return nullptr;
    }
    if (origin.isEmpty() || ! HttpFetcher::isPermitted (url, origin))
    {
        onFinished (false, "The newsletter service is not available.");
        return nullptr;
    }
    auto thread = std::make_unique<SubmitEmailThread> (url, address, messageFor (productName), fetcher, std::move (onFinished));
    thread->startThread();
    return thread;
}

SubmitEmailThread::SubmitEmailThread (const juce::String& u, const juce::String& a, const juce::String& m,
                                      HttpFetcher& f, Completion done)
    : juce::Thread ("SubmitEmailThread"), url (u), address (a), message (m), fetcher (f), onFinished (std::move (done))
{
}

// The flag falls before the wait, so a completion already queued, or queued while the request
// winds down, does nothing. Destroy this on the message thread, where the completion reads the
// flag, or the two could interleave.
SubmitEmailThread::~SubmitEmailThread()
{
    *alive = false;
    stopThread (-1); // the request polls the exit flag, so this is prompt
}

void SubmitEmailThread::run()
{
    HttpRequest request { url };
    request.formFields.set ("email", address);
    request.formFields.set ("message", message);
    request.maxBytes = 64 * 1024;
    request.shouldAbort = [] { return juce::Thread::currentThreadShouldExit(); };
    const auto response = fetcher.fetch (request);

    // Captures copies and not this, because the thread object may be gone by the time the message
    // is handled.
    juce::MessageManager::callAsync ([alive = alive, done = onFinished, ok = response.ok, error = response.error] {
        if (*alive && done)
            done (ok, error);
    });
}

SxEmailSignupDialog::SxEmailSignupDialog (std::function<void (const juce::String&)> submit)
    : onSubmit (std::move (submit))
{
    setName ("EmailSignup");

    auto* context = SxAppContext::getInstance();
    if (context != nullptr)
        sx::addAndMakeVisible (context->getAppComponent(), this);

    setSize (300, 200);
    // The expression uses the parent and the width, so both are set first. In a parent 1000 wide,
    // x is 500 - 150 = 350; top -201 and height 200 leave the bottom at -1, just out of sight
    // above.
    sx::setBounds (*this, "(parent.width / 2) - (width / 2), -201, left+300, top+200");
    setTitle ({});
    buildBody();

    promptLabel = new juce::TextEditor ("savePresetLabel");
    promptLabel->setMultiLine (true, true);
    promptLabel->setReturnKeyStartsNewLine (false);
    promptLabel->setReadOnly (true);
    promptLabel->setCaretVisible (false);
    promptLabel->setScrollbarsShown (false);
    // As a label it needs no editing margins: four lines of 14 px fill its 55 px exactly.
    promptLabel->setBorder (juce::BorderSize<int> (0));
    promptLabel->setIndents (0, 0);
    promptLabel->setInterceptsMouseClicks (false, false);
    promptLabel->setFont (juce::Font (14.0f));
    promptLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    promptLabel->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    promptLabel->setColour (juce::TextEditor::textColourId, juce::Colours::white);
    promptLabel->setText (promptText);
    addAndMakeVisible (promptLabel);
    sx::setBounds (*promptLabel, "20, 35, left+245, top+55");

    addressBox = new juce::TextEditor ("presetNameBox");
    // Lets Return and Escape through to the dialog's keyPressed instead of ending in the box.
    addressBox->setEscapeAndReturnKeysConsumed (false);
    addressBox->setInputRestrictions (254, addressCharacters);
    addAndMakeVisible (addressBox);
    addressBox->setSize (150, 25);
    sx::setBounds (*addressBox, "parent.width / 2 - (width / 2), 100, left+150, top+25");

    const int buttonY = addressBox->getBottom() + 12;
    std::tie (okButton, cancelButton) = sxsheet::addOkCancelButtons (*this, *this, buttonY);

    sxsheet::slideIn (animator, *this);
    if (context != nullptr)
        context->enterModalComponent (this, true);

    addressBox->grabKeyboardFocus();
}

bool SxEmailSignupDialog::keyPressed (const juce::KeyPress& key)
{
    return sxsheet::handleKey (key, *this, okButton, cancelButton);
}

void SxEmailSignupDialog::buttonClicked (juce::Button* button)
{
    // A second click during the slide would replace clickedButton and start the slide again.
    if (button == nullptr || animator.isAnimating (this))
        return;

    // An address that cannot be one stays in the sheet to be corrected, with a word why.
    if (button == okButton && ! newsletter::isValidAddress (addressBox->getText().trim()))
    {
        promptLabel->setColour (juce::TextEditor::textColourId, juce::Colour (255, 140, 120));
        promptLabel->setText (invalidAddressText);
        addressBox->grabKeyboardFocus();
        return;
    }

    sxsheet::slideOut (animator, *this);
    juce::Component::unfocusAllComponents();
    clickedButton = button;
    // The end of the slide is learned from the animator's change messages, which
    // changeListenerCallback ignores while the animation still runs.
    animator.addChangeListener (this);

    if (auto* context = SxAppContext::getInstance())
        context->exitModalComponent (this);
}

void SxEmailSignupDialog::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (clickedButton == nullptr || animator.isAnimating (this))
        return;

    animator.removeChangeListener (this);

    if (clickedButton != okButton)
    {
        // Not from inside the animator's own notification: the animator is part of this dialog.
        juce::MessageManager::callAsync ([dialog = SafePointer<SxEmailSignupDialog> (this)] { delete dialog.getComponent(); });
        return;
    }

    // The text is read before the children go, as addressBox dies with them. With the pointers
    // cleared, a late change message finds clickedButton null and returns.
    const auto text = addressBox->getText().trim();
    deleteAllChildren();
    promptLabel = addressBox = nullptr;
    okButton = cancelButton = clickedButton = nullptr;
    (new SxEmailDialogPassMessage (this, text))->post();
}

// The message can be delivered after the dialog is gone, so it carries its own text and
// messageCallback checks the dialog pointer first.
SxEmailDialogPassMessage::SxEmailDialogPassMessage (SxEmailSignupDialog* d, const juce::String& t) : dialog (d), text (t)
{
}

void SxEmailDialogPassMessage::messageCallback()
{
    auto* target = dialog.getComponent();
    if (target == nullptr)
        return;

    if (auto* context = SxAppContext::getInstance())
        if (auto* view = context->getDocumentView())
            view->grabKeyboardFocus();

    if (target->getOnSubmit())
        target->getOnSubmit() (text);

    // The pointer is asked again because onSubmit may have deleted the dialog; deleting null does
    // nothing.
    delete dialog.getComponent();
}
