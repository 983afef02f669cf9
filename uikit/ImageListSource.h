#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where an image list's pictures come from: a category of the resource archive, a table of the
    image store, or a table of embedded images, all read through the image cache. The list's
    panel shows what its source holds and never reads pictures itself.
*/
class ImageListSource
{
public:
    ImageListSource() = default;

    /** A category of the archive (no database file) or a table of the image store. */
    void setSource (const juce::String& sourceName, const juce::String& databaseFile);

    /** Pictures in memory, count of them, used while no source is named. */
    void setEmbedded (const void* const* data, const int* sizes, int count);

    /** Drops the source's thumbnails from the image cache and reads its names again. */
    void reload();

    int getCount() const noexcept { return count; }
    const juce::StringArray& getNames() const noexcept { return names; }
    const juce::String& getSourceName() const noexcept { return sourceName; }
    const juce::String& getDatabaseFile() const noexcept { return databaseFile; }
    bool hasEmbeddedPictures() const noexcept { return embeddedSizes != nullptr; }

    /** The thumbnail and the chooser picture of an item (null images when the source has none). */
    juce::Image getThumbnailPicture (int index) const;
    juce::Image getChooserPicture (int index) const;

    /** The index of a name of a named source, ignoring case (and, for the archive, an extension);
        otherwise 0 for the archive and -1 for the store. */
    int indexOfName (const juce::String& name) const;

private:
    /** A picture of the archive or store source, through the image cache under the key. */
    juce::Image sourcePicture (const juce::String& name, const juce::String& key) const;
    bool hasEmbeddedEntry (int index) const noexcept;

    juce::String sourceName, databaseFile;
    juce::StringArray names;
    const void* const* embeddedData = nullptr;
    const int* embeddedSizes = nullptr;
    int count = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageListSource)
};
