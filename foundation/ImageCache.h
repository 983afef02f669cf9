#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <vector>

/** Decoded images shared by address of their bytes (embedded art) or by a text key (pictures
    of the resource archive and the image store). An image nobody else holds is dropped by
    the purge a few seconds after its last use. The framework's own cache takes no text keys
    and decodes without our formats, so the program uses this one for both.

    Every operation may be called from any thread; the purge runs on the message thread.
*/
class ImageCache : private juce::Timer
{
public:
    /** Milliseconds, like juce::Time::getApproximateMillisecondCounter; tests pass their own. */
    using Clock = std::function<uint32_t()>;

    explicit ImageCache (Clock clock = {});
    ~ImageCache() override;

    // The process-wide cache, made on first use and deleted at shutdown ---------------------
    static ImageCache& getInstance();

    /** The cached image decoded from these bytes, decoding and keeping it on first use. */
    static juce::Image getFromMemory (const void* data, int dataSize) { return getInstance().findOrDecode (data, dataSize); }

    /** The newest image kept under the key; a null image for an empty or unknown key. */
    static juce::Image getFromKey (const juce::String& key) { return getInstance().find (key); }

    /** Keeps the image under the key, beside any kept under the same key before. */
    static void addImageToCache (const juce::Image& image, const juce::String& key) { getInstance().add (image, key); }

    /** Drops every image kept under the key; their holders keep them. */
    static void removeFromKey (const juce::String& key) { getInstance().remove (key); }

    // This cache ---------------------------------------------------------------------------
    juce::Image findOrDecode (const void* data, int dataSize);
    juce::Image find (const juce::String& key) const;
    void add (const juce::Image& image, const juce::String& key);
    void remove (const juce::String& key);

    /** One purge tick: held images are marked used now; others unused for more than the
        time-out (or stamped more than a second in the future) are dropped.
    */
    void purge();

    int getNumItems() const;
    bool isPurgeTimerRunning() const { return isTimerRunning(); }

    static constexpr int32_t purgeTimeoutMs = 5000;
    static constexpr int purgePeriodMs = 2000;

private:
    struct Item
    {
        juce::Image image;
        juce::int64 hash;
        uint32_t lastUseTime;
        juce::String key;
    };

    void append (const juce::Image& image, juce::int64 hash, const juce::String& key);
    void timerCallback() override { purge(); }

    Clock clock;
    mutable juce::CriticalSection lock;
    std::vector<Item> items; // oldest first
};
