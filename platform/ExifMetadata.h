#pragma once

#include "platform/ExifDictionary.h"

#include <juce_core/juce_core.h>

namespace platform
{
/** What the photo loader takes from a photo's metadata, read in one pass. */
struct PhotoMetadata
{
    ExifDictionary dictionary;

    /** The EXIF orientation, 1 to 8; 1 when the file gives none or a value outside them. */
    int orientation = 1;

    /** The resolution in pixels per inch of the EXIF main directory (where JPEG 2000 files keep
        it); 0 for each value it lacks. */
    float dpiWidth = 0.0f;
    float dpiHeight = 0.0f;
};

/** Reads a photo's metadata through exiv2. Damaged or oversized metadata is left out: a
    photo whose metadata cannot be read has none.
*/
PhotoMetadata readPhotoMetadata (const juce::File& file);

/** The dictionary part of readPhotoMetadata. */
ExifDictionary readExifDictionary (const juce::File& file);

/** Adds the dictionary to a written image file (JPEG, JPEG 2000, PNG or TIFF) through exiv2,
    with the tags that describe the new picture made true: its pixel size, the resolution and
    orientation 1, since its pixels are stored as they are shown (in the EXIF tags and in the
    XMP packet where it repeats them). An XMP packet or IPTC set the format cannot hold is left
    out and the rest written. False when exiv2 failed.
*/
bool writeExifDictionary (const juce::File& file, const ExifDictionary& exif, int width, int height,
                          float dpiWidth, float dpiHeight);
} // namespace platform
