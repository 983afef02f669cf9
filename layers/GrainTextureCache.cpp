/*
 * Keeps decoded grain textures and their fitted versions for the whole process. The first request
 * for a key decodes while later ones wait on its shared future; getFitted starts from that
 * texture, fits it to the wanted size and keeps the result in a queue with a byte budget. One
 * mutex guards both collections and is held for lookups and bookkeeping, not for decoding or
 * fitting.
 */
#include "layers/GrainTextureCache.h"

#include "foundation/ResourceArchive.h"
#include "foundation/Grain.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <future>
#include <new>
#include <map>
#include <mutex>

namespace
{
using Texture = GrainTextureCache::Texture;

struct Cache
{
    // Guards entries, fitted and fittedBytes; the two counters are atomic because they change
    // outside it.
    std::mutex lock;
    // An entry is stored before its decode has finished, so that later callers find something to
    // wait on.
    std::map<juce::String, std::shared_future<Texture>> entries;
    std::atomic<int> decodes { 0 };

    // Fitted textures, newest last, within the budget.
    struct Fitted
    {
        juce::String key;
        Texture texture;
    };
    std::deque<Fitted> fitted;
    size_t fittedBytes = 0;
    std::atomic<int> fits { 0 };
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

Texture decode (const juce::String& group, const juce::String& name, int minimumSide)
{
    auto owned = std::make_shared<OwnedAlphaImage> (ResourceArchive::loadGrayImage (group, name, minimumSide));
    if (*owned == nullptr)
        return {};
    // The texture shares the owner's life: the last holder drops the archive's reference.
    return Texture (owned, owned->get());
}
} // namespace

Texture GrainTextureCache::get (const juce::String& group, const juce::String& name)
{
    return get (group, name, 0);
}

Texture GrainTextureCache::get (const juce::String& group, const juce::String& name, int minimumSide)
{
    if (name.isEmpty())
        return {};

    auto& c = cache();
    // Negative sizes become 0 and so share the full texture's key.
    minimumSide = std::max (0, minimumSide);
    const auto key = ResourceArchive::getArchiveFile().getFullPathName() + "\n" + group + "\n" + name + "\n"
                     + juce::String (minimumSide);

    std::promise<Texture> promise;
    std::shared_future<Texture> future;
    bool decodeHere = false;
    {
        const std::lock_guard<std::mutex> guard (c.lock);
        auto found = c.entries.find (key);
        if (found == c.entries.end())
        {
            future = promise.get_future().share();
            c.entries.emplace (key, future);
            decodeHere = true;
        }
        else
        {
            future = found->second;
        }
    }

    // Waits with the lock released, so lookups of other textures go on.
    if (! decodeHere)
        return future.get();

    // Dropping the entry lets a later call decode again; callers that already hold the future
    // still get its value.
    const auto forget = [&c, &key] {
        const std::lock_guard<std::mutex> guard (c.lock);
        c.entries.erase (key);
    };

    // Decoded outside the lock, so textures of other names are not held up meanwhile.
    Texture texture;
    try
    {
        texture = decode (group, name, minimumSide);
    }
    catch (const std::bad_alloc&)
    {
        // Whoever waits renders without grain; the render that ran out of memory ends as usual.
        promise.set_value ({});
        forget();
        throw;
    }
    ++c.decodes;
    promise.set_value (texture);
    if (texture == nullptr)
        forget();
    return texture;
}

Texture GrainTextureCache::getFitted (const juce::String& group, const juce::String& name, int width, int height, int mode,
                                      int minimumSide)
{
    if (width <= 0 || height <= 0)
        return {};
    minimumSide = std::max (0, minimumSide);
    auto texture = get (group, name, minimumSide);
    if (texture == nullptr)
        return {};

    auto& c = cache();
    const auto key = ResourceArchive::getArchiveFile().getFullPathName() + "\n" + group + "\n" + name + "\n"
                     + juce::String (width) + "x" + juce::String (height) + "/" + juce::String (mode) + "/"
                     + juce::String (minimumSide);
    {
        const std::lock_guard<std::mutex> guard (c.lock);
        for (auto& entry : c.fitted)
            if (entry.key == key)
                return entry.texture;
    }

    // Fitted outside the lock; two threads fitting the same texture at once both give the same bytes.
    auto* fittedImage = new SxImageAlphaByte (width, height);
    // Texture points to a const picture, so the deleter casts that away to call release.
    Texture result (fittedImage, [] (const SxImageAlphaByte* t) { const_cast<SxImageAlphaByte*> (t)->release(); });
    fitGrainTexture (*fittedImage, *texture, mode);
    ++c.fits;

    // One byte per pixel: 4000 x 3000 takes 12,000,000, above the budget of 8,388,608, so such a
    // result is returned without being kept.
    const auto bytes = (size_t) width * (size_t) height;
    if (bytes > fittedBudgetBytes)
        return result;

    const std::lock_guard<std::mutex> guard (c.lock);
    // Another thread may have stored this key since the first look; taking its texture keeps one
    // entry per key.
    for (auto& entry : c.fitted)
        if (entry.key == key)
            return entry.texture;
    // The order is by time of storing, as a hit does not move its entry. With 8,000,000 bytes
    // kept, a 1000 x 800 fit would reach 8,800,000, so the oldest go first.
    while (! c.fitted.empty() && c.fittedBytes + bytes > fittedBudgetBytes)
    {
        const auto& oldest = c.fitted.front();
        c.fittedBytes -= (size_t) oldest.texture->getWidth() * (size_t) oldest.texture->getHeight();
        c.fitted.pop_front();
    }
    c.fitted.push_back ({ key, result });
    c.fittedBytes += bytes;
    return result;
}

int GrainTextureCache::getFitCount()
{
    return cache().fits.load();
}

int GrainTextureCache::getDecodeCount()
{
    return cache().decodes.load();
}

void GrainTextureCache::clear()
{
    auto& c = cache();
    const std::lock_guard<std::mutex> guard (c.lock);
    // The decode and fit counts are left alone, as they run from process start.
    c.entries.clear();
    c.fitted.clear();
    c.fittedBytes = 0;
}
