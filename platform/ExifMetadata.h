#pragma once

#include "platform/ExifDictionary.h"

#include <juce_core/juce_core.h>

namespace platform
{
/** Reads the EXIF dictionary of a photo through exiv2: the tags of its EXIF sub-directory,
    without the maker note (private to the camera maker, it breaks when moved) and without the
    directory pointers. Empty when the file has none or cannot be read.
*/
ExifDictionary readExifDictionary (const juce::File& file);

/** The resolution in pixels per inch that the photo's EXIF main directory gives (the place
    where JPEG 2000 files keep it); 0 for each value it lacks. */
void readExifResolution (const juce::File& file, float& dpiWidth, float& dpiHeight);

/** Adds the dictionary and the resolution to a written image file (JPEG, JPEG 2000, PNG or
    TIFF) through exiv2; the pixel dimension tags are set to the file's own size. The
    picture's orientation is never written, since its pixels are stored as they are shown.
    False when exiv2 failed.
*/
bool writeExifDictionary (const juce::File& file, const ExifDictionary& exif, int width, int height,
                          float dpiWidth, float dpiHeight);
} // namespace platform
