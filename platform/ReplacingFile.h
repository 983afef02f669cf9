#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** A new file that replaces its target whole or not at all. The content is written into an
    unnamed file in the target's folder (O_TMPFILE), so a save that is killed leaves nothing
    behind; it gets a hidden name only for the last steps that need a path, and is then
    renamed over the target. Where the file system refuses unnamed files it is a named hidden
    file from the start, whose name carries the writing process's id so that a later save into
    the folder removes it once that process is gone.
*/
class ReplacingFile
{
public:
    /** Opens the new file beside the target; isOpen() says whether that worked. */
    explicit ReplacingFile (const juce::File& target);

    /** Removes the new file unless commit() put it in place. */
    ~ReplacingFile();

    bool isOpen() const noexcept { return descriptor >= 0; }

    /** The descriptor the content is written to; the file owns it. */
    int getDescriptor() const noexcept { return descriptor; }

    /** The system's error number of the last step that failed (0 when none did). */
    int getErrorNumber() const noexcept { return errorNumber; }

    /** Gives the written content a hidden name beside the target, for tools that work on
        paths; false (with the error number set) when it cannot. */
    bool giveName();
    const juce::File& getNamedFile() const noexcept { return named; }

    /** Flushes the content to disk (before naming it, when it has no name yet) and renames it
        over the target. */
    bool commit();

    /** Removes the hidden files that saves of processes no longer running left in the folder. */
    static void removeStaleTemporaries (const juce::File& folder);

private:
    juce::File target, named;
    int descriptor = -1;
    int errorNumber = 0;
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReplacingFile)
};

/** Makes a rename in the folder survive a power cut. */
void syncFolder (const juce::File& folder);

/** Writes all the bytes to the descriptor, going on after short writes and interruptions;
    false with errno set when the system refused. */
bool writeAllBytes (int descriptor, const void* data, size_t numBytes) noexcept;
} // namespace platform
