#pragma once

#include "foundation/SxImageRgbaBytes.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

/** The pixel data of a framework image made from a working image: a premultiplied copy in
    the framework's ARGB memory order (blue, green, red, alpha), each colour
    trunc(c x (a / 255)) in single precision. Drawing changes the copy only. It holds a
    reference to its source, so cloning it makes a fresh copy of the source's pixels.
*/
class ImageRGBAPixelData : public juce::ImagePixelData
{
public:
    /** Takes a reference to the source; the source must not be empty. */
    explicit ImageRGBAPixelData (SxImageRgbaBytes& source);
    ~ImageRGBAPixelData() override;

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    juce::ImagePixelData::Ptr clone() override;
    std::unique_ptr<juce::ImageType> createType() const override;
    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override;

    const int pixelStride = 4;
    const int lineStride;

private:
    std::unique_ptr<uint8_t[]> premultiplied;
    OwnedImage source;
};
