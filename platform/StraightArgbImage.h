#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform
{
/** The platform's immutable image handed to the writers when a picture is saved: width x
    height pixels of four bytes alpha, red, green, blue with straight alpha, rows of exactly
    width x 4 bytes. It either owns a copy of the pixels or borrows them from their owner,
    who is told through a release callback when the borrowing ends.
*/
class StraightArgbImage
{
public:
    /** Copies the pixels. */
    StraightArgbImage (const uint8_t* pixels, int width, int height);

    /** Borrows the pixels; releaseBorrowed runs when this image is destroyed. */
    StraightArgbImage (const uint8_t* pixels, int width, int height, std::function<void()> releaseBorrowed);

    ~StraightArgbImage();
    StraightArgbImage (const StraightArgbImage&) = delete;
    StraightArgbImage& operator= (const StraightArgbImage&) = delete;

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    size_t getBytesPerRow() const noexcept { return (size_t) width * 4; }
    const uint8_t* getPixels() const noexcept { return pixels; }
    bool ownsPixels() const noexcept { return ownedCopy != nullptr; }

private:
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> ownedCopy;
    const uint8_t* pixels = nullptr;
    std::function<void()> releaseBorrowed;
};
} // namespace platform
