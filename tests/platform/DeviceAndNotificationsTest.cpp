/*
 * Exercises device naming and a notification channel against real files and real Unix datagram
 * sockets in a temporary folder. The device tests write a product-name file and read it back
 * through a fresh object, with the kernel's machine name as the fallback. The notification tests
 * give several managers the same channel folder: registering puts a socket there, posting sends to
 * the sockets found, and the callbacks run once the message loop is pumped. That is why a test
 * registers first, then posts or sends raw bytes, then pumps before it looks at what was received.
 */
#include "platform/NotificationsManager.h"
#include "platform/SingleInstanceChannel.h"
#include "platform/UIDeviceHardware.h"
#include "support/PumpUntil.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/utsname.h>

namespace
{
// Asks the kernel directly, so the expected fallback value is right on whatever machine runs the
// tests.
juce::String machine()
{
    struct utsname system {};
    ::uname (&system);
    return system.machine;
}

// Bypasses the posting side, so a test can deliver bytes that postNotificationWithName might not
// produce.
void sendRaw (const juce::File& socketFile, const juce::MemoryBlock& bytes)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strcpy (address.sun_path, socketFile.getFullPathName().toRawUTF8());
    const int fd = ::socket (AF_UNIX, SOCK_DGRAM, 0);
    ::sendto (fd, bytes.getData(), bytes.getSize(), 0, reinterpret_cast<const sockaddr*> (&address), sizeof (address));
    ::close (fd);
}
} // namespace

TEST (UIDeviceHardware, ModelNamesFromTheListOrTheIdentifierItself)
{
    // Several identifiers may share one name, as iPhone10,3 and iPhone10,6 do. Text outside the
    // list comes back unchanged, and so does an empty string.
    const struct { const char* id; const char* name; } cases[] = {
        { "x86_64", "Simulator" }, { "i386", "Simulator" }, { "iPhone1,1", "iPhone 2G" },
        { "iPhone10,3", "iPhone X" }, { "iPhone10,6", "iPhone X" }, { "iPhone11,8", "iPhone XR" },
        { "iPod1,1", "iPod Touch 1G" }, { "iPod5,1", "iPod Touch 5G" }, { "iPad1,1", "iPad 1" },
        { "iPad7,4", "iPad Pro 10.5" }, { "ThinkPad X1 Carbon", "ThinkPad X1 Carbon" }, { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (UIDeviceHardware::modelNameFor (c.id), c.name) << c.id;
}

TEST (UIDeviceHardware, FirmwareProductNameFirstThenTheMachine)
{
    testsupport::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("product_name");

    // Surrounding blanks and the final newline are stripped, while the blanks and brackets inside
    // the name stay.
    ASSERT_TRUE (file.replaceWithText ("  Standard PC (Q35)\n"));
    EXPECT_EQ (UIDeviceHardware (file).platform(), "Standard PC (Q35)");

    ASSERT_TRUE (file.replaceWithText ("x86_64\n"));
    EXPECT_EQ (UIDeviceHardware (file).platformString(), "Simulator");

    // The two bytes of the accented letter become a single question mark in platform(), whereas
    // platformString() keeps the letter.
    ASSERT_TRUE (file.replaceWithText (juce::String::fromUTF8 ("Caf\xc3\xa9 Box")));
    EXPECT_EQ (UIDeviceHardware (file).platform(), "Caf? Box");
    EXPECT_EQ (UIDeviceHardware (file).platformString(), juce::String::fromUTF8 ("Caf\xc3\xa9 Box"));

    // Missing, empty or not text: the kernel's machine name.
    const char invalid[] = { (char) 0xc3, 0 };
    // The three contents are no bytes, a newline that trims to nothing, and 0xc3, which opens a
    // two-byte UTF-8 sequence that never continues.
    for (const auto& content : { juce::MemoryBlock(), juce::MemoryBlock ("\n", 1), juce::MemoryBlock (invalid, 1) })
    {
        ASSERT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
        EXPECT_EQ (UIDeviceHardware (file).platform(), machine());
    }
    EXPECT_EQ (UIDeviceHardware (folder.get().getChildFile ("none")).platform(), machine());
}

TEST (NotificationsManager, PostReachesTheObserversOfThatName)
{
    // Declared before the managers, so it is destroyed after them, when they no longer use the
    // channel.
    testsupport::TemporaryFolder folder;
    const auto channel = folder.get().getChildFile ("notifications");
    NotificationsManager observer (channel), other (channel), poster (channel);

    juce::StringArray received, otherReceived;
    ASSERT_TRUE (observer.registerForNotificationName ("presetSaved", [&] (const juce::String& t) { received.add (t); }));
    ASSERT_TRUE (other.registerForNotificationName ("somethingElse", [&] (const juce::String& t) { otherReceived.add (t); }));
    EXPECT_TRUE (platform::SingleInstanceChannel::isPrivateFolder (channel));

    EXPECT_TRUE (poster.postNotificationWithName ("presetSaved", juce::String::fromUTF8 ("Dune \xe2\x80\x93 warm")));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return received.size() == 1; }));
    EXPECT_EQ (received[0], juce::String::fromUTF8 ("Dune \xe2\x80\x93 warm"));
    // An absent delivery cannot be waited for, so the loop runs another 100 ms to give a wrongly
    // routed one time to show up.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_TRUE (otherReceived.isEmpty());
}

TEST (NotificationsManager, HostileDatagramsAreDroppedAndMissingUserDataIsEmpty)
{
    testsupport::TemporaryFolder folder;
    const auto channel = folder.get().getChildFile ("notifications");
    NotificationsManager observer (channel);
    juce::StringArray received;
    ASSERT_TRUE (observer.registerForNotificationName ("n", [&] (const juce::String& t) { received.add ("[" + t + "]"); }));
    const auto sockets = channel.findChildFiles (juce::File::findFilesAndDirectories, false, "*.sock");
    ASSERT_EQ (sockets.size(), 1);

    // The block is zero-filled after the 'n', so a receiver that merely cut it to size would see a
    // valid name without user data and add a third entry, "[]".
    juce::MemoryBlock oversized ((size_t) NotificationsManager::maxDatagramBytes + 10, true);
    oversized[0] = 'n';
    // The explicit lengths matter: the payloads contain zeros, at which a length taken from a C
    // string would stop.
    const struct { const char* name; juce::MemoryBlock bytes; } dropped[] = {
        { "not UTF-8", juce::MemoryBlock ("n\0UserData\0\xff\0", 13) },
        { "a name nobody observes", juce::MemoryBlock ("m\0UserData\0x\0", 14) },
        { "no name", juce::MemoryBlock ("\0UserData\0x\0", 13) },
        { "no zero at all", juce::MemoryBlock ("n", 1) },
        { "larger than a datagram may be", oversized },
    };
    for (const auto& d : dropped)
        sendRaw (sockets[0], d.bytes);
    // These two valid datagrams go last. Unix datagrams arrive in the order sent, so once both are
    // in, the bad ones before them have been handled too.
    sendRaw (sockets[0], juce::MemoryBlock ("n\0Other\0x\0", 10));
    sendRaw (sockets[0], juce::MemoryBlock ("n\0UserData\0last\0", 17));

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return received.size() == 2; }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (received, juce::StringArray ({ "[]", "[last]" }));

    // Called directly, the callback runs at once, so the third entry is there without pumping.
    observer.notificationCallbackReceivedWithName ("n", {});
    EXPECT_EQ (received[2], "[]");
}

TEST (NotificationsManager, ObserversThatAreGoneAreForgotten)
{
    testsupport::TemporaryFolder folder;
    const auto channel = folder.get().getChildFile ("notifications");
    NotificationsManager poster (channel);
    {
        // The inner scope destroys the registered manager, which must take its socket file with
        // it.
        NotificationsManager gone (channel);
        ASSERT_TRUE (gone.registerForNotificationName ("n", [] (const juce::String&) {}));
    }
    EXPECT_TRUE (channel.findChildFiles (juce::File::findFilesAndDirectories, false, "*.sock").isEmpty());

    // A socket left behind by a process that died: posting reaches nobody and removes it.
    const auto stale = channel.getChildFile ("1-dead.sock");
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strcpy (address.sun_path, stale.getFullPathName().toRawUTF8());
    const int fd = ::socket (AF_UNIX, SOCK_DGRAM, 0);
    // Binding creates the socket file and closing the descriptor leaves it on disk, just as a
    // process that dies would.
    ASSERT_EQ (::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);
    ::close (fd);
    EXPECT_FALSE (poster.postNotificationWithName ("n", "x"));
    EXPECT_FALSE (stale.exists());
}
