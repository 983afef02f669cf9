#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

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

/** The one owner type of a picture: holds one reference of a reference-counted image. Copies
    share the picture (one more reference), moves hand the reference on, and the last holder
    deletes it. Pictures are made with makeImage and passed on as references, so no code outside
    this type creates or deletes one by hand.
*/
template <typename Image>
class SxImageRef
{
public:
    SxImageRef() noexcept = default;
    SxImageRef (std::nullptr_t) noexcept {}

    /** Takes over the one reference the creator of image holds. */
    explicit SxImageRef (Image* adopted) noexcept : image (adopted) {}

    /** A further reference to an image someone else already holds. */
    static SxImageRef sharing (Image* held) noexcept
    {
        if (held != nullptr)
            held->retain();
        return SxImageRef (held);
    }

    SxImageRef (const SxImageRef& other) noexcept : image (other.image)
    {
        if (image != nullptr)
            image->retain();
    }

    SxImageRef (SxImageRef&& other) noexcept : image (std::exchange (other.image, nullptr)) {}

    SxImageRef& operator= (SxImageRef other) noexcept
    {
        std::swap (image, other.image);
        return *this;
    }

    ~SxImageRef() { reset(); }

    /** Drops the held reference and takes over adopted's, as the constructor does. */
    void reset (Image* adopted = nullptr) noexcept
    {
        auto* old = std::exchange (image, adopted);
        if (old != nullptr)
            old->release();
    }

    Image* get() const noexcept { return image; }
    Image* operator->() const noexcept { return image; }
    Image& operator*() const noexcept { return *image; }
    explicit operator bool() const noexcept { return image != nullptr; }

    friend bool operator== (const SxImageRef& a, std::nullptr_t) noexcept { return a.image == nullptr; }
    friend bool operator!= (const SxImageRef& a, std::nullptr_t) noexcept { return a.image != nullptr; }

private:
    Image* image = nullptr;
};

/** A new picture, held by the reference returned. */
template <typename Image, typename... Args>
SxImageRef<Image> makeImage (Args&&... args)
{
    return SxImageRef<Image> (new Image (std::forward<Args> (args)...));
}
