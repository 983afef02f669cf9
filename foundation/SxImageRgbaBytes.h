#pragma once

#include "foundation/PackedArgb.h"
#include "foundation/PixelRegion.h"
#include "foundation/SxSmartPtr.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace juce { class Image; }
namespace platform { class PremultipliedArgbBitmap; class StraightArgbImage; }

/** The working colour image: width x height pixels of four bytes alpha, red, green, blue
    (straight alpha), rows top to bottom with a stride of exactly width x 4 bytes.
*/
class SxImageRgbaBytes : public SxSmartPtr
{
public:
    /** An empty image: 0 x 0, no pixels. */
    SxImageRgbaBytes();

    /** A transparent black image; a negative size gives an empty image. */
    SxImageRgbaBytes (int width, int height);

    struct UninitialisedPixels {};

    /** An image whose pixels the caller writes in full before reading any: the memory is not
        cleared, so its pages are first touched by that write, on whichever threads do it.
    */
    SxImageRgbaBytes (int width, int height, UninitialisedPixels);

    /** A copy of all pixels with a swap name of its own. */
    SxImageRgbaBytes (const SxImageRgbaBytes& other);

    SxImageRgbaBytes& operator= (const SxImageRgbaBytes&) = delete;
    ~SxImageRgbaBytes() override;

    /** A new image made with the copy constructor. */
    SxImageRef<SxImageRgbaBytes> clone() const;

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    bool isEmpty() const noexcept { return pixels == nullptr || width <= 0 || height <= 0; }

    /** width x height x 4, computed in 64 bits. */
    size_t getByteCount() const noexcept { return byteCountFor (width, height); }
    static size_t byteCountFor (int width, int height) noexcept;

    uint8_t* getPixels() noexcept { return pixels; }
    const uint8_t* getPixels() const noexcept { return pixels; }
    uint8_t* getRowPointer (int y) noexcept { return pixels + (size_t) y * (size_t) width * 4; }
    const uint8_t* getRowPointer (int y) const noexcept { return pixels + (size_t) y * (size_t) width * 4; }

    bool ownsData() const noexcept { return ownedPixels != nullptr; }
    bool isSwappedOut() const noexcept { return swappedOut; }
    const juce::String& getSwapName() const noexcept { return swapName; }

    /** The pixel at (x, y), or 0 outside the image. */
    PackedArgb getPixel (int x, int y) const noexcept;

    /** Copies the pixel's four bytes into the buffer when (x, y) is inside; else leaves it. */
    void getPixel (uint8_t* buffer, int x, int y) const noexcept;

    /** (x, y) must lie inside the image. */
    void setPixel (PackedArgb value, int x, int y) noexcept;

    void getRow (uint8_t* buffer, int y) const noexcept;
    void putRow (const uint8_t* buffer, int y) noexcept;
    void getColumn (uint32_t* column, int x) const noexcept;
    void putColumn (const uint32_t* column, int x) noexcept;

    void clear() noexcept;
    void fill (PackedArgb value) noexcept;

    /** Fills the region, clipped to the image and edges included. */
    void fillRegion (const PixelRegion* region, PackedArgb value) noexcept;

    /** Copies all pixels of a same-sized image, else the pixels both images share. */
    void copyPixelsFrom (const SxImageRgbaBytes& other) noexcept;

    // Bridges to the framework's images and the platform's bitmaps ------------------------
    /** From a premultiplied platform bitmap, made straight: colour := min(255, c x 255 / a). */
    explicit SxImageRgbaBytes (const platform::PremultipliedArgbBitmap& bitmap);

    /** From a framework image by its format: RGB opaque, ARGB made straight as above,
        single channel as opaque grey; any other format gives all bytes zero.
    */
    explicit SxImageRgbaBytes (const juce::Image& image);

    /** The platform's straight-alpha image of this one. With copy it owns its pixels; without,
        it borrows this image's pixels and holds a reference to this image until it goes.
    */
    std::unique_ptr<platform::StraightArgbImage> createCGImage (bool copy);

    /** A premultiplied platform bitmap made from a copied straight-alpha image. */
    std::unique_ptr<platform::PremultipliedArgbBitmap> createBitmapImageRep();

    /** Sets out to a framework image over a premultiplied copy of this image, which keeps a
        reference to this image so that cloning it shows these pixels again. An empty image
        gives a null framework image.
    */
    void toJuceImage (juce::Image& out);

    /** Writes the region (clipped to both images) premultiplied, (c x a + 127) >> 8, into an
        ARGB framework image; images of other formats are left alone.
    */
    void copyToJuceImage (juce::Image& target, const PixelRegion* region, bool sendChange) const;

    // Resampling and region copies (defined in Resampling.cpp) --------------------------
    /** Copies the source region one to one so that its top left lands at the position,
        clipped to both images; the source may be this image. */
    void copyRegionFrom (const SxImageRgbaBytes& source, const PixelRegion& sourceRegion,
                         float destinationX, float destinationY) noexcept;

    /** Scales the source region into the destination region of this image, pixel edges
        aligned at the top left. Modes: 0 nearest, 1, 2 and 5 bilinear, 3 area average, 4 area
        average unless the destination region is wider; any other mode writes nothing. Regions
        of the same whole-pixel size are copied whatever the mode. */
    void scaleRegionFrom (const SxImageRgbaBytes& source, const PixelRegion& sourceRegion,
                          const PixelRegion& destinationRegion, int mode) noexcept;

    /** Replaces the pixels by a resampled copy of the new size (mode 4: area when shrinking,
        else bilinear); mode 50 leaves the new pixels cleared. */
    void resize (int newWidth, int newHeight, int mode);

    /** Replaces the pixels by the region's size, filled with the whole image scaled to cover
        it with its aspect kept and centred on it. */
    void cropToRegion (const PixelRegion& region, int mode);

    // Persistence -----------------------------------------------------------------------
    void writeToPropertySet (SxPropertySet& set, const juce::String& keyPrefix, bool raw) const override;

    /** A new image from a set, or nullptr. */
    static SxImageRef<SxImageRgbaBytes> readFromPropertySet (const SxPropertySet& set, const juce::String& keyPrefix,
                                                             bool raw);

    /** A new image from the older project layout's image stream, or nullptr. */
    static SxImageRef<SxImageRgbaBytes> readFromStream (juce::InputStream& stream);

    /** Writes the image to a swap file in the product's folder; true when everything was written. */
    bool writeSwapFile (const juce::String& fileName) const;

    /** Replaces the pixels by the swap file's; true only when every pixel byte was read. */
    bool readSwapFile (const juce::String& fileName, bool deleteAfter);

    static void deleteSwapFile (const juce::String& fileName);
    static juce::File swapFileFor (const juce::String& fileName);

    /** Swap files and compressed images keep sizes in 16-bit fields. */
    static constexpr int maxStoredDimension = 32767;

protected:
    /** Drops the pixels and takes a new zero-filled array of this size (empty for size 0). */
    void allocate (int newWidth, int newHeight);

    /** Takes over a pixel array of exactly width x height x 4 bytes. */
    void adoptPixels (std::unique_ptr<uint8_t[]> data, int newWidth, int newHeight) noexcept;

    /** Wraps pixels the image does not own (bridges to other bitmaps). */
    void useExternalPixels (uint8_t* data, int newWidth, int newHeight) noexcept;

private:
    friend struct StoredImageReader;

    std::unique_ptr<uint8_t[]> ownedPixels;
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool swappedOut = false;
    juce::String swapName;
};

/** A colour image and one reference to it. */
using OwnedImage = SxImageRef<SxImageRgbaBytes>;
