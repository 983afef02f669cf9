#pragma once

#include <juce_core/juce_core.h>

#include <utility>

/** The outcome of an operation on a file: success, or failure with the sentence an alert shows
    (never empty, so whoever reports it has something to say). Tested like a bool:
    `if (! photoLoader::load (file, photo))`; discarding it is a compiler warning.
*/
class [[nodiscard]] FileResult
{
public:
    static FileResult ok() { return FileResult ({}); }

    /** A failure; an empty message is replaced by a general one. */
    static FileResult fail (juce::String message)
    {
        return FileResult (message.isNotEmpty() ? std::move (message) : juce::String ("The file could not be used."));
    }

    /** Success, or the failure of a juce::Result (its message kept). */
    static FileResult from (const juce::Result& result)
    {
        return result.wasOk() ? ok() : fail (result.getErrorMessage());
    }

    bool wasOk() const noexcept { return message.isEmpty(); }
    bool failed() const noexcept { return message.isNotEmpty(); }
    explicit operator bool() const noexcept { return wasOk(); }

    /** Empty on success. */
    const juce::String& getMessage() const noexcept { return message; }

private:
    explicit FileResult (juce::String text) : message (std::move (text)) {}

    juce::String message;
};
