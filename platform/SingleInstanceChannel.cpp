/*
 * Decides whether this process becomes the one listening instance or passes its text to the one
 * already running. start() tries the lock first; the loser sends its text through sendBytes(), and
 * the holder's Listener thread reads it to the end, calls the receiver and answers with one byte.
 * Ownership rests on the lock alone, so the socket file is replaced or removed only while the lock
 * is held. Sockets are served with polls against a deadline, so a silent peer cannot block either
 * side for good.
 */
#include "platform/SingleInstanceChannel.h"

#include "platform/ShortestUtf8.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform
{
namespace
{
constexpr char acknowledgement = 'K';

// The path must fit with its closing zero: where sun_path has 108 bytes, as on Linux, a path of
// 107 bytes passes and one of 108 is refused rather than cut short.
bool fillAddress (const juce::File& socketFile, sockaddr_un& address)
{
    const auto path = socketFile.getFullPathName().toStdString();
    std::memset (&address, 0, sizeof (address));
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof (address.sun_path))
        return false;
    std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

/** Waits until the descriptor is ready for the events or the deadline passes. */
bool waitFor (int descriptor, short events, juce::uint32 deadline)
{
    for (;;)
    {
        // The remaining time is worked out afresh on each turn, so a signal does not lengthen the
        // wait: interrupted after 1000 of 3000 ms, it polls for 2000 more.
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= deadline)
            return false;
        pollfd entry { descriptor, events, 0 };
        const int result = ::poll (&entry, 1, (int) (deadline - now));
        // A hang-up or error counts as ready too; the send or recv that follows then reports what
        // happened.
        if (result > 0)
            return (entry.revents & (events | POLLHUP | POLLERR)) != 0;
        if (result < 0 && errno != EINTR)
            return false;
    }
}

bool writeAll (int descriptor, const char* data, size_t size, juce::uint32 deadline)
{
    while (size > 0)
    {
        if (! waitFor (descriptor, POLLOUT, deadline))
            return false;
        // The socket may take only part of the data, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the process.
        const auto written = ::send (descriptor, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written < 0)
        {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return false;
        }
        data += written;
        size -= (size_t) written;
    }
    return true;
}

/** Reads until the peer closes its side; false when it sends more than the limit, fails or
    runs past the deadline. */
bool readAll (int descriptor, juce::MemoryBlock& bytes, juce::uint32 deadline)
{
    char buffer[4096];
    for (;;)
    {
        if (! waitFor (descriptor, POLLIN, deadline))
            return false;
        const auto received = ::recv (descriptor, buffer, sizeof (buffer), MSG_DONTWAIT);
        if (received == 0)
            return true;
        if (received < 0)
        {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return false;
        }
        // Checked before appending, so the block never grows past the limit: 262144 bytes in all
        // are accepted, one more fails the whole read.
        if (bytes.getSize() + (size_t) received > (size_t) SingleInstanceChannel::maxMessageBytes)
            return false;
        bytes.append (buffer, (size_t) received);
    }
}

// lstat looks at the path itself, so a link to a folder fails the folder test. Any group or other
// permission bit refuses it: mode 0700 passes, 0750 does not.
bool isOwnerOnlyFolder (const juce::File& folder)
{
    struct stat info {};
    if (::lstat (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return false;
    return S_ISDIR (info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}
} // namespace

//==============================================================================
struct SingleInstanceChannel::Listener : private juce::Thread
{
    Listener (int socketDescriptor, Receiver receiverToUse)
        : juce::Thread ("Single instance"), descriptor (socketDescriptor), receiver (std::move (receiverToUse))
    {
        // The thread uses the descriptor and the receiver at once, so it starts only after both
        // are set. The descriptor belongs to this object from here on.
        startThread();
    }

    ~Listener() override
    {
        signalThreadShouldExit();
        // The descriptor is closed only after the thread was told to stop and waited for, since
        // run() still polls it. Five seconds cover the 100 ms poll and the 2 s a client may take;
        // time spent in the receiver comes on top.
        stopThread (5000);
        ::close (descriptor);
    }

    void run() override
    {
        while (! threadShouldExit())
        {
            pollfd entry { descriptor, POLLIN, 0 };
            // The short timeout lets the loop notice an exit request within about 100 ms when
            // nobody connects.
            if (::poll (&entry, 1, 100) <= 0)
                continue;

            const int client = ::accept4 (descriptor, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            serve (client);
            ::close (client);
        }
    }

    void serve (int client)
    {
        // Only processes of the same user may hand over a command line.
        ucred peer {};
        socklen_t length = sizeof (peer);
        if (::getsockopt (client, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid())
            return;

        juce::MemoryBlock bytes;
        // One deadline covers both reading and answering. Clients are served one after another, so
        // a slow one holds up the next for this long.
        const auto deadline = juce::Time::getMillisecondCounter() + 2000;
        if (! readAll (client, bytes, deadline))
            return;

        // The text ends at a zero byte, as it always has; what comes before must be UTF-8 in
        // its shortest form (the framework's own check lets overlong forms through).
        const auto* text = static_cast<const char*> (bytes.getData());
        const auto textLength = text != nullptr ? ::strnlen (text, bytes.getSize()) : 0;
        if (textLength > 0 && ! isShortestUtf8 (text, textLength))
            return;

        // The receiver runs before the acknowledgement, so the sender learns of success only once
        // the text was handled; a receiver that takes long can outlast the sender's timeout. An
        // empty message still reaches it, as an empty string.
        receiver (textLength > 0 ? juce::String::fromUTF8 (text, (int) textLength) : juce::String());
        writeAll (client, &acknowledgement, 1, deadline);
    }

    int descriptor;
    Receiver receiver;
};

//==============================================================================
SingleInstanceChannel::SingleInstanceChannel (const juce::String& nameToUse, juce::File runtimeFolder)
    : name (nameToUse), folder (runtimeFolder == juce::File() ? defaultRuntimeFolder (nameToUse) : runtimeFolder)
{
}

SingleInstanceChannel::~SingleInstanceChannel()
{
    stop();
}

juce::File SingleInstanceChannel::getSocketFile() const
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (name + ".socket");
}

juce::File SingleInstanceChannel::getLockFile() const
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (name + ".lock");
}

juce::File SingleInstanceChannel::defaultRuntimeFolder (const juce::String& name)
{
    if (const char* value = std::getenv ("XDG_RUNTIME_DIR"))
    {
        const juce::String path = juce::String::fromUTF8 (value);
        if (juce::File::isAbsolutePath (path) && isOwnerOnlyFolder (juce::File (path)))
            return juce::File (path);
    }

    // The user id keeps users apart in the shared temporary folder. mkdir fails when an earlier
    // run made the folder, which does no harm: the check below decides whether it is used.
    auto fallback = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile (name + "-" + juce::String ((int) ::getuid()));
    ::mkdir (fallback.getFullPathName().toRawUTF8(), 0700);

    // A folder someone else made (or a link planted there) is not ours to listen in.
    return isOwnerOnlyFolder (fallback) ? fallback : juce::File();
}

bool SingleInstanceChannel::isPrivateFolder (const juce::File& folder)
{
    return isOwnerOnlyFolder (folder);
}

SingleInstanceChannel::Role SingleInstanceChannel::start (const juce::String& commandLine, Receiver receiver,
                                                          int handOverTimeoutMs)
{
    // A lock this object still holds would make the new attempt fail, even within one process, so
    // it is given up first.
    stop();
    if (folder == juce::File())
        return Role::standalone;

    auto takeLock = [this]
    {
        // O_CLOEXEC matters for the lock: a started program that inherited the descriptor would
        // keep the lock after this process ended.
        const int descriptor = ::open (getLockFile().getFullPathName().toRawUTF8(),
                                       O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0)
            return false;
        if (::flock (descriptor, LOCK_EX | LOCK_NB) != 0)
        {
            ::close (descriptor);
            return false;
        }
        // The lock lasts as long as this descriptor stays open; stop() closes it.
        lockDescriptor = descriptor;
        return true;
    };

    if (! takeLock())
    {
        if (sendText (getSocketFile(), commandLine, handOverTimeoutMs))
            return Role::handedOver;

        // The holder may have ended since: then this launch becomes the listening instance.
        if (! takeLock())
            return Role::standalone;
    }

    // Holding the lock, any socket file left is a crashed instance's: replace it.
    sockaddr_un address;
    // From here on a failure still returns primary, because the lock is held, but no listener
    // runs: later launches get no answer and go on standalone.
    if (! fillAddress (getSocketFile(), address))
        return Role::primary;
    ::unlink (address.sun_path);

    const int descriptor = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return Role::primary;

    if (::bind (descriptor, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0
        || ::chmod (address.sun_path, 0600) != 0 || ::listen (descriptor, 8) != 0)
    {
        ::close (descriptor);
        return Role::primary;
    }

    listener = std::make_unique<Listener> (descriptor, std::move (receiver));
    return Role::primary;
}

void SingleInstanceChannel::stop()
{
    if (listener != nullptr)
    {
        // The order matters: the thread ends, the socket file goes, and the lock is released last.
        // Released earlier, a new instance could bind its own socket and have it deleted here.
        listener.reset();
        // juce::File takes a socket for a folder (it tests the folder bit of the mode alone)
        // and would try rmdir: unlink it directly.
        ::unlink (getSocketFile().getFullPathName().toRawUTF8());
    }

    if (lockDescriptor >= 0)
    {
        ::close (lockDescriptor);
        lockDescriptor = -1;
    }
}

bool SingleInstanceChannel::sendText (const juce::File& socketFile, const juce::String& text, int timeoutMs)
{
    const auto bytes = text.toStdString();
    return sendBytes (socketFile, bytes.data(), bytes.size(), timeoutMs);
}

bool SingleInstanceChannel::sendBytes (const juce::File& socketFile, const void* data, size_t size, int timeoutMs)
{
    sockaddr_un address;
    if (! fillAddress (socketFile, address) || size > (size_t) maxMessageBytes || (data == nullptr && size > 0))
        return false;

    const int descriptor = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0)
        return false;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    bool delivered = false;

    if (::connect (descriptor, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0
        || errno == EINPROGRESS)
    {
        // Shutting down the writing side marks the end of the text; without it the listener would
        // read on until its deadline. Empty text sends nothing and is marked by the shutdown
        // alone.
        if (writeAll (descriptor, static_cast<const char*> (data), size, deadline) && ::shutdown (descriptor, SHUT_WR) == 0
            && waitFor (descriptor, POLLIN, deadline))
        {
            char reply = 0;
            // A listener that refuses the text closes without a reply, so recv gives 0 and the
            // text counts as not delivered.
            delivered = ::recv (descriptor, &reply, 1, MSG_DONTWAIT) == 1 && reply == acknowledgement;
        }
    }

    ::close (descriptor);
    return delivered;
}
} // namespace platform
