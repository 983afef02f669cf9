/*
 * Manages the memory of a four-byte-per-pixel image and the pixel, row, column and region access
 * to it. Access goes through the raw pointer pixels, which points either into ownedPixels or at
 * memory belonging to someone else; allocate, adoptPixels and useExternalPixels keep pointer,
 * owner and size in step. Each constructor here also draws a fresh swap name, which the destructor
 * uses to delete the file of a swapped-out image. Values pass through a byte-order swap, so the
 * bytes in memory are the same on every platform.
 */
#include "foundation/SxImageRgbaBytes.h"

#include "foundation/PixelMemory.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace
{
// Every colour image gets the next number as its swap name; images are made on several threads.
std::atomic<int64_t> swapNameCounter { 1 };

juce::String nextSwapName()
{
    // fetch_add returns the old value in one atomic step, so the first name is 1 and two threads
    // cannot draw the same number.
    return juce::String (swapNameCounter.fetch_add (1));
}
} // namespace

size_t SxImageRgbaBytes::byteCountFor (int w, int h) noexcept
{
    return w > 0 && h > 0 ? (size_t) w * (size_t) h * 4 : 0;
}

SxImageRgbaBytes::SxImageRgbaBytes()
    : swapName (nextSwapName())
{
}

SxImageRgbaBytes::SxImageRgbaBytes (int w, int h)
    : swapName (nextSwapName())
{
    allocate (w, h);
}

SxImageRgbaBytes::SxImageRgbaBytes (int w, int h, UninitialisedPixels)
    : swapName (nextSwapName())
{
    const int newWidth = std::max (w, 0), newHeight = std::max (h, 0);
    const auto bytes = byteCountFor (newWidth, newHeight);
    // When either side is 0 the image stays 0 x 0, whereas allocate would keep the other side's
    // length.
    if (bytes > 0)
        adoptPixels (pixelMemory::allocateUninitialised (bytes), newWidth, newHeight);
}

// The copy owns its pixels even if the other image borrows its own. It needs a separate name and
// starts as not swapped out; with a shared name, destroying one image could delete the other's
// file.
SxImageRgbaBytes::SxImageRgbaBytes (const SxImageRgbaBytes& other)
    : SxSmartPtr(), swapName (nextSwapName())
{
    if (other.pixels == nullptr)
    {
        allocate (other.width, other.height);
        return;
    }
    adoptPixels (pixelMemory::allocateUninitialised (byteCountFor (other.width, other.height)), other.width, other.height);
    pixelMemory::copy (pixels, other.pixels, getByteCount());
}

SxImageRgbaBytes::~SxImageRgbaBytes()
{
    if (swappedOut && swapName.isNotEmpty())
        deleteSwapFile (swapName);
}

OwnedImage SxImageRgbaBytes::clone() const
{
    return makeImage<SxImageRgbaBytes> (*this);
}

void SxImageRgbaBytes::allocate (int newWidth, int newHeight)
{
    width = std::max (newWidth, 0);
    height = std::max (newHeight, 0);
    const auto bytes = byteCountFor (width, height);
    ownedPixels = bytes > 0 ? pixelMemory::allocateZeroed (bytes) : nullptr;
    // Must follow every change of ownedPixels, or pixels would still point at the freed array.
    pixels = ownedPixels.get();
}

void SxImageRgbaBytes::adoptPixels (std::unique_ptr<uint8_t[]> data, int newWidth, int newHeight) noexcept
{
    ownedPixels = std::move (data);
    pixels = ownedPixels.get();
    width = newWidth;
    height = newHeight;
}

// The caller keeps ownership and must keep data alive while this image uses it. Data must not
// point into the image's own array, which is released first.
void SxImageRgbaBytes::useExternalPixels (uint8_t* data, int newWidth, int newHeight) noexcept
{
    ownedPixels.reset();
    pixels = data;
    width = std::max (newWidth, 0);
    height = std::max (newHeight, 0);
}

PackedArgb SxImageRgbaBytes::getPixel (int x, int y) const noexcept
{
    if (x < 0 || y < 0 || x >= width || y >= height || pixels == nullptr)
        return 0;
    PackedArgb value;
    // memcpy needs no alignment. After the swap, the low 8 bits of the value are the pixel's first
    // byte in memory.
    std::memcpy (&value, getRowPointer (y) + (size_t) x * 4, 4);
    return juce::ByteOrder::swapIfBigEndian (value);
}

void SxImageRgbaBytes::getPixel (uint8_t* buffer, int x, int y) const noexcept
{
    if (x < 0 || y < 0 || x >= width || y >= height || pixels == nullptr)
        return;
    std::memcpy (buffer, getRowPointer (y) + (size_t) x * 4, 4);
}

// Unlike getPixel, this has no bounds test, so a bad position writes outside the array.
void SxImageRgbaBytes::setPixel (PackedArgb value, int x, int y) noexcept
{
    value = juce::ByteOrder::swapIfBigEndian (value);
    std::memcpy (getRowPointer (y) + (size_t) x * 4, &value, 4);
}

void SxImageRgbaBytes::getRow (uint8_t* buffer, int y) const noexcept
{
    std::memcpy (buffer, getRowPointer (y), (size_t) width * 4);
}

void SxImageRgbaBytes::putRow (const uint8_t* buffer, int y) noexcept
{
    std::memcpy (getRowPointer (y), buffer, (size_t) width * 4);
}

// The column buffer needs height entries. An x outside the image yields zeros here, but putColumn
// must be given one inside.
void SxImageRgbaBytes::getColumn (uint32_t* column, int x) const noexcept
{
    for (int y = 0; y < height; ++y)
        column[y] = getPixel (x, y);
}

void SxImageRgbaBytes::putColumn (const uint32_t* column, int x) noexcept
{
    for (int y = 0; y < height; ++y)
        setPixel (column[y], x, y);
}

void SxImageRgbaBytes::clear() noexcept
{
    if (pixels != nullptr)
        pixelMemory::zero (pixels, getByteCount());
}

void SxImageRgbaBytes::fill (PackedArgb value) noexcept
{
    fillRegion (nullptr, value);
}

void SxImageRgbaBytes::fillRegion (const PixelRegion* region, PackedArgb value) noexcept
{
    if (isEmpty())
        return;

    const auto r = clippedToImage (region, width, height);
    const int left = (int) r.left, top = (int) r.top, right = (int) r.right, bottom = (int) r.bottom;
    // Swapped once up front, so the loops can copy the same four bytes into each pixel.
    const auto stored = juce::ByteOrder::swapIfBigEndian (value);

    // The clipped edges are inclusive, hence <=: left 2 and right 4 fill three columns.
    for (int y = top; y <= bottom; ++y)
    {
        auto* row = getRowPointer (y);
        for (int x = left; x <= right; ++x)
            std::memcpy (row + (size_t) x * 4, &stored, 4);
    }
}

void SxImageRgbaBytes::copyPixelsFrom (const SxImageRgbaBytes& other) noexcept
{
    // Copying an image onto itself would hand memcpy overlapping ranges, which is undefined.
    if (isEmpty() || other.isEmpty() || &other == this)
        return;

    if (other.width == width && other.height == height)
    {
        pixelMemory::copy (pixels, other.pixels, getByteCount());
        return;
    }

    // Images of different sizes are aligned at the top left: copying 80 x 60 into 100 x 50 moves
    // 50 rows of 320 bytes and leaves the last 20 columns as they were.
    const int rows = std::min (height, other.height);
    const size_t rowBytes = (size_t) std::min (width, other.width) * 4;
    for (int y = 0; y < rows; ++y)
        std::memcpy (getRowPointer (y), other.getRowPointer (y), rowBytes);
}
