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

/** Why a write failed, so that the alert can name the cause. */
enum class WriteFailure
{
    none,
    noPicture,
    noFolder,
    diskFull, // no space left on the disk, or the user's quota is used up
    other
};

/** Writes the picture as an image file: JPEG (colour only, JFIF density), JPEG 2000, PNG
    (pHYs) or TIFF (LZW with the horizontal predictor), with the EXIF dictionary and the
    resolution added through exiv2 (into a small stand-in of the file whose metadata the
    encoder then writes, so the large file is written once; JPEG 2000 files are rewritten).
    Alpha is written when any pixel is not opaque (never for JPEG). The pixels are read in
    place and encoded in bands on all cores where the format allows, and each encoder's errors
    return here: a full disk or a removed folder never ends the program. The file is written beside the destination as an
    unnamed file and renamed over it only when complete, so a failed or killed save leaves an
    existing file as it was and no temporary file behind.
    Returns false with a message (and, when asked, the kind of failure) when nothing was saved.
*/
bool writeImageFile (const StraightArgbImage& image, const juce::File& destination,
                     const ImageWriteSettings& settings, juce::String& error, WriteFailure* failure = nullptr);

/** The alert's text for a failed write of file: a full disk is named as the cause; any other
    failure names the file, what could not be done with it (verb: "saved", "written") and
    the writer's message. */
juce::String describeWriteFailure (const juce::File& file, WriteFailure failure, const juce::String& error,
                                   const juce::String& verb);

/** The JPEG 2000 compression ratio below quality 100 (lossless): 1.5 just below it up to 51
    at quality 0, so the file shrinks steadily as the slider moves towards "Least". */
float jpeg2000CompressionRatio (int quality) noexcept;
} // namespace platform
