/*
 * Exercises the image cache: lookup by key, decoding from memory, and the purge that drops images
 * nobody else holds once a time-out has passed. Purges are called directly and most timing tests
 * supply their own clock, so no test waits for real time. Comparing two images checks that they
 * share the same pixels, not that they look alike, so a match proves the cached object itself came
 * back. The last test looks up the embedded icon.
 */
#include "foundation/EmbeddedResources.h"
#include "foundation/ImageCache.h"
#include "foundation/ImageFormats.h"
#include "foundation/PNGFileFormat.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
juce::Image smallImage()
{
    return juce::Image (juce::Image::ARGB, 2, 2, true, juce::SoftwareImageType());
}

struct ManualClock
{
    uint32_t now = 1000000;
    ImageCache::Clock get()
    {
        // The function refers to this object, so later changes to now reach the cache. The clock
        // must therefore outlive the cache and stay where it is, which is why tests declare it
        // first.
        return [this] { return now; };
    }
};
} // namespace

TEST (ImageCache, KeyedImagesAreFoundNewestFirstAndRemovedTogether)
{
    ImageCache cache;
    auto first = smallImage();
    auto second = smallImage();
    cache.add (first, "grain");
    cache.add (second, "grain");
    cache.add (smallImage(), "Grain");

    // Both images are stored under one key: the newer one is found, yet remove below takes out
    // both. Keys are case-sensitive, so "Grain" is untouched.
    EXPECT_EQ (cache.find ("grain"), second);
    EXPECT_FALSE (cache.find ("").isValid());
    EXPECT_FALSE (cache.find ("other").isValid());

    cache.remove ("grain");
    EXPECT_FALSE (cache.find ("grain").isValid());
    EXPECT_TRUE (cache.find ("Grain").isValid());
    EXPECT_EQ (cache.getNumItems(), 1);
    EXPECT_EQ (first.getWidth(), 2) << "holders keep a removed image";
}

TEST (ImageCache, NullImagesAreNotKeptAndStartNoTimer)
{
    ImageCache cache;
    cache.add (juce::Image(), "nothing");
    EXPECT_EQ (cache.getNumItems(), 0);
    EXPECT_FALSE (cache.isPurgeTimerRunning());

    cache.add (smallImage(), "something");
    EXPECT_TRUE (cache.isPurgeTimerRunning());
}

TEST (ImageCache, AnItemAddedWhileAPurgeEmptiesTheCacheKeepsTheTimerRunning)
{
    // The clock is read while the new item goes in: a purge run there stands for one on the
    // message thread that finds the cache empty just before the item lands.
    ImageCache* cachePointer = nullptr;
    bool purgeOnNextRead = false;
    // The flag is cleared before the purge starts, so a clock read inside the purge cannot begin
    // another. It is still false during construction, when cachePointer is not yet set.
    ImageCache cache ([&] {
        if (std::exchange (purgeOnNextRead, false))
            cachePointer->purge();
        return (uint32_t) 1000000;
    });
    cachePointer = &cache;
    cache.add (smallImage(), "first");
    cache.remove ("first");
    // Removing the last item leaves the timer running. That is the state in which the next purge
    // finds nothing and would stop it.
    ASSERT_TRUE (cache.isPurgeTimerRunning());

    purgeOnNextRead = true;
    cache.add (smallImage(), "second");
    EXPECT_EQ (cache.getNumItems(), 1);
    EXPECT_TRUE (cache.isPurgeTimerRunning()) << "the new item would never be purged";
}

TEST (ImageCache, PurgeDropsImagesNobodyHoldsAfterTheTimeout)
{
    ManualClock clock;
    ImageCache cache (clock.get());
    cache.add (smallImage(), "unheld");
    auto held = smallImage();
    cache.add (held, "held");

    clock.now += 5000;
    cache.purge();
    EXPECT_TRUE (cache.find ("unheld").isValid()) << "exactly the time-out is not yet more";

    // The look-up above did not renew the item: one millisecond later, 5001 after it was added, it
    // is dropped.
    clock.now += 1;
    cache.purge();
    EXPECT_FALSE (cache.find ("unheld").isValid());
    EXPECT_TRUE (cache.find ("held").isValid());

    // The held image counts as used at the last tick that saw it held.
    held = {};
    // The purge at 5001 saw the image held and stamped it then, so the time-out runs from there:
    // kept at 10001, dropped at 10002. With the cache empty the timer stops as well.
    clock.now += 5000;
    cache.purge();
    EXPECT_TRUE (cache.find ("held").isValid());
    clock.now += 1;
    cache.purge();
    EXPECT_EQ (cache.getNumItems(), 0);
    EXPECT_FALSE (cache.isPurgeTimerRunning());
}

TEST (ImageCache, PurgeDropsItemsWhenTheCounterGoesBackAndSurvivesWrapAround)
{
    ManualClock clock;
    clock.now = 0xffffff00u;
    ImageCache cache (clock.get());
    cache.add (smallImage(), "wrapped");
    // 0xffffff00 + 0x200 wraps to 0x100. The unsigned difference is still 512, well under the
    // time-out, whereas comparing the two readings directly would put the purge before the add.
    clock.now += 0x200; // wraps past zero: 512 ms later
    cache.purge();
    EXPECT_TRUE (cache.find ("wrapped").isValid());

    // The clock now stands 1001 ms before the moment the item was added. As an unsigned difference
    // that is 4294966295, far beyond the time-out.
    clock.now -= 0x200 + 1001;
    cache.purge();
    EXPECT_FALSE (cache.find ("wrapped").isValid());
}

TEST (ImageCache, MemoryImagesAreDecodedOnceAndUndecodableOnesNotKept)
{
    juce::MemoryOutputStream png;
    ASSERT_TRUE (PNGFileFormat().writeImageToStream (smallImage(), png));
    ImageCache cache;

    const auto first = cache.findOrDecode (png.getData(), (int) png.getDataSize());
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (cache.findOrDecode (png.getData(), (int) png.getDataSize()), first);
    EXPECT_EQ (cache.getNumItems(), 1);

    const char garbage[] = "not an image at all";
    EXPECT_FALSE (cache.findOrDecode (garbage, (int) sizeof (garbage)).isValid());
    EXPECT_FALSE (cache.findOrDecode (nullptr, 100).isValid());
    // Four bytes are only half of the PNG signature. Like the garbage and the null pointer, they
    // must leave the item count at 1.
    juce::MemoryBlock firstBytes (png.getData(), 4);
    EXPECT_FALSE (cache.findOrDecode (firstBytes.getData(), 4).isValid());
    EXPECT_EQ (cache.getNumItems(), 1);
}

TEST (ImageCache, ProcessCacheServesTheStaticOperations)
{
    auto image = smallImage();
    ImageCache::addImageToCache (image, "process-wide");
    EXPECT_EQ (ImageCache::getFromKey ("process-wide"), image);
    // This cache is shared by the whole process, so the test takes its entry out again.
    ImageCache::removeFromKey ("process-wide");
    EXPECT_FALSE (ImageCache::getFromKey ("process-wide").isValid());
}

TEST (EmbeddedResources, IconIsFoundByItsMangledNameOnly)
{
    int size = -1;
    const char* icon = getEmbeddedResource ("icon_png", size);
    ASSERT_NE (icon, nullptr);
    const auto image = imageFormats::loadFrom (icon, (size_t) size);
    EXPECT_EQ (image.getWidth(), 512);
    EXPECT_EQ (image.getHeight(), 512);

    for (const char* name : { "icon.png", "", static_cast<const char*> (nullptr) })
    {
        // Starting from -1 shows that a failed look-up sets the size to 0 itself. A null name
        // counts as not found.
        size = -1;
        EXPECT_EQ (getEmbeddedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}
