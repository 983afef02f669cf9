#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** Writes a file so that a reader sees either the old content or the whole new content, never a
    part of it: the bytes go into a hidden temporary file in the target's folder, which is flushed
    to disk and then renamed over the target. A kill, a full disk or a failed write leaves the old
    file as it was and removes the temporary. A folder at the target is never removed or replaced.

    @code
    AtomicFileWriter writer (file);
    if (auto* out = writer.getStream())
        writeEverything (*out);
    const auto result = writer.commit();
    @endcode
*/
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter (const juce::File& target);

    /** Removes the temporary file when commit() did not succeed. */
    ~AtomicFileWriter();

    /** The stream for the new content; nullptr when no temporary file could be made (commit()
        then reports why).
    */
    juce::OutputStream* getStream() noexcept;

    /** Flushes the new content to disk and renames it over the target. Fails, leaving the target
        untouched, when anything written so far failed.
    */
    juce::Result commit();

    /** Writes through `writeContent` (false means it failed) and commits. */
    static juce::Result write (const juce::File& target,
                               const std::function<bool (juce::OutputStream&)>& writeContent);

    static juce::Result writeBytes (const juce::File& target, const void* data, size_t numBytes);

    /** UTF-8 without a byte-order mark. */
    static juce::Result writeText (const juce::File& target, const juce::String& text);

private:
    juce::File target, temporary;
    std::unique_ptr<juce::FileOutputStream> stream;
    juce::Result status { juce::Result::ok() };
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AtomicFileWriter)
};
