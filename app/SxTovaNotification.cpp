/*
 * Turns one web notification into a clickable picture. Its fields come either from the service,
 * where fetch() requests the record and hands the bytes to readFeedRecord(), or from a stored set
 * through readFromPropertySet(). Both readers clear the old fields first and give up on an id that
 * isPlainId() refuses. loadImage() then settles whether there is a picture to show, and
 * createButton() builds the button from it, so it has to come last. A click goes back to the owner
 * and the advertisement.
 */
#include "app/SxTovaNotification.h"

#include "app/SxAdvertisementClass.h"
#include "foundation/ImageFormats.h"
#include "foundation/MemoryBlockText.h"
#include "platform/OutsideXml.h"
#include "platform/HttpFetcher.h"

SxTovaNotification::SxTovaNotification (SxAdvertisementCallback* o, SxAdvertisementClass* a, const juce::String& u)
    : owner (o), advertisement (a), url (u)
{
}

SxTovaNotification::~SxTovaNotification() = default;

bool SxTovaNotification::isPlainId (const juce::String& id)
{
    // The empty test is needed because containsOnly() is true for an empty string. A length of
    // exactly 100 still passes, while "../x" fails on its first character and "a/b" on the slash.
    if (id.isEmpty() || id.length() > 100 || id.startsWithChar ('.'))
        return false;
    return id.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-");
}

void SxTovaNotification::clear()
{
    // The address in url is kept, as it says where the record comes from and is not part of it.
    notificationID = imageURL = navigateToURL = productID = blacklistText = {};
    blacklist.clear();
    image = {};
}

void SxTovaNotification::fetch (const NotificationEnvironment& environment)
{
    if (url.isEmpty() || environment.fetcher == nullptr || ! HttpFetcher::isPermitted (url, environment.origin))
        return;

    HttpRequest request { url };
    request.maxBytes = maxRecordBytes;
    request.shouldAbort = environment.shouldAbort;
    const auto response = environment.fetcher->fetch (request);
    // The result is not passed on; callers can tell a refused record by its empty notificationID.
    if (response.ok)
        readFeedRecord (response.body.getData(), response.body.getSize());
}

bool SxTovaNotification::readFeedRecord (const void* data, size_t numBytes)
{
    clear();
    // Checked here as well as in the request, since this method is public and may be given bytes
    // that fetch() never limited.
    if (numBytes > maxRecordBytes)
        return false;
    const auto xml = outsideXml::parse (data, numBytes);
    if (xml == nullptr)
        return false;

    SxPropertySet set;
    set.restoreFromXml (*xml);
    notificationID = set.getValue ("notificationID", {});
    if (! isPlainId (notificationID))
    {
        clear();
        return false;
    }
    imageURL = set.getValue ("imageURL", {});
    navigateToURL = set.getValue ("navigateToURL", {});
    blacklistText = set.getValue ("blacklist", {});
    // Entries are split at commas and trimmed, so "a, b" gives "a" and "b".
    if (blacklistText.isNotEmpty())
        for (const auto& entry : juce::StringArray::fromTokens (blacklistText, ",", {}))
            blacklist.add (entry.trim());
    return true;
}

void SxTovaNotification::readFromPropertySet (const SxPropertySet& set)
{
    clear();
    notificationID = set.getValue ("notificationID", {});
    if (! isPlainId (notificationID))
    {
        // Only the id needs emptying, because clear() has already emptied the rest.
        notificationID = {};
        return;
    }
    // The picture may be stored in the set as text. If it is absent, undecodable or too large,
    // image stays null and loadImage() falls back to imageURL.
    if (set.containsKey ("image"))
    {
        juce::MemoryBlock bytes;
        if (memoryBlockText::decode (set.getValue ("image", {}), bytes) && bytes.getSize() <= maxPictureBytes)
            image = imageFormats::loadFrom (bytes.getData(), bytes.getSize());
    }
    blacklistText = set.getValue ("blacklist", {});
    url = set.getValue ("notificationURL", {});
    imageURL = set.getValue ("imageURL", {});
    navigateToURL = set.getValue ("navigateToURL", {});
    productID = set.getValue ("productID", {});
}

// An entry matches anywhere inside the identifier, ignoring case: "Viewer" blocks
// "com.demo.viewer.pro".
bool SxTovaNotification::isBlacklisted (const juce::String& bundleIdentifier) const
{
    const auto identifier = bundleIdentifier.toLowerCase().trim();
    for (const auto& entry : blacklist)
        if (identifier.contains (entry.toLowerCase().trim()))
            return true;
    return false;
}

bool SxTovaNotification::loadImage (const NotificationEnvironment& environment,
                                    const std::function<bool (const juce::String&)>& wasSeen)
{
    // Decided before any download, so an unwanted notification costs no request. An empty wasSeen
    // skips the seen test.
    if (isBlacklisted (environment.bundleIdentifier) || (wasSeen && wasSeen (notificationID)))
        return false;

    // A picture that came with the set or through setImage() is used as it is.
    if (image.isNull() && imageURL.isNotEmpty())
    {
        // Pictures come from the same service as the records, nowhere else.
        if (environment.fetcher == nullptr || ! HttpFetcher::isPermitted (imageURL, environment.origin))
            return false;
        HttpRequest request { imageURL };
        request.maxBytes = maxPictureBytes;
        request.shouldAbort = environment.shouldAbort;
        const auto response = environment.fetcher->fetch (request);
        if (! response.ok)
            return false;
        image = imageFormats::loadFrom (response.body.getData(), response.body.getSize());
    }
    return image.isValid() && image.getWidth() > 0 && image.getHeight() > 0;
}

void SxTovaNotification::createButton()
{
    button = std::make_unique<juce::ImageButton> ("mainImageButton");
    // The same picture serves the normal, over and down states; it scales with the button and
    // keeps its proportions.
    button->setImages (false, true, true, image, 1.0f, juce::Colours::transparentBlack, image, 1.0f,
                       juce::Colours::transparentBlack, image, 1.0f, juce::Colours::transparentBlack);
    // The button holds only a plain pointer to this listener, so the notification must outlive its
    // clicks.
    button->addListener (this);
}

void SxTovaNotification::buttonClicked (juce::Button*)
{
    // The page is opened before closing, and no member is read after closeClicked().
    if (owner != nullptr)
        owner->openUrl (navigateToURL);
    if (advertisement != nullptr)
        advertisement->closeClicked();
}
