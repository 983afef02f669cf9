#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
/** One tag of a photo's EXIF group: its key ("Exif.Photo.ExposureTime"), its TIFF type id,
    its value count and its value bytes in little-endian order, exactly as read.
*/
struct ExifEntry
{
    std::string key;
    uint16_t typeId = 0;
    uint32_t count = 0;
    std::vector<uint8_t> data;

    bool operator== (const ExifEntry& other) const
    {
        return key == other.key && typeId == other.typeId && count == other.count && data == other.data;
    }
};

/** The EXIF dictionary of a photo (the tags of its EXIF sub-directory: exposure, lens,
    dates, ...), carried from the photo that was opened to the files it is saved as.
*/
struct ExifDictionary
{
    std::vector<ExifEntry> entries;

    bool isEmpty() const noexcept { return entries.empty(); }
    const ExifEntry* find (const std::string& key) const noexcept
    {
        for (const auto& entry : entries)
            if (entry.key == key)
                return &entry;
        return nullptr;
    }
};
} // namespace platform
