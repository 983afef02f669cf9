#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace platform
{
/** The photo formats the reader accepts, recognised from the file's first bytes. */
enum class PhotoFormat
{
    unknown,
    jpeg,
    png,
    tiff,
    psd,
    bmp,
    jpeg2000,
    cameraRaw
};

/** Recognises the format from the leading bytes; a TIFF-structured file whose name ends in
    "NEF" or "CR2" (ignoring case) is a camera raw file.
*/
PhotoFormat sniffPhotoFormat (const void* leadingBytes, size_t numBytes, const juce::String& fileName);

/** Decodes photo files into straight-alpha A, R, G, B pixels: the common JPEG photos with
    libjpeg-turbo itself (JpegPhotoInput), everything else through OpenImageIO. The file
    is opened first (format recognised from its content, size and resolution read from its
    header), so the caller can refuse a picture before any pixel is decoded or allocated.
    Pixels come out as the file stores them: an EXIF orientation is not applied.
*/
class ImageFileReader
{
public:
    ImageFileReader();
    ~ImageFileReader();

    /** Opens the file and reads its header; false with getError() when it is no photo this
        program can decode. */
    bool open (const juce::File& file);

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    PhotoFormat getFormat() const noexcept { return format; }

    /** Resolution in pixels per inch from the header; 0 where the file gives none. */
    float getDpiWidth() const noexcept { return dpiWidth; }
    float getDpiHeight() const noexcept { return dpiHeight; }

    /** Decodes the whole picture into width x height x 4 bytes; false with getError() when the
        file turns out to be damaged or truncated. */
    bool decodeArgb (uint8_t* destination);

    const juce::String& getError() const noexcept { return error; }

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder;
    int width = 0;
    int height = 0;
    int channels = 0;
    PhotoFormat format = PhotoFormat::unknown;
    float dpiWidth = 0.0f;
    float dpiHeight = 0.0f;
    juce::String error;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageFileReader)
};
} // namespace platform
