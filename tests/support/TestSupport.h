#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace testsupport
{
/** The bytes of a memory block, for comparing against expected byte tables. */
std::vector<uint8_t> bytesOf (const juce::MemoryBlock& block);

/** The bytes of a file; empty when it cannot be read. */
std::vector<uint8_t> bytesOf (const juce::File& file);

/** Readies an X display without a window manager (Xvfb) for real windows: called by the test
    main before the framework opens its own connection.
*/
void prepareTestDisplay();

/** A folder under the system's temporary folder, deleted with everything in it. */
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};

/** A small file system of its own (a tmpfs mounted in a temporary folder; the tests run as
    root), so that a test can fill it. isMounted() is false where mounting is not permitted. */
class SmallDisk
{
public:
    explicit SmallDisk (int kilobytes);
    ~SmallDisk();
    bool isMounted() const { return mounted; }
    const juce::File& get() const { return folder.get(); }

    /** Fills the disk with a file of its own until at most `leave` bytes are free. */
    void fill (int64_t leave = 0);

    /** The bytes still free. */
    int64_t freeBytes() const;

private:
    TemporaryFolder folder;
    bool mounted = false;
};
} // namespace testsupport
