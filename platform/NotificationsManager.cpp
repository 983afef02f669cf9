/*
 * Turns a folder of datagram sockets into a small broadcast bus. Registering binds a socket file
 * there and starts the thread; posting walks the folder and sends one datagram to each socket file
 * it finds. The receiving thread takes datagrams apart and hands the result to the message thread,
 * where the name is checked against the observed ones before the callback runs. The lock guards
 * the callback and the observed names, which the caller and the delivery share.
 */
#include "platform/NotificationsManager.h"
#include "platform/ShortestUtf8.h"

#include "platform/SingleInstanceChannel.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// Fails when the path and its terminating zero do not both fit in sun_path: with 108 bytes there,
// a path of 107 passes and one of 108 is refused.
bool addressFor (const juce::File& file, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    const auto path = file.getFullPathName();
    if (path.getNumBytesAsUTF8() >= sizeof (address.sun_path))
        return false;
    std::memcpy (address.sun_path, path.toRawUTF8(), path.getNumBytesAsUTF8());
    return true;
}

// The result of mkdir is ignored because the folder usually exists already; the check afterwards
// decides. An empty File disables both registering and posting. Only the last path level is
// created, so the parent must exist.
juce::File privateFolder (const juce::File& folder)
{
    if (folder == juce::File())
        return {};
    ::mkdir (folder.getFullPathName().toRawUTF8(), 0700);
    return platform::SingleInstanceChannel::isPrivateFolder (folder) ? folder : juce::File();
}
} // namespace

NotificationsManager& NotificationsManager::sharedInstance()
{
    static NotificationsManager instance (
        platform::SingleInstanceChannel::defaultRuntimeFolder ("TovanelNotifications").getChildFile ("TovanelNotifications"));
    return instance;
}

NotificationsManager::NotificationsManager (const juce::File& folderToUse)
    : juce::Thread ("NotificationsManager"), folder (privateFolder (folderToUse))
{
}

NotificationsManager::~NotificationsManager()
{
    // The thread must end before its descriptor is closed. It looks at the exit flag at least
    // about every 100 ms while idle, well inside this limit.
    stopThread (2000);
    if (socketDescriptor >= 0)
    {
        ::close (socketDescriptor);
        ::unlink (socketFile.getFullPathName().toRawUTF8()); // JUCE would take the socket for a folder

    }
}

bool NotificationsManager::registerForNotificationName (const juce::String& name, Callback callbackToUse)
{
    {
        // Stored before the socket exists, so the first datagram already finds its name and
        // callback. There is one callback for all names: registering a second name replaces it for
        // the first too.
        const juce::ScopedLock sl (lock);
        currentCallback = std::move (callbackToUse);
        observedNames.addIfNotAlreadyThere (name);
    }

    if (socketDescriptor >= 0)
        return true;
    if (folder == juce::File())
        return false;

    // The process number and a fresh Uuid keep several managers in one folder apart. The ending
    // must stay ".sock", since posting searches for it.
    socketFile = folder.getChildFile (juce::String ((int) ::getpid()) + "-" + juce::Uuid().toString() + ".sock");
    sockaddr_un address;
    if (! addressFor (socketFile, address))
        return false;

    const int fd = ::socket (AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0)
    {
        ::close (fd);
        return false;
    }
    // Set before the thread starts, because run() reads it without the lock.
    socketDescriptor = fd;
    startThread();
    return true;
}

bool NotificationsManager::postNotificationWithName (const juce::String& name, const juce::String& userData)
{
    if (folder == juce::File() || name.isEmpty())
        return false;

    // Name "A" with text "hi" becomes A, 0, UserData, 0, hi, 0: 2 + 9 + 3 = 14 bytes.
    juce::MemoryOutputStream datagram;
    for (const auto& piece : { name, juce::String ("UserData"), userData })
    {
        datagram.write (piece.toRawUTF8(), piece.getNumBytesAsUTF8());
        datagram.writeByte (0);
    }
    if (datagram.getDataSize() > (size_t) maxDatagramBytes)
        return false;

    const int fd = ::socket (AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;

    // JUCE lists a socket as a folder.
    bool reached = false;
    for (const auto& observer : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*.sock"))
    {
        sockaddr_un address;
        if (! addressFor (observer, address))
            continue;
        // MSG_DONTWAIT keeps an observer with a full queue from blocking the poster; it just
        // misses this one. Success means the datagram was queued, not that the observer watches
        // this name.
        if (::sendto (fd, datagram.getData(), datagram.getDataSize(), MSG_DONTWAIT | MSG_NOSIGNAL,
                      reinterpret_cast<const sockaddr*> (&address), sizeof (address)) >= 0)
            reached = true;
        else if (errno == ECONNREFUSED)
            ::unlink (observer.getFullPathName().toRawUTF8()); // its process is gone
    }
    ::close (fd);
    return reached;
}

void NotificationsManager::run()
{
    // The extra byte exposes oversized datagrams: recv cuts them to the buffer, so a result of
    // maxDatagramBytes + 1 means too long, and it is dropped instead of delivered truncated.
    juce::HeapBlock<char> buffer ((size_t) maxDatagramBytes + 1);
    while (! threadShouldExit())
    {
        pollfd waiting { socketDescriptor, POLLIN, 0 };
        if (::poll (&waiting, 1, 100) <= 0)
            continue;
        const auto got = ::recv (socketDescriptor, buffer.get(), (size_t) maxDatagramBytes + 1, MSG_DONTWAIT);
        if (got > 0 && got <= maxDatagramBytes)
            deliver (buffer.get(), (int) got);
    }
}

void NotificationsManager::deliver (const char* bytes, int numBytes)
{
    // Zero-ended pieces: the name, then key and value pairs; a trailing piece without its zero
    // is dropped.
    juce::StringArray pieces;
    int start = 0;
    for (int i = 0; i < numBytes; ++i)
        if (bytes[i] == 0)
        {
            // One malformed piece discards the whole datagram.
            if (! platform::isShortestUtf8 (bytes + start, (size_t) (i - start)))
                return;
            pieces.add (juce::String::fromUTF8 (bytes + start, i - start));
            start = i + 1;
        }
    if (pieces.isEmpty() || pieces[0].isEmpty())
        return;

    const auto name = pieces[0];
    juce::StringPairArray userInfo;
    // Index 0 is the name, so pairs start at 1; a last key without a value is ignored. A repeated
    // key keeps its later value.
    for (int i = 1; i + 1 < pieces.size(); i += 2)
        userInfo.set (pieces[i], pieces[i + 1]);

    // The manager may be destroyed before the message thread gets to this call; the weak reference
    // is then null and nothing happens.
    juce::WeakReference<NotificationsManager> self (this);
    juce::MessageManager::callAsync ([self, name, userInfo] {
        if (auto* manager = self.get())
            manager->notificationCallbackReceivedWithName (name, userInfo);
    });
}

void NotificationsManager::notificationCallbackReceivedWithName (const juce::String& name, const juce::StringPairArray& userInfo)
{
    // Copied under the lock and called outside it, so the callback may replace itself or register
    // names while it runs, and a slow one holds up no other thread.
    Callback target;
    {
        const juce::ScopedLock sl (lock);
        if (! observedNames.contains (name))
            return;
        target = currentCallback;
    }
    if (target)
        target (userInfo.getValue ("UserData", {}));
}

NotificationsManager::Callback NotificationsManager::callback() const
{
    const juce::ScopedLock sl (lock);
    return currentCallback;
}

void NotificationsManager::setCallback (Callback callbackToUse)
{
    const juce::ScopedLock sl (lock);
    currentCallback = std::move (callbackToUse);
}
