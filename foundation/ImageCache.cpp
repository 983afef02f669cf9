/*
 * Keeps decoded images in one list, found by the address of their bytes or by a text key, and
 * searched newest first. Lookups, additions and the timed purge share that list under a lock. The
 * timer runs only while there is something to purge: adding starts it, and a purge that leaves the
 * list empty stops it.
 */
#include "foundation/ImageCache.h"

#include "foundation/ImageFormats.h"

#include <algorithm>

namespace
{
class SharedImageCache final : public ImageCache, private juce::DeletedAtShutdown
{
public:
    // Clears the singleton pointer, so that it does not outlive the object.
    ~SharedImageCache() override { clearSingletonInstance(); }
    JUCE_DECLARE_SINGLETON (SharedImageCache, false)
};
} // namespace

JUCE_IMPLEMENT_SINGLETON (SharedImageCache)

ImageCache& ImageCache::getInstance()
{
    return *SharedImageCache::getInstance();
}

ImageCache::ImageCache (Clock c)
    : clock (c ? std::move (c) : Clock ([] { return juce::Time::getApproximateMillisecondCounter(); }))
{
}

ImageCache::~ImageCache()
{
    // Stopped first, so that no purge runs while the members are being destroyed.
    stopTimer();
}

juce::Image ImageCache::findOrDecode (const void* data, int dataSize)
{
    if (data == nullptr)
        return {};

    // The address itself is the identity, not the content: the bytes must stay in place unchanged,
    // or an old image is returned for new data.
    const auto hash = (juce::int64) (juce::pointer_sized_int) data;
    {
        const juce::ScopedLock sl (lock);
        for (auto item = items.rbegin(); item != items.rend(); ++item)
        {
            if (item->hash == hash && item->key.isEmpty())
            {
                item->lastUseTime = clock();
                return item->image;
            }
        }
    }

    // Decoded outside the lock so that other threads don't wait. Two threads may therefore decode
    // and keep the same bytes twice. A failed decode is not kept and is tried again next time.
    auto image = imageFormats::loadFrom (data, dataSize > 0 ? (size_t) dataSize : 0);
    append (image, hash, {});
    return image;
}

// Does not stamp the use time; a caller holding the result raises the reference count, which the
// purge notices.
juce::Image ImageCache::find (const juce::String& key) const
{
    if (key.isEmpty())
        return {};
    const juce::ScopedLock sl (lock);
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        if (item->key == key)
            return item->image;
    return {};
}

void ImageCache::add (const juce::Image& image, const juce::String& key)
{
    append (image, 0, key);
}

void ImageCache::append (const juce::Image& image, juce::int64 hash, const juce::String& key)
{
    if (! image.isValid())
        return;
    // Under the lock, so a purge that finds the cache empty cannot stop the timer between the
    // check and the new item.
    const juce::ScopedLock sl (lock);
    items.push_back ({ image, hash, clock(), key });
    if (! isTimerRunning())
        startTimer (purgePeriodMs);
}

void ImageCache::remove (const juce::String& key)
{
    // An empty key would match every image kept by address.
    if (key.isEmpty())
        return;
    const juce::ScopedLock sl (lock);
    items.erase (std::remove_if (items.begin(), items.end(), [&] (const Item& item) { return item.key == key; }),
                 items.end());
}

void ImageCache::purge()
{
    const auto now = clock();
    const juce::ScopedLock sl (lock);
    // Goes backwards, so erasing an item does not shift those still to be checked.
    for (auto i = items.size(); i-- > 0;)
    {
        auto& item = items[i];
        // A count of 1 means only the cache holds the image.
        if (item.image.getReferenceCount() > 1)
        {
            item.lastUseTime = now;
            continue;
        }
        // A signed difference keeps working when the 32-bit counter wraps.
        const auto sinceUse = (int32_t) (now - item.lastUseTime);
        // Last used 1000 ms before the wrap and checked at 5000, an item is 6000 ms old and goes.
        // Slightly negative ages are normal, as another thread can stamp an item after now was
        // read.
        if (sinceUse > purgeTimeoutMs || sinceUse < -1000)
            items.erase (items.begin() + (long) i);
    }
    if (items.empty())
        stopTimer();
}

int ImageCache::getNumItems() const
{
    const juce::ScopedLock sl (lock);
    return (int) items.size();
}
