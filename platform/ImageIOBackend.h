#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform
{
/** The photo decoders of OpenImageIO, reached through a module that the program loads the first
    time a photo is decoded. OpenImageIO brings a few hundred libraries with it (video, GIS and
    medical codecs among them) whose loading and start-up would otherwise cost every start of the
    program, and of each test process, most of a second. The module holds only the calls into
    OpenImageIO and knows nothing of the program's own types.
*/
class ImageIOBackend
{
public:
    /** What a file's header says. Resolution comes as stored, with its unit ("in", "cm", ...). */
    struct Header
    {
        int width = 0;
        int height = 0;
        int depth = 0;
        int channels = 0;
        float xResolution = 0.0f;
        float yResolution = 0.0f;
        std::string resolutionUnit;
    };

    /** An opened file whose pixels have not been decoded yet. */
    class Input
    {
    public:
        virtual ~Input() = default;

        virtual const Header& getHeader() const = 0;

        /** Decodes channels [first, end) of the whole picture as bytes, each pixel xStride bytes
            after the previous one and each row yStride bytes after the previous one. */
        virtual bool readChannels (int first, int end, uint8_t* destination, std::ptrdiff_t xStride,
                                   std::ptrdiff_t yStride) = 0;

        /** The decoder's errors and warnings so far (a truncated file only warns). */
        virtual std::string getErrors() = 0;
    };

    virtual ~ImageIOBackend() = default;

    /** Opens the file with the named decoder ("jpeg", "png", "tiff", "psd", "bmp", "jpeg2000",
        "raw"), keeping alpha straight and turning camera raw files into sRGB; nullptr with the
        reason in error. */
    virtual std::unique_ptr<Input> open (const std::string& path, const std::string& decoder, std::string& error) = 0;
};

/** The backend, loaded on first use from the module beside the program; nullptr (with the
    loader's message in error) when the module cannot be loaded. Safe from any thread. */
ImageIOBackend* getImageIOBackend (std::string& error);
} // namespace platform

/** The module's one entry point. */
extern "C" platform::ImageIOBackend* murovelImageIOBackend();
