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

/** The metadata of a photo carried from the photo that was opened to the files it is saved as:
    the EXIF tags that describe the photo (camera, author and copyright of the first image
    directory; exposure, lens and dates of the EXIF sub-directory; the GPS position), the XMP
    packet and the IPTC records. What only describes the stored pixels (sizes, layout,
    orientation, the thumbnail) and the maker note are not part of it.
*/
struct ExifDictionary
{
    std::vector<ExifEntry> entries;

    /** The XMP packet as the file holds it; empty when there is none. */
    std::string xmpPacket;

    /** The IPTC records in their binary form (IPTC-IIM datasets); empty when there are none. */
    std::vector<uint8_t> iptc;

    bool isEmpty() const noexcept { return entries.empty() && xmpPacket.empty() && iptc.empty(); }
    const ExifEntry* find (const std::string& key) const noexcept
    {
        for (const auto& entry : entries)
            if (entry.key == key)
                return &entry;
        return nullptr;
    }
};
} // namespace platform
