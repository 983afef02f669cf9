#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** System-wide notifications carrying one text between the maker's programs of one user: every
    observer binds a datagram socket in a private runtime folder, and posting sends the name and
    the user data to each socket there. Deliveries reach the callback on the message thread.

    Datagram: the name, a zero byte, then key/value pairs each ended by a zero byte ("UserData"
    holds the text). Datagrams that are not UTF-8 or name nothing are dropped.
*/
class NotificationsManager : private juce::Thread
{
public:
    using Callback = std::function<void (const juce::String&)>;

    /** The process's one manager over the user's runtime folder, made on first use. */
    static NotificationsManager& sharedInstance();

    /** A manager over its own folder (created owner-only when missing); none: no delivery. */
    explicit NotificationsManager (const juce::File& folder);

    /** Stops observing: the socket is closed and its file removed. */
    ~NotificationsManager() override;

    /** Stores the callback and observes the name from now on; false when no socket could be made. */
    bool registerForNotificationName (const juce::String& name, Callback callbackToUse);

    /** Posts the name with {"UserData": text} to every observer; false when it reached none. */
    bool postNotificationWithName (const juce::String& name, const juce::String& userData);

    /** Hands the "UserData" entry (empty when missing) to the callback. */
    void notificationCallbackReceivedWithName (const juce::String& name, const juce::StringPairArray& userInfo);

    Callback callback() const;
    void setCallback (Callback callbackToUse);

    /** The largest datagram posted or read. */
    static constexpr int maxDatagramBytes = 65536;

private:
    void run() override;
    void deliver (const char* bytes, int numBytes);

    juce::File folder;
    juce::File socketFile;
    int socketDescriptor = -1;
    juce::StringArray observedNames;
    Callback currentCallback;
    mutable juce::CriticalSection lock;

    JUCE_DECLARE_WEAK_REFERENCEABLE (NotificationsManager)
    JUCE_DECLARE_NON_COPYABLE (NotificationsManager)
};
