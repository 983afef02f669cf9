#pragma once

#include "files/FileResult.h"
#include "layers/OwnedImage.h"
#include "platform/ExifDictionary.h"

#include <juce_graphics/juce_graphics.h>

/** A decoded photo with what is kept of its file: the EXIF dictionary and the resolution. */
struct LoadedPhoto
{
    OwnedImage image;
    platform::ExifDictionary exif;
    float dpiWidth = 72.0f;
    float dpiHeight = 72.0f;
};

namespace photoLoader
{
/** Decodes a photo file with its EXIF dictionary and resolution (72 for each value the file
    lacks or gives as 0 or less), turned upright by its EXIF orientation. Pictures larger than the decoders' one pixel limit
    (imageFormats::maxPixels), or wider or taller than the
    swap file can hold, are refused before any pixel is decoded. On failure the photo is left
    empty and the result says why, in words for an alert.
*/
FileResult load (const juce::File& file, LoadedPhoto& photo);

/** The size of a W x H picture fitted, aspect kept, into the frame whose far edges are
    inclusive: the longer side fills the frame (1301 for a 1300 frame), up or down. A picture
    one pixel wide or high keeps its size.
*/
juce::Point<int> fitSize (int width, int height, juce::Rectangle<float> frame);

/** A new picture of the fitted size holding the whole source scaled into it: bilinear for
    fit mode 0, area average for any other. */
OwnedImage makeWorkingCopy (const SxImageRgbaBytes& source, juce::Rectangle<float> frame, int fitMode);

/** Whether a dropped path names a photo: it ends, ignoring case, in "JPG", "PNG", "JPEG",
    "TIF", "TIFF", "NEF", "CR2", "PSD", "BMP" or the project extension. */
bool isDroppablePhotoPath (const juce::String& path, const juce::String& projectExtension);
} // namespace photoLoader
