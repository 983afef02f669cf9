#pragma once

#include "platform/ExifDictionary.h"

#include <juce_core/juce_core.h>

namespace platform
{
class StraightArgbImage;

/** The formats a picture is saved in. */
enum class SaveFormat
{
    jpeg,
    jpeg2000,
    png,
    tiff
};

struct ImageWriteSettings
{
    SaveFormat format = SaveFormat::jpeg;

    /** 0 to 100: JPEG quality; JPEG 2000 is lossless at 100 and lossy below. */
    int quality = 80;

    /** Pixels per inch, each direction on its own. */
    float dpiWidth = 72.0f;
    float dpiHeight = 72.0f;

    /** Copied into the file; empty writes none. */
    ExifDictionary exif;
};

/** Writes the picture as an image file: JPEG (colour only, JFIF density), JPEG 2000, PNG
    (pHYs) or TIFF (LZW), through OpenImageIO and OpenJPEG, with the EXIF dictionary and the
    resolution added through exiv2. Alpha is written when any pixel is not opaque (never for
    JPEG). The file is written beside the destination under a temporary name and renamed over
    it only when complete, so a failed save leaves an existing file as it was.
    Returns false with a message when nothing was saved.
*/
bool writeImageFile (const StraightArgbImage& image, const juce::File& destination,
                     const ImageWriteSettings& settings, juce::String& error);

/** The JPEG 2000 compression ratio below quality 100 (lossless): 1.5 just below it up to 51
    at quality 0, so the file shrinks steadily as the slider moves towards "Least". */
float jpeg2000CompressionRatio (int quality) noexcept;
} // namespace platform
