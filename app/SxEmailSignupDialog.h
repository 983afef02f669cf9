#pragma once

#include "uikit/EaseComponentAnimator.h"
#include "uikit/SxPanelComponent.h"

#include <functional>
#include <memory>

class HttpFetcher;

/** Sends one newsletter sign-up to the web service on a thread of its own and reports the
    outcome on the message thread. */
class SubmitEmailThread : public juce::Thread
{
public:
    using Completion = std::function<void (bool sent, const juce::String& error)>;

    SubmitEmailThread (const juce::String& url, const juce::String& address, const juce::String& message,
                       HttpFetcher& fetcher, Completion onFinished);
    ~SubmitEmailThread() override;

    void run() override;

private:
    const juce::String url, address, message;
    HttpFetcher& fetcher;
    Completion onFinished;
    // Cleared when the thread goes, so a result that arrives late is dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};

/** The newsletter's checks and request: the address must look like one, the service must be
    configured, and the sign-up goes as a form POST of "email" and "message" (the address stays
    out of query strings and so out of server logs). */
namespace newsletter
{
constexpr const char* endpointPath = "/style/js/newsletterparams.php";

/** A plain address: one '@', a local part of the usual characters without leading, trailing
    or doubled dots, a domain of at least two labels of letters, digits and inner hyphens whose
    last label is letters; 254 characters at most. */
bool isValidAddress (const juce::String& address);

juce::String messageFor (const juce::String& productName);

/** The sign-up thread, started; null (and onFinished told at once) when the address is not
    valid or the service is not configured. */
std::unique_ptr<SubmitEmailThread> submitNewsletterEmail (const juce::String& address, const juce::String& productName,
                                                          const juce::String& origin, HttpFetcher& fetcher,
                                                          SubmitEmailThread::Completion onFinished);
} // namespace newsletter

/** The sheet that drops from the main window's top edge and asks for an e-mail address; Ok
    sends it to the newsletter, Cancel or Escape closes it. The address reaches `onSubmit`
    after the sheet has slid away. */
class SxEmailSignupDialog : public SxDialogPanelComponent,
                            public juce::Button::Listener,
                            public juce::ChangeListener
{
public:
    explicit SxEmailSignupDialog (std::function<void (const juce::String&)> onSubmit);

    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    static constexpr const char* promptText = "Fill in email address to sign up for Tovanel Newsletters and new "
                                              "product announcements. (You can opt-out at any time)";
    static constexpr const char* invalidAddressText = "Please enter a valid email address.";

    const std::function<void (const juce::String&)>& getOnSubmit() const noexcept { return onSubmit; }
    const EaseComponentAnimator& getAnimator() const noexcept { return animator; }
    juce::TextEditor* getPromptLabel() const noexcept { return promptLabel; }
    juce::TextEditor* getAddressBox() const noexcept { return addressBox; }
    juce::Button* getOkButton() const noexcept { return okButton; }

private:
    std::function<void (const juce::String&)> onSubmit;
    EaseComponentAnimator animator;
    juce::TextEditor* promptLabel = nullptr;
    juce::TextEditor* addressBox = nullptr;
    juce::Button* okButton = nullptr;
    juce::Button* cancelButton = nullptr;
    juce::Button* clickedButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxEmailSignupDialog)
};

/** Carries the entered address to the owner once the sheet is gone from view. */
class SxEmailDialogPassMessage : public juce::CallbackMessage
{
public:
    SxEmailDialogPassMessage (SxEmailSignupDialog* dialog, const juce::String& text);
    void messageCallback() override;

private:
    juce::Component::SafePointer<SxEmailSignupDialog> dialog;
    juce::String text;
};
