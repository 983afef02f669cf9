/*
 * Finds an image list's pictures by index in one of three places. An empty source name selects the
 * embedded tables; with a name, an empty database file selects the archive and any other the
 * store. setSource() reads the names, and lookups go by that stored list until reload() or another
 * setSource() replaces it.
 */
#include "uikit/ImageListSource.h"

#include "foundation/BlobStore.h"
#include "foundation/ImageCache.h"
#include "foundation/ImageFormats.h"
#include "foundation/ResourceArchive.h"
#include "foundation/SxPropertySet.h"

void ImageListSource::setSource (const juce::String& source, const juce::String& database)
{
    sourceName = source;
    databaseFile = database;

    if (databaseFile.isEmpty())
        names = ResourceArchive::getEntryNames (sourceName, false);
    else
        names = blobStoreListKeys (sourceName, databaseFile);

    count = names.size();
}

// Keeps the pointers without copying, so both tables must outlive their use here and hold at least
// newCount entries.
void ImageListSource::setEmbedded (const void* const* data, const int* sizes, int newCount)
{
    embeddedData = data;
    embeddedSizes = sizes;
    count = newCount;
}

void ImageListSource::reload()
{
    // Runs before setSource() because it needs the old names to build the keys: source "Papers"
    // with entry "oak" gives "Papersoak".
    if (sourceName.isNotEmpty())
        for (const auto& name : names)
            ImageCache::removeFromKey (sourceName + name);

    setSource (sourceName, databaseFile);
}

juce::Image ImageListSource::getThumbnailPicture (int index) const
{
    if (sourceName.isEmpty())
        return hasEmbeddedEntry (index) ? ImageCache::getFromMemory (embeddedData[index], embeddedSizes[index]) : juce::Image();

    if (index < 0)
        return {};

    return index < names.size() ? sourcePicture (names[index], sourceName + names[index]) : juce::Image();
}

juce::Image ImageListSource::getChooserPicture (int index) const
{
    if (sourceName.isEmpty())
        return hasEmbeddedEntry (index) ? imageFormats::loadFrom (embeddedData[index], (size_t) embeddedSizes[index]) : juce::Image();

    if (index < 0)
        return {};

    // Uses the bare name as the key, so this picture has a cache entry apart from the thumbnail's.
    return index < names.size() ? sourcePicture (names[index], names[index]) : juce::Image();
}

int ImageListSource::indexOfName (const juce::String& name) const
{
    const bool archive = databaseFile.isEmpty();
    const auto wanted = archive ? SxPropertySet::getFileNameWithoutExtension (name) : name;

    // Searches from the end, so the last of several equal names wins: "b" in { a, B, b } gives 2.
    if (sourceName.isNotEmpty())
        for (int i = names.size(); --i >= 0;)
            if (names[i].equalsIgnoreCase (wanted))
                return i;

    // For the archive, 0 can mean the first item or no match, even with an empty list.
    return archive ? 0 : -1;
}

bool ImageListSource::hasEmbeddedEntry (int index) const noexcept
{
    // One count bounds both tables, so they must be equally long.
    return embeddedData != nullptr && embeddedSizes != nullptr && index >= 0 && index < count;
}

juce::Image ImageListSource::sourcePicture (const juce::String& name, const juce::String& key) const
{
    auto image = ImageCache::getFromKey (key);

    if (image.isNull())
    {
        image = databaseFile.isEmpty() ? ResourceArchive::loadImage (sourceName, name)
                                       : blobStoreLoadImage (name, sourceName, databaseFile);
        ImageCache::addImageToCache (image, key);
    }

    return image;
}
