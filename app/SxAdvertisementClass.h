#pragma once

#include "app/SxTovaNotification.h"
#include "uikit/SxCallOutBox.h"
#include "uikit/SxControlChangedCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SxAdvertisementClass;

/** The worker that fetches a notification record and its picture off the message thread. */
class SxSetupTovaNotifications : public juce::Thread
{
public:
    SxSetupTovaNotifications (SxAdvertisementClass& advertisement, SxTovaNotification& notification, bool fetchRecord);
    void run() override;

private:
    SxAdvertisementClass& advertisement;
    SxTovaNotification& notification;
    const bool fetchRecord;
};

/** Shows the maker's in-app notifications: a picture in a call-out at the products button, each
    shown once. Reminders stored on disk come first; otherwise the record is fetched from the
    web service. Nothing is requested while the service's origin is empty.
*/
class SxAdvertisementClass : public juce::Component,
                             public juce::Button::Listener,
                             public juce::AsyncUpdater,
                             public SxControlChangedCallback
{
public:
    SxAdvertisementClass (SxAdvertisementCallback& owner, NotificationEnvironment environment);
    ~SxAdvertisementClass() override;

    void handleAsyncUpdate() override;
    virtual juce::Array<juce::File> listReminderFiles() const;
    virtual void loadReminders();
    virtual void showNotification();
    virtual void startNotification();
    virtual void removeContent();
    virtual void closeClicked();
    virtual void close();
    void controlChanged (juce::Component* control) override;
    virtual bool wasSeen (const juce::String& notificationID) const;
    virtual void markSeen();
    virtual juce::String getNotificationURL() const;

    void buttonClicked (juce::Button*) override {}

    static constexpr const char* endpointPath = "/notify/MacOS.tovaNotification";
    /** Reminder files larger than this are not read. */
    static constexpr juce::int64 maxReminderBytes = 16 * 1024 * 1024;

    const NotificationEnvironment& getEnvironment() const noexcept { return environment; }
    SxTovaNotification* getCurrentNotification() const noexcept { return current.get(); }
    SxCallOutBox* getCallOutBox() const noexcept { return callOutBox.get(); }
    juce::Component* getContent() const noexcept { return content.get(); }
    bool isFetching() const noexcept { return fetchThread != nullptr; }

private:
    void startThread (bool fetchRecord);
    void endThread();

    SxAdvertisementCallback& owner;
    NotificationEnvironment environment;
    std::unique_ptr<juce::Component> content;
    std::unique_ptr<SxCallOutBox> callOutBox;
    std::unique_ptr<SxSetupTovaNotifications> fetchThread;
    bool loadRemindersFlag = true;
    std::unique_ptr<SxTovaNotification> current;
    std::vector<std::unique_ptr<SxTovaNotification>> reminders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxAdvertisementClass)
};
