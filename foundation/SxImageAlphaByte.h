#pragma once

#include "foundation/PixelRegion.h"
#include "foundation/SxSmartPtr.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace juce { class Image; }
class SxImageRgbaBytes;

/** A single-channel 8-bit image (masks, grain textures): one byte per pixel, row stride width. */
class SxImageAlphaByte : public SxSmartPtr
{
public:
    SxImageAlphaByte();

    /** A zero-filled image; a negative size gives an empty image. */
    SxImageAlphaByte (int width, int height);

    /** The grey of a colour image: (red + green + blue) / 3 per pixel; alpha is ignored. */
    explicit SxImageAlphaByte (const SxImageRgbaBytes& colour);

    SxImageAlphaByte (const SxImageAlphaByte& other);
    SxImageAlphaByte& operator= (const SxImageAlphaByte&) = delete;
    ~SxImageAlphaByte() override = default;

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    bool isEmpty() const noexcept { return pixels == nullptr || width <= 0 || height <= 0; }
    size_t getByteCount() const noexcept { return byteCountFor (width, height); }
    static size_t byteCountFor (int width, int height) noexcept;

    uint8_t* getPixels() noexcept { return pixels.get(); }
    const uint8_t* getPixels() const noexcept { return pixels.get(); }
    uint8_t* getRowPointer (int y) noexcept { return pixels.get() + (size_t) y * (size_t) width; }
    const uint8_t* getRowPointer (int y) const noexcept { return pixels.get() + (size_t) y * (size_t) width; }

    /** The byte at (x, y), or 0 outside the image. */
    uint8_t getPixel (int x, int y) const noexcept;

    /** (x, y) must lie inside the image. */
    void setPixel (uint8_t value, int x, int y) noexcept { pixels[(size_t) y * (size_t) width + (size_t) x] = value; }

    /** Sets out to a new ARGB framework image of opaque grey pixels of this image's values. */
    void toJuceImage (juce::Image& out) const;

    /** Sets rows trunc(top) .. trunc(bottom) and columns trunc(left) .. trunc(right), inclusive
        and limited to the image (defined with the compositing operations). */
    void fillRegion (const PixelRegion& region, uint8_t value) noexcept;

    void writeToPropertySet (SxPropertySet& set, const juce::String& keyPrefix, bool raw) const override;

    /** A new image from a set, or nullptr. */
    static SxImageRef<SxImageAlphaByte> readFromPropertySet (const SxPropertySet& set, const juce::String& keyPrefix,
                                                             bool raw);

private:
    friend struct StoredImageReader;

    void allocate (int newWidth, int newHeight);
    void adoptPixels (std::unique_ptr<uint8_t[]> data, int newWidth, int newHeight) noexcept;

    std::unique_ptr<uint8_t[]> pixels;
    int width = 0;
    int height = 0;
};

/** A single-channel image and one reference to it. */
using OwnedAlphaImage = SxImageRef<SxImageAlphaByte>;

/** Copies a region of one single-channel image to a position in another, clipped to both. */
void blitAlphaRegion (SxImageAlphaByte& destination, const SxImageAlphaByte& source,
                      const PixelRegion& sourceRegion, float destinationX, float destinationY) noexcept;

/** The value at a fractional position: mode 1 bilinear (8-bit fixed point), mode 2 bicubic. */
int sampleAlphaImage (const SxImageAlphaByte& image, int mode, float x, float y) noexcept;
