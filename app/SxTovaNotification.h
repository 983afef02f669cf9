#pragma once

#include "foundation/SxPropertySet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class HttpFetcher;
class SxAdvertisementClass;

/** The owner of the in-app notifications (the main component). */
class SxAdvertisementCallback
{
public:
    virtual ~SxAdvertisementCallback() = default;
    virtual bool isAdvertisementAllowed() { return true; }
    /** Opens a web page in the default browser; anything but an http(s) address is refused. */
    virtual void openUrl (const juce::String& url) = 0;
};

/** Where notifications come from and what they may reach: the web service's origin (empty: no
    notification is ever requested), the fetcher, the product's identifier for blacklists, and
    the folder that holds the seen list and the reminders.
*/
struct NotificationEnvironment
{
    juce::String origin;
    HttpFetcher* fetcher = nullptr;
    juce::String bundleIdentifier;
    juce::File supportFolder;
    /** Polled by downloads; true ends them (the advertisement is going away). */
    std::function<bool()> shouldAbort;

    juce::File seenListFile() const { return supportFolder.getChildFile ("Notifications/notification.plist"); }
    juce::File reminderFolder() const { return supportFolder.getChildFile ("RemindNotifications"); }
};

/** One notification: a picture that opens a web page when clicked. */
class SxTovaNotification : public juce::Button::Listener
{
public:
    SxTovaNotification (SxAdvertisementCallback* owner, SxAdvertisementClass* advertisement, const juce::String& url);
    ~SxTovaNotification() override;

    /** Feed records and pictures beyond these sizes are refused. */
    static constexpr size_t maxRecordBytes = 64 * 1024;
    static constexpr size_t maxPictureBytes = 8 * 1024 * 1024;

    /** Notification ids name files: only letters, digits, '.', '-' and '_', at most 100 of them,
        and not starting with '.', so an id can never leave its folder.
    */
    static bool isPlainId (const juce::String& id);

    /** Requests the feed record and reads it. Any failure leaves the fields empty. */
    void fetch (const NotificationEnvironment& environment);

    /** Reads a feed record (a property set in its XML form); false, fields empty, when the
        bytes are not one or the id is not a plain name. */
    bool readFeedRecord (const void* data, size_t numBytes);

    /** Reads a reminder file's set; an id that is not a plain name empties the notification. */
    void readFromPropertySet (const SxPropertySet& set);

    bool isBlacklisted (const juce::String& bundleIdentifier) const;

    /** Downloads and decodes the picture when missing; false when the notification is not to be
        shown (blacklisted, seen, or without a picture). Safe on any thread. */
    bool loadImage (const NotificationEnvironment& environment, const std::function<bool (const juce::String&)>& wasSeen);

    /** The clickable picture "mainImageButton"; on the message thread only. */
    void createButton();

    void buttonClicked (juce::Button* button) override;

    const juce::String& getNotificationID() const noexcept { return notificationID; }
    const juce::Image& getImage() const noexcept { return image; }
    void setImage (const juce::Image& newImage) { image = newImage; }
    /** Null until createButton. */
    juce::ImageButton* getButton() const noexcept { return button.get(); }

private:
    SxAdvertisementCallback* owner = nullptr;
    SxAdvertisementClass* advertisement = nullptr;
    juce::String url, notificationID, imageURL, navigateToURL, productID, blacklistText;
    juce::StringArray blacklist;
    juce::Image image;
    /** Owned here until the call-out's content takes it. */
    std::unique_ptr<juce::ImageButton> button;

    void clear();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxTovaNotification)
};
