/*
 * Lets JUCE read and draw a working image by converting all its pixels once, in the constructor,
 * into a buffer of its own. Bitmap access and the software renderer then go through that buffer,
 * so later changes to the source show up only in a newly made object or a clone.
 */
#include "foundation/ImageRGBAPixelData.h"

#include <algorithm>

// lineStride is declared before premultiplied in the class, so it is already set when the buffer
// is sized from it.
ImageRGBAPixelData::ImageRGBAPixelData (SxImageRgbaBytes& image)
    : juce::ImagePixelData (juce::Image::ARGB, image.getWidth(), image.getHeight()),
      lineStride (image.getWidth() * 4),
      premultiplied (std::make_unique<uint8_t[]> ((size_t) std::max (image.getHeight(), 1) * (size_t) lineStride)),
      source (OwnedImage::sharing (&image))
{
    const auto count = (size_t) image.getWidth() * (size_t) image.getHeight();
    const uint8_t* in = image.getPixels();
    uint8_t* out = premultiplied.get();
    for (size_t i = 0; i < count; ++i, in += 4, out += 4)
    {
        // Colour 200 with alpha 128 gives 200 x 0.50196 = 100.39, stored as 100; alpha 255 leaves
        // colours unchanged.
        const float alpha = (float) in[argb::alphaByte] / 255.0f;
        out[0] = (uint8_t) (int) ((float) in[argb::blueByte] * alpha);
        out[1] = (uint8_t) (int) ((float) in[argb::greenByte] * alpha);
        out[2] = (uint8_t) (int) ((float) in[argb::redByte] * alpha);
        out[3] = in[argb::alphaByte];
    }
}

ImageRGBAPixelData::~ImageRGBAPixelData() = default;

std::unique_ptr<juce::LowLevelGraphicsContext> ImageRGBAPixelData::createLowLevelContext()
{
    return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (this));
}

juce::ImagePixelData::Ptr ImageRGBAPixelData::clone()
{
    return new ImageRGBAPixelData (*source);
}

std::unique_ptr<juce::ImageType> ImageRGBAPixelData::createType() const
{
    return std::make_unique<juce::SoftwareImageType>();
}

void ImageRGBAPixelData::initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                                               juce::Image::BitmapData::ReadWriteMode)
{
    // With a width of 100, x = 2 and y = 3 give 8 + 1200 = 1208; the size is what remains from
    // there to the buffer's end.
    const auto offset = (size_t) x * (size_t) pixelStride + (size_t) y * (size_t) lineStride;
    bitmap.data = premultiplied.get() + offset;
    bitmap.size = (size_t) height * (size_t) lineStride - offset;
    bitmap.pixelFormat = juce::Image::ARGB;
    bitmap.lineStride = lineStride;
    bitmap.pixelStride = pixelStride;
}
