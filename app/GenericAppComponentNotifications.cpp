// The main component's side of the in-app notifications and the newsletter sign-up.

#include "app/GenericAppComponent.h"
#include "app/SxAdvertisementClass.h"
#include "app/SxEmailSignupDialog.h"
#include "platform/HttpFetcher.h"
#include "platform/SupportFolder.h"

namespace
{
// The scheme is compared in lower case, so "HTTPS" passes and "file" does not. Where "://" is
// missing, upToFirstOccurrenceOf returns the whole text; a bare "https" would then pass the scheme
// test, which is why "://" is looked for separately.
bool isWebAddress (const juce::String& url)
{
    const auto scheme = url.upToFirstOccurrenceOf ("://", false, false).toLowerCase();
    return (scheme == "https" || scheme == "http") && url.contains ("://") && ! url.containsAnyOf (" \t\r\n\\\"");
}

class MainComponentAdvertisementOwner : public SxAdvertisementCallback
{
public:
    explicit MainComponentAdvertisementOwner (GenericAppComponent& m) : main (m) {}

    void openUrl (const juce::String& url) override
    {
        // The page comes from outside: nothing but a web page may be opened from it.
        if (! isWebAddress (url))
            return;
        main.openUrl (url);
    }

private:
    // The component owns this object through advertisementOwner, so the reference does not outlive
    // its target.
    GenericAppComponent& main;
};
} // namespace

juce::String GenericAppComponent::getWebServiceOrigin()
{
    return getWebHost();
}

HttpFetcher& GenericAppComponent::getWebFetcher()
{
    // A fetcher set on the component takes precedence over the shared one.
    return webFetcher != nullptr ? *webFetcher : CurlHttpFetcher::shared();
}

SxAdvertisementClass* GenericAppComponent::getAdvertisement() const
{
    return advertisement.getComponent();
}

void GenericAppComponent::showAdvertisement()
{
    // The pointer turns null by itself when the notification is deleted. The next call then builds
    // a new owner and a new notification; otherwise the existing one is just started again.
    if (advertisement == nullptr)
    {
        NotificationEnvironment environment;
        environment.origin = getWebServiceOrigin();
        environment.fetcher = &getWebFetcher();
        environment.bundleIdentifier = getBundleIdentifier();
        environment.supportFolder = platform::applicationSupportFolder (getProductName());
        advertisementOwner = std::make_unique<MainComponentAdvertisementOwner> (*this);
        advertisement = new SxAdvertisementClass (*advertisementOwner, std::move (environment));
        addChildComponent (advertisement.getComponent());
    }
    advertisement->startNotification();
}

SxEmailSignupDialog* GenericAppComponent::showNewsletterSignup()
{
    auto* dialog = new SxEmailSignupDialog ([this, safe = juce::Component::SafePointer<GenericAppComponent> (this)] (
                                                const juce::String& address) {
        // The dialog may outlast this component, so the check comes before any member is used.
        if (safe == nullptr)
            return;
        newsletterSubmission = newsletter::submitNewsletterEmail (
            address, getProductName(), getWebServiceOrigin(), getWebFetcher(),
            [safe] (bool sent, const juce::String& error) {
                // The answer may arrive after the component is gone. A successful sign-up shows no
                // message.
                if (safe == nullptr || sent)
                    return;
                // An empty error gets a fixed text, so the brackets in the message are never
                // empty.
                safe->lastNewsletterError = error.isNotEmpty() ? error : juce::String ("No answer.");
                juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Newsletter Sign-up Failed",
                                                        "Your address could not be sent (" + safe->lastNewsletterError
                                                            + "). Please check your internet connection and try again.");
            });
    });
    return dialog;
}
