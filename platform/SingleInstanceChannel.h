#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace platform
{
/** Keeps one running instance per user and hands a later launch's command line to it.

    The first instance takes a lock file and listens on a local socket, both in the user's
    runtime folder ($XDG_RUNTIME_DIR, or an owner-only folder under the temporary folder), the
    socket readable and writable by its owner only. A later launch finds the lock taken, sends
    its command line over the socket and waits for the first instance's acknowledgement. When
    no acknowledgement comes (the first instance hangs or died), the later launch runs on its
    own. A lock held by a process that has ended is released by the kernel, and a socket file
    left behind by a crash is replaced, so neither stops the next start.
*/
class SingleInstanceChannel
{
public:
    /** Called on the listening thread with each text a later launch handed over. */
    using Receiver = std::function<void (const juce::String&)>;

    /** What start() found. */
    enum class Role
    {
        primary,      // this process holds the lock and listens
        handedOver,   // the running instance took the command line: this process should end
        standalone    // the hand-over failed: run without being the listening instance
    };

    /** name: a file-name-safe name of the application (the lock and socket are named after it).
        runtimeFolder: empty for the user's runtime folder (tests pass their own). */
    explicit SingleInstanceChannel (const juce::String& name, juce::File runtimeFolder = {});
    ~SingleInstanceChannel();

    /** Takes the lock and starts listening, or hands the command line to the running instance,
        waiting at most handOverTimeoutMs for its acknowledgement. */
    Role start (const juce::String& commandLine, Receiver receiver, int handOverTimeoutMs = 3000);

    /** Stops listening and releases the lock (the destructor does this too). */
    void stop();

    juce::File getSocketFile() const;
    juce::File getLockFile() const;

    /** The largest command line that is passed on; longer texts are refused whole. */
    static constexpr int maxMessageBytes = 256 * 1024;

    /** Sends one text to the instance listening on the socket file and waits for its
        acknowledgement; false on any failure or when none arrives in time. */
    static bool sendText (const juce::File& socketFile, const juce::String& text, int timeoutMs);

    /** The same for bytes as they stand (the running instance takes only UTF-8 text). */
    static bool sendBytes (const juce::File& socketFile, const void* data, size_t size, int timeoutMs);

    /** The user's runtime folder: $XDG_RUNTIME_DIR when it is an absolute path to a folder,
        otherwise <temp>/<name>-<uid>, created owner-only. */
    static juce::File defaultRuntimeFolder (const juce::String& name);

    /** Whether the path is a real folder (no link) that only this user can enter. */
    static bool isPrivateFolder (const juce::File& folder);

private:
    struct Listener;

    juce::String name;
    juce::File folder;
    int lockDescriptor = -1;
    std::unique_ptr<Listener> listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingleInstanceChannel)
};
} // namespace platform
