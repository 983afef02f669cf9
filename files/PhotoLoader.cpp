/*
 * Turns a photo file into upright pixels with EXIF data and resolution, and makes the smaller
 * copies used for working. Loading runs in a strict order: the size is checked before memory is
 * taken, the pixels are decoded, then turned, and the caller's photo is filled last. The fitting
 * arithmetic is kept apart, and the working copy takes its size from it. A separate path test
 * judges dropped files by their ending alone, without opening them.
 */
#include "files/PhotoLoader.h"

#include "foundation/ImageFormats.h"
#include "foundation/Orientation.h"
#include "platform/ExifMetadata.h"
#include "platform/ImageFileReader.h"

#include <new>
#include <utility>

namespace photoLoader
{
namespace
{
OwnedImage allocateImage (int width, int height)
{
    // Running out of memory becomes a null image, which load() reports as an ordinary failure
    // instead of letting the exception escape.
    try
    {
        return OwnedImage (new SxImageRgbaBytes (width, height));
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

FileResult outOfMemory()
{
    return FileResult::fail ("There is not enough memory to open the photo.");
}
} // namespace

FileResult load (const juce::File& file, LoadedPhoto& photo)
{
    // Cleared first, so every early return leaves an empty photo and not the previous one.
    photo = LoadedPhoto();

    if (! file.existsAsFile())
        return FileResult::fail ("The file " + file.getFileName().quoted() + " does not exist.");

    platform::ImageFileReader reader;
    if (! reader.open (file))
        return FileResult::fail (reader.getError());

    const int width = reader.getWidth(), height = reader.getHeight();
    if (! imageFormats::isDecodableSize (width, height))
        return FileResult::fail (juce::String::formatted (
            "The photo is %d x %d pixels; this program opens photos of up to %d million pixels.",
            width, height, (int) (imageFormats::maxPixels / 1000000)));
    if (width > SxImageRgbaBytes::maxStoredDimension || height > SxImageRgbaBytes::maxStoredDimension)
        return FileResult::fail (juce::String::formatted (
            "The photo is %d x %d pixels; this program opens photos of up to %d pixels on a side.",
            width, height, SxImageRgbaBytes::maxStoredDimension));

    OwnedImage image = allocateImage (width, height);
    if (image == nullptr)
        return outOfMemory();

    if (! reader.decodeArgb (image->getPixels()))
        return FileResult::fail (reader.getError());

    // LibRaw turns a camera raw picture itself; every other decoder gives the stored pixels.
    auto metadata = platform::readPhotoMetadata (file);
    // Orientation 1 means already upright, so a raw picture is not turned a second time.
    const int orientation = reader.getFormat() == platform::PhotoFormat::cameraRaw ? 1 : metadata.orientation;
    if (orientation != 1)
    {
        const bool swapped = exifOrientation::swapsSides (orientation);
        // Turning needs a second buffer, so both pictures are in memory until the move below. A
        // quarter turn of 4000 x 3000 needs 3000 x 4000.
        OwnedImage shown = allocateImage (swapped ? height : width, swapped ? width : height);
        if (shown == nullptr)
            return outOfMemory();
        exifOrientation::applyToPixels (image->getPixels(), width, height, orientation, shown->getPixels());
        image = std::move (shown);
    }

    float dpiWidth = reader.getDpiWidth(), dpiHeight = reader.getDpiHeight();
    // The EXIF resolution steps in only when the decoder gave neither value. If it gave one, that
    // one stays and the other becomes 72 below.
    if (dpiWidth <= 0.0f && dpiHeight <= 0.0f)
    {
        dpiWidth = metadata.dpiWidth;
        dpiHeight = metadata.dpiHeight;
    }
    // Done after the fallback, so values from either source follow the turned sides.
    if (exifOrientation::swapsSides (orientation))
        std::swap (dpiWidth, dpiHeight);

    photo.image = std::move (image);
    photo.exif = std::move (metadata.dictionary);
    photo.dpiWidth = dpiWidth > 0.0f ? dpiWidth : 72.0f;
    photo.dpiHeight = dpiHeight > 0.0f ? dpiHeight : 72.0f;
    return FileResult::ok();
}

juce::Point<int> fitSize (int width, int height, juce::Rectangle<float> frame)
{
    // Works with the distance between first and last pixel, hence the 1 taken off here and added
    // back at the end. It also divides by these, so one-pixel sides leave early.
    const int64_t sw = width - 1, sh = height - 1;
    if (sw <= 0 || sh <= 0)
        return { width, height };

    const int64_t fw = (int64_t) frame.getWidth(), fh = (int64_t) frame.getHeight();
    // 4000 x 3000 in a 1300 x 1300 frame: 1300 * 2999 / 3999 = 974, giving 1301 x 975. For 3000 x
    // 4000 the height would come to 1733, so the branch below fits by height and gives 975 x 1301.
    int64_t nw = fw, nh = fw * sh / sw;
    if (nh > fh)
    {
        nw = sw * fh / sh;
        nh = fh;
    }
    return { (int) nw + 1, (int) nh + 1 };
}

OwnedImage makeWorkingCopy (const SxImageRgbaBytes& source, juce::Rectangle<float> frame, int fitMode)
{
    if (source.isEmpty())
        return OwnedImage (new SxImageRgbaBytes());

    const auto size = fitSize (source.getWidth(), source.getHeight(), frame);
    OwnedImage working (new SxImageRgbaBytes (size.x, size.y));
    // The last argument becomes 1 for fit mode 0 and 3 for the others.
    working->scaleRegionFrom (source, PixelRegion::ofImage (source.getWidth(), source.getHeight()),
                              PixelRegion::ofImage (size.x, size.y), 2 * (fitMode != 0 ? 1 : 0) + 1);
    return working;
}

bool isDroppablePhotoPath (const juce::String& path, const juce::String& projectExtension)
{
    static const char* const endings[] = { "JPG", "PNG", "JPEG", "TIF", "TIFF", "NEF", "CR2", "PSD", "BMP", "jhp" };
    for (const auto* ending : endings)
        if (path.endsWithIgnoreCase (ending))
            return true;
    // An empty extension has to be ruled out, since every path ends with an empty string.
    return projectExtension.isNotEmpty() && path.endsWithIgnoreCase (projectExtension);
}
} // namespace photoLoader
