/*
 * Checks the newsletter sign-up from the typed address to the HTTP request. The address and
 * message functions are tested alone; the other tests open the sheet in a window whose requests go
 * to a local test server. A test confirms or cancels the sheet, pumps messages, then reads the
 * requests the server recorded and the component's last error.
 */
#include "app/SxEmailSignupDialog.h"
#include "WebServiceTestSupport.h"

#include <gtest/gtest.h>

using namespace apptest;

TEST (Newsletter, AddressCheck)
{
    struct Case
    {
        const char* address;
        bool valid;
    };
    // The refused entries each break one rule: a single @, a dot in the domain, no leading or
    // doubled dots, no label starting with a hyphen, no digit in the last label, no spaces. The
    // entry with a line break would otherwise carry a second mail header.
    const Case cases[] = {
        { "ann@example.com", true },
        { "a.b+news@mail.example.co.uk", true },
        { "x@a-b.io", true },
        { "", false },
        { "ann", false },
        { "ann@", false },
        { "@example.com", false },
        { "ann@example", false },
        { "ann@@example.com", false },
        { "a@b@example.com", false },
        { ".ann@example.com", false },
        { "an..n@example.com", false },
        { "ann@-example.com", false },
        { "ann@example..com", false },
        { "ann@example.c0m", false },
        { "ann example@x.com", false },
        { "ann@example.com\r\nBcc: x@y.com", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (newsletter::isValidAddress (c.address), c.valid) << c.address;

    // The part before the @ may hold 64 characters by the mail standard, so 65 is the first length
    // to refuse.
    const auto longLocal = juce::String::repeatedString ("a", 65) + "@example.com";
    EXPECT_FALSE (newsletter::isValidAddress (longLocal));
    EXPECT_EQ (newsletter::messageFor ("Murovel Zezor & Vurud"), "InApp Email Signup:Murovel Zezor & Vurud");
}

namespace
{
struct NewsletterFixture : WebServiceFixture
{
    void SetUp() override
    {
        WebServiceFixture::SetUp();
        // This is the default answer. Tests that need a failure or a delay serve the same path
        // again before they press Ok.
        server.serve (newsletter::endpointPath, "ok");
    }

    /** Opens the sheet, waits for it to drop in, types the address. */
    juce::Component::SafePointer<SxEmailSignupDialog> open (const juce::String& address)
    {
        // The safe pointer turns null when the sheet is deleted, which is how the tests see that
        // it has closed.
        juce::Component::SafePointer<SxEmailSignupDialog> dialog (component->showNewsletterSignup());
        EXPECT_TRUE (pumpUntil ([&] { return ! dialog->getAnimator().isAnimating (dialog.getComponent()); }));
        dialog->getAddressBox()->setText (address);
        return dialog;
    }

    void press (juce::Component& target, int key)
    {
        // The target only picks the window; JUCE hands the key to whichever component has the
        // focus there.
        target.getPeer()->handleKeyPress (juce::KeyPress (key));
    }

};
} // namespace

TEST_F (NewsletterFixture, ReturnPostsTheAddressOnceAndTheSheetGoes)
{
    auto dialog = open ("ann@example.com");
    EXPECT_EQ (dialog->getY(), -201 + 176);
    saveSnapshot (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("newsletter.png").getFullPathName());

    press (*dialog->getAddressBox(), juce::KeyPress::returnKey);
    dialog->buttonClicked (dialog->getOkButton()); // a second Ok while it slides away counts for nothing
    ASSERT_TRUE (pumpUntil ([&] { return dialog == nullptr && ! server.requests().empty(); }));
    ASSERT_TRUE (waitUntilIdle (*component)); // the sign-up sent, nothing more on its way

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "POST");
    EXPECT_EQ (requests[0].path, newsletter::endpointPath);
    // The body is form-encoded, so the ampersand in the product name travels as %26. Left bare, it
    // would end the message field early.
    EXPECT_EQ (requests[0].body, "email=ann%40example.com&message=InApp%20Email%20Signup%3AMurovel%20Zezor%20%26%20Vurud");
    EXPECT_TRUE (component->getLastNewsletterError().isEmpty());
}

TEST_F (NewsletterFixture, EscapeSendsNothingAndAnInvalidAddressKeepsTheSheet)
{
    auto dialog = open ("not an address");
    press (*dialog->getAddressBox(), juce::KeyPress::returnKey);
    // The sheet is checked at once and again after its animation, because an invalid address must
    // neither delete it immediately nor let it slide away.
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return ! dialog->getAnimator().isAnimating (dialog.getComponent()); }));
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getPromptLabel()->getText(), SxEmailSignupDialog::invalidAddressText);

    press (*dialog->getAddressBox(), juce::KeyPress::escapeKey);
    ASSERT_TRUE (pumpUntil ([&] { return dialog == nullptr; }));
    ASSERT_TRUE (waitUntilIdle (*component));
    EXPECT_TRUE (server.requests().empty());
}

TEST_F (NewsletterFixture, AFailedOrUnconfiguredSignUpIsReported)
{
    server.serve (newsletter::endpointPath, "down", 503);
    auto dialog = open ("ann@example.com");
    dialog->buttonClicked (dialog->getOkButton());
    ASSERT_TRUE (pumpUntil ([&] { return component->getLastNewsletterError().isNotEmpty(); }));
    EXPECT_TRUE (component->getLastNewsletterError().contains ("503"));

    // Nothing configured (the product's own answer): no request, and a failure, not a silence.
    component->clearLastNewsletterError();
    // With an empty origin there is nowhere to post to. The request count must stay put while an
    // error still appears.
    component->origin = {};
    const auto before = server.requests().size();
    dialog = open ("ann@example.com");
    dialog->buttonClicked (dialog->getOkButton());
    ASSERT_TRUE (pumpUntil ([&] { return component->getLastNewsletterError().isNotEmpty(); }));
    EXPECT_EQ (server.requests().size(), before);
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    EXPECT_TRUE (waitUntilIdle (*component));
}

TEST_F (NewsletterFixture, ASlowServiceNeverBlocksTheInterfaceOrClosing)
{
    server.serve (newsletter::endpointPath, "late", 200, 60000);
    auto dialog = open ("ann@example.com");
    dialog->buttonClicked (dialog->getOkButton());
    ASSERT_TRUE (pumpUntil ([&] { return ! server.requests().empty(); }));
    // The message loop keeps turning while the request waits.
    int turns = 0;
    juce::MessageManager::callAsync ([&turns] { ++turns; });
    EXPECT_TRUE (pumpUntil ([&turns] { return turns == 1; }));

    // Closing must not wait for the delayed answer. The unsigned subtraction stays correct even if
    // the millisecond counter wraps between the two readings.
    const auto started = juce::Time::getMillisecondCounter();
    window.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 5000u);
}
