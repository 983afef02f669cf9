/*
 * Serves named entries out of an archive file and turns picture entries into images. A lookup
 * first obtains a shared snapshot of the directory through getDirectory, which parses the archive
 * when no usable snapshot exists, then searches the categories in order. Entry bytes are not
 * cached: readEntry opens the file again for each request, checks the stored range, and undoes the
 * XOR. The image loaders and loadEntry all go through readEntry. The lock guards the snapshot
 * pointer and the override path, not the reading of entries.
 */
#include "foundation/ResourceArchive.h"

#include "foundation/ImageFormats.h"
#include "foundation/JPEGFileFormat.h"
#include "foundation/PackedArgb.h"
#include "foundation/ProductServices.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "platform/OutsideXml.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <vector>

namespace
{
// The name, location and size lists run in parallel: index i describes the same entry in each. A
// category whose value is not XML keeps all three empty.
struct ResourceCategory
{
    juce::String name;
    juce::StringArray entryNames;
    std::vector<int64_t> locations; // as the directory gives them; checked when read
    std::vector<int64_t> sizes;
    juce::String text;              // the category's value when it is not XML

    int getEntryCount() const noexcept { return entryNames.size(); }
};

struct Directory
{
    juce::File file; // entries are read from the file the directory came from
    std::vector<ResourceCategory> categories;
    int version = 0;
};

// Render threads look grain textures up while the message thread may be loading the directory
// for the first time, so the directory is swapped in whole under a lock and readers keep the
// snapshot they were given.
std::mutex directoryLock;
// Null, or a directory with no categories, makes getDirectory read the file again. Guarded by
// directoryLock.
std::shared_ptr<const Directory> loadedDirectory;
juce::File archiveOverride;

/** The low 32 bits of a little-endian int64, read as a signed value. */
bool readLowInt32 (juce::InputStream& stream, int32_t& value)
{
    uint8_t bytes[8];
    // All eight bytes are consumed although four are used, so the stream ends up just behind the
    // field.
    if (stream.read (bytes, 8) != 8)
        return false;
    // A low word of 0x80000000 or above turns negative here, which the range checks in
    // readDirectoryBytes then refuse.
    value = (int32_t) juce::ByteOrder::littleEndianInt (bytes);
    return true;
}

/** The directory's bytes, or false when its offset or length does not fit inside the file. */
bool readDirectoryBytes (const juce::File& file, juce::MemoryBlock& bytes)
{
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return false;

    const int64_t fileLength = stream.getTotalLength();
    int32_t offset = 0;
    // The first 8 bytes hold the offset itself, and the directory needs 8 more for its length.
    // Widening before the addition keeps an offset near the int32 limit from overflowing.
    if (! readLowInt32 (stream, offset) || offset < 8 || (int64_t) offset + 8 > fileLength)
        return false;

    int32_t length = 0;
    // The earlier check makes the right-hand side at least 0. With a file of 100 bytes and offset
    // 60, a length up to 32 is accepted.
    if (! stream.setPosition (offset) || ! readLowInt32 (stream, length)
        || length < 0 || (int64_t) length > fileLength - offset - 8)
        return false;

    bytes.setSize ((size_t) length);
    return length == 0 || stream.read (bytes.getData(), length) == length;
}

ResourceCategory parseCategory (const juce::String& name, const juce::String& value)
{
    ResourceCategory category;
    category.name = name;

    const auto xml = outsideXml::parse (value);
    // The version property takes this path too, becoming a category with text and no entries.
    if (xml == nullptr)
    {
        category.text = value;
        return category;
    }

    SxPropertySet entries;
    entries.restoreFromXml (*xml);

    // Every real entry has keys in the set, so a count beyond the number of keys only describes
    // empty entries and would let a few bytes of directory demand a huge allocation.
    const auto& properties = entries.getAllProperties();
    // With Count 1000000 but just the keys Count, Name0, Location0 and Size0, the limit gives 4:
    // one real entry and three with empty names and zero sizes.
    const int count = juce::jlimit (0, properties.size(), entries.getIntValue ("Count", 0));
    for (int i = 0; i < count; ++i)
    {
        const juce::String index (i);
        category.entryNames.add (properties.getValue ("Name" + index, {}));
        category.locations.push_back (properties.getValue ("Location" + index, {}).getLargeIntValue());
        category.sizes.push_back (properties.getValue ("Size" + index, {}).getLargeIntValue());
    }
    return category;
}

std::shared_ptr<const Directory> readDirectory (const juce::File& file)
{
    auto directory = std::make_shared<Directory>();
    directory->file = file;

    juce::MemoryBlock bytes;
    // An unreadable archive yields a directory without categories rather than null, so callers can
    // loop over it unchecked.
    if (! readDirectoryBytes (file, bytes))
        return directory;

    SxPropertySet set;
    // The stream refers to the block without copying it, so bytes has to outlive it.
    juce::MemoryInputStream stream (bytes, false);
    set.readFromStream (stream);

    const auto& properties = set.getAllProperties();
    // A missing version reads as 0, which means the entries are taken as stored.
    directory->version = properties.getValue ("binaryFileVersion", {}).getIntValue();
    for (int i = 0; i < properties.size(); ++i)
        directory->categories.push_back (parseCategory (properties.getAllKeys()[i], properties.getAllValues()[i]));
    return directory;
}

/** Called with directoryLock held. */
juce::File archiveFileLocked()
{
    if (archiveOverride != juce::File())
        return archiveOverride;
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getSiblingFile (ProductServices::get().getShortProductName() + ".bin");
}

// The lock is held during the file read, so threads arriving together wait for one load instead of
// each parsing the archive. The returned pointer keeps its directory alive even if setArchiveFile
// drops the shared one meanwhile.
std::shared_ptr<const Directory> getDirectory()
{
    std::lock_guard<std::mutex> lock (directoryLock);
    if (loadedDirectory == nullptr || loadedDirectory->categories.empty())
        loadedDirectory = readDirectory (archiveFileLocked());
    return loadedDirectory;
}

/** Reads bytes [location, location + size) of the file, only when they all lie inside it. */
bool readFileRange (const juce::File& file, int64_t location, int64_t size,
                    std::unique_ptr<uint8_t[]>& bytes)
{
    juce::FileInputStream stream (file);
    // The int limit is there because the stream reads int counts. Subtracting size from the file
    // length, instead of adding it to location, avoids overflow with huge stored values: in a
    // 100-byte file, size 30 allows locations up to 70.
    if (! stream.openedOk() || location < 0 || size < 0 || size > std::numeric_limits<int>::max()
        || location > stream.getTotalLength() - size)
        return false;

    if (! stream.setPosition (location))
        return false;

    // Filled locally and handed over at the end, so a failed read leaves the caller's pointer as
    // it was.
    std::unique_ptr<uint8_t[]> data (new uint8_t[(size_t) size]);
    if (size > 0 && stream.read (data.get(), (int) size) != (int) size)
        return false;

    bytes = std::move (data);
    return true;
}

} // namespace

//==============================================================================
juce::File ResourceArchive::getArchiveFile()
{
    std::lock_guard<std::mutex> lock (directoryLock);
    return archiveFileLocked();
}

void ResourceArchive::setArchiveFile (const juce::File& file)
{
    std::lock_guard<std::mutex> lock (directoryLock);
    archiveOverride = file;
    // Without this the next lookup would still use the old archive's directory. Snapshots already
    // handed out go on reading the file they name.
    loadedDirectory.reset();
}

void ResourceArchive::loadDirectory()
{
    getDirectory();
}

int ResourceArchive::getEntryCount (const juce::String& category)
{
    const auto directory = getDirectory();
    for (const auto& c : directory->categories)
        if (c.name == category)
            return c.getEntryCount();
    return 0;
}

juce::StringArray ResourceArchive::getEntryNames (const juce::String& category, bool asStored)
{
    juce::StringArray names;
    const auto directory = getDirectory();
    for (const auto& c : directory->categories)
    {
        if (c.name != category)
            continue;
        for (const auto& name : c.entryNames)
            names.add (asStored ? name : SxPropertySet::getFileNameWithoutExtension (name));
    }
    return names;
}

bool ResourceArchive::readEntry (const juce::String& category, const juce::String& name,
                                 std::unique_ptr<uint8_t[]>& bytes, int& size)
{
    // Holding the snapshot here keeps c and stored valid, and ties the locations, file and version
    // to one archive.
    const auto directory = getDirectory();
    for (const auto& c : directory->categories)
    {
        if (c.name != category)
            continue;

        for (int i = 0; i < c.getEntryCount(); ++i)
        {
            const auto& stored = c.entryNames[i];
            // An entry stored as "a/b.png" answers to "a/b.png" and to "b". Entry order decides,
            // so an earlier bare-name match wins over a later exact one.
            if (name != stored && name != SxPropertySet::getFileNameWithoutExtension (stored))
                continue;

            // A match that cannot be read ends the search; later duplicates are not tried.
            if (! readFileRange (directory->file, c.locations[(size_t) i], c.sizes[(size_t) i], bytes))
                return false;

            size = (int) c.sizes[(size_t) i];
            // XOR is its own inverse: 0x41 is stored as 0x1a, and 0x1a ^ 0x5b gives 0x41 again.
            if (directory->version >= 1)
                for (int b = 0; b < size; ++b)
                    bytes[(size_t) b] ^= scrambleByte;
            return true;
        }
    }
    return false;
}

bool ResourceArchive::loadEntry (const juce::String& category, const juce::String& name, juce::MemoryBlock& block)
{
    std::unique_ptr<uint8_t[]> bytes;
    int size = 0;
    if (! readEntry (category, name, bytes, size))
        return false;

    block.replaceAll (bytes.get(), (size_t) size);
    return true;
}

juce::Image ResourceArchive::loadImage (const juce::String& category, const juce::String& name)
{
    std::unique_ptr<uint8_t[]> bytes;
    int size = 0;
    if (! readEntry (category, name, bytes, size) || size == 0)
        return {};
    return imageFormats::loadFrom (bytes.get(), (size_t) size);
}

OwnedAlphaImage ResourceArchive::loadGrayImage (const juce::String& category, const juce::String& name)
{
    // A minimum side of 0 switches the reduced JPEG decoding off.
    return loadGrayImage (category, name, 0);
}

OwnedAlphaImage ResourceArchive::loadGrayImage (const juce::String& category, const juce::String& name, int minimumSide)
{
    std::unique_ptr<uint8_t[]> bytes;
    int size = 0;
    if (! readEntry (category, name, bytes, size) || size == 0)
        return {};

    // The format is told from the JPEG start marker in the data, not from the entry's name; the
    // size test comes first so that both bytes exist.
    const bool jpeg = size > 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
    const auto image = minimumSide > 0 && jpeg ? JPEGFileFormat::decodeReduced (bytes.get(), (size_t) size, minimumSide)
                                               : imageFormats::loadFrom (bytes.get(), (size_t) size);
    if (! image.isValid())
        return {};
    return makeImage<SxImageAlphaByte> (SxImageRgbaBytes (image));
}
