/*
 * Exercises the hand-over between program launches, mostly with real child processes running the
 * probe program, since a lock and a socket behave differently within one process. A test starts a
 * serving Probe, waits for "primary" in its report, and only then starts a sending one, whose
 * report tells whether the text was handed over. The last two tests use a channel inside the test
 * process to send it texts and bytes that a normal launch would not.
 */
#include "platform/SingleInstanceChannel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>

namespace
{
using Role = platform::SingleInstanceChannel::Role;

/** A probe process; its report file is read as it grows. The report lives in the test's own
    folder: test programs run side by side, and a shared folder would give two of them one file. */
struct Probe
{
    Probe (const juce::File& folder, const juce::String& mode, const juce::String& text = {})
        : report (folder.getNonexistentChildFile ("probe-report", ".txt"))
    {
        // Creating the report claims its name; otherwise a second Probe in the same folder could
        // pick the same file.
        report.create();
        // The order matches what the probe reads from its command line: folder, report, mode and
        // then the optional text.
        juce::StringArray arguments { SINGLE_INSTANCE_PROBE, folder.getFullPathName(), report.getFullPathName(), mode };
        if (text.isNotEmpty())
            arguments.add (text);
        started = process.start (arguments);
    }

    /** Reads output until it contains the text or the time runs out. */
    bool waitForOutput (const juce::String& expected, int timeoutMs = 10000)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        // The condition also stores what was read, so after the wait the output member holds the
        // last full report and tests can compare it exactly.
        while (! (output = report.loadFileAsString()).contains (expected)
               && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (10);
        return output.contains (expected);
    }

    // The process is stopped before its report is deleted, as a live one could append to the file
    // and bring it back.
    ~Probe()
    {
        if (process.isRunning())
            process.kill();
        report.deleteFile();
    }

    juce::File report;
    juce::ChildProcess process;
    juce::String output;
    bool started = false;
};

// Gives each test a new runtime folder. The Probe locals of a test body are destroyed before
// TearDown runs, so no process is using the folder when it is deleted.
struct SingleInstanceChannelTest : ::testing::Test
{
    void SetUp() override
    {
        folder = juce::File::createTempFile ("runtime");
        ASSERT_TRUE (folder.createDirectory());
        ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};
} // namespace

TEST_F (SingleInstanceChannelTest, SecondProcessHandsItsCommandLineToTheRunningOne)
{
    Probe first (folder, "serve");
    ASSERT_TRUE (first.started);
    // Without this wait the second process might start first and become the primary itself.
    ASSERT_TRUE (first.waitForOutput ("primary\n"));

    const juce::String path ("\"/tmp/a photo with spaces.jpg\"");
    Probe second (folder, "send", path);
    // Waits for any complete line rather than the expected one, so a wrong role shows at once in
    // the comparison below instead of after the time-out.
    ASSERT_TRUE (second.waitForOutput ("\n"));
    EXPECT_EQ (second.output, "handedOver\n");
    EXPECT_TRUE (first.waitForOutput ("GOT:" + path + "\n"));

    // Only the owner may reach the socket.
    struct stat info {};
    ASSERT_EQ (::stat (folder.getChildFile ("probe.socket").getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits, leaving the permissions alone.
    EXPECT_EQ (info.st_mode & 0777, 0600u);

    Probe closer (folder, "send", "quit");
    EXPECT_TRUE (closer.waitForOutput ("handedOver"));
    // The socket is checked only after the process has ended, because it is removed on the way
    // out.
    EXPECT_TRUE (first.process.waitForProcessToFinish (10000));
    EXPECT_FALSE (folder.getChildFile ("probe.socket").exists());
}

TEST_F (SingleInstanceChannelTest, HandOverToAHangingInstanceFailsAndTheLaunchRunsOnItsOwn)
{
    Probe first (folder, "hang");
    ASSERT_TRUE (first.waitForOutput ("primary\n"));

    const auto before = juce::Time::getMillisecondCounter();
    Probe second (folder, "send", "/tmp/photo.jpg");
    ASSERT_TRUE (second.waitForOutput ("\n"));
    EXPECT_EQ (second.output, "standalone\n");
    // The hanging receiver blocks for up to 20000 ms, so finishing in under 8000 shows that the
    // launch gave up by itself.
    EXPECT_LT (juce::Time::getMillisecondCounter() - before, 8000u);
    first.process.kill();
}

TEST_F (SingleInstanceChannelTest, LeftoversOfACrashedInstanceDoNotStopTheNextStart)
{
    Probe crashed (folder, "serve");
    ASSERT_TRUE (crashed.waitForOutput ("primary\n"));
    crashed.process.kill();
    // The next start must not meet a process that is still dying and may yet hold its files.
    crashed.process.waitForProcessToFinish (5000);
    ASSERT_TRUE (folder.getChildFile ("probe.socket").exists());
    ASSERT_TRUE (folder.getChildFile ("probe.lock").exists());

    Probe next (folder, "serve");
    ASSERT_TRUE (next.waitForOutput ("primary\n"));
    Probe second (folder, "send", "after the crash");
    EXPECT_TRUE (second.waitForOutput ("handedOver\n"));
    EXPECT_TRUE (next.waitForOutput ("GOT:after the crash\n"));
    next.process.kill();
}

TEST_F (SingleInstanceChannelTest, OversizedTextIsRefusedWhole)
{
    platform::SingleInstanceChannel channel ("inprocess", folder);
    // The count is atomic because the receiver runs on another thread while this one is sending.
    std::atomic<int> received { 0 };
    ASSERT_EQ (channel.start ({}, [&] (const juce::String&) { ++received; }), Role::primary);

    // One byte above the limit, as each "x" is a single byte in UTF-8.
    EXPECT_FALSE (platform::SingleInstanceChannel::sendText (
        channel.getSocketFile(), juce::String::repeatedString ("x", platform::SingleInstanceChannel::maxMessageBytes + 1),
        2000));

    EXPECT_TRUE (platform::SingleInstanceChannel::sendText (channel.getSocketFile(), "ok", 2000));
    // Exactly one call: the short text arrived and no part of the long one did.
    EXPECT_EQ (received.load(), 1);
}

TEST_F (SingleInstanceChannelTest, OnlyShortestFormUtf8IsHandedOn)
{
    platform::SingleInstanceChannel channel ("inprocess", folder);
    juce::StringArray received;
    juce::CriticalSection lock;
    ASSERT_EQ (channel.start ({}, [&] (const juce::String& text) {
        const juce::ScopedLock hold (lock);
        received.add (text);
    }),
               Role::primary);

    // Overlong forms of "/" pass the framework's own check, and a string made of them reads
    // past its buffer; text ends at a zero byte.
    using platform::SingleInstanceChannel;
    // The length is given in bytes: two for the overlong slash and three for "tmp".
    EXPECT_FALSE (SingleInstanceChannel::sendBytes (channel.getSocketFile(), "\xc0\xaftmp", 5, 2000));
    EXPECT_FALSE (SingleInstanceChannel::sendBytes (channel.getSocketFile(), "\xe0\x80\xaftmp", 6, 2000));
    EXPECT_TRUE (SingleInstanceChannel::sendBytes (channel.getSocketFile(), "/tmp/\xc3\xa9t\xc3\xa9.jpg\0\xff", 15, 2000));

    const juce::ScopedLock hold (lock);
    // A single entry also shows that neither refused message reached the receiver.
    EXPECT_EQ (received, juce::StringArray { juce::String (juce::CharPointer_UTF8 ("/tmp/\xc3\xa9t\xc3\xa9.jpg")) });
}
