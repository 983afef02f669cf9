#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

class SxPropertySet;

/** The intrusive reference count shared by both image containers. Whoever creates an image
    holds its first reference; property sets take and drop theirs with retain and release.
*/
class SxSmartPtr
{
public:
    SxSmartPtr() noexcept = default;
    SxSmartPtr (const SxSmartPtr&) noexcept {}
    SxSmartPtr& operator= (const SxSmartPtr&) noexcept { return *this; }
    virtual ~SxSmartPtr() = default;

    virtual void retain() noexcept;

    /** Drops one reference; the object deletes itself when this was the last. */
    virtual void release() noexcept;

    /** Writes the image into a set under a key prefix: raw (size and bytes) or compressed. */
    virtual void writeToPropertySet (SxPropertySet& set, const juce::String& keyPrefix, bool raw) const = 0;

    int32_t getReferenceCount() const noexcept { return referenceCount.load(); }

private:
    // Sets are copied between the message thread and render workers, so the count is atomic.
    std::atomic<int32_t> referenceCount { 1 };
};
