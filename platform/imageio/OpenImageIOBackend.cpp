// The module that holds the program's calls into OpenImageIO (see platform/ImageIOBackend.h).
// It is loaded with dlopen on first use, so it links nothing of the program's but OpenImageIO.

#include "platform/ImageIOBackend.h"

#include <OpenImageIO/imageio.h>

namespace
{
class OpenImageIOInput final : public platform::ImageIOBackend::Input
{
public:
    // Takes over the opened reader and copies the header fields out of spec, which is a local of
    // open and gone once that returns. A picture without resolution attributes gets 0 for both
    // resolutions and an empty unit.
    OpenImageIOInput (std::unique_ptr<OIIO::ImageInput> openedInput, const OIIO::ImageSpec& spec)
        : input (std::move (openedInput))
    {
        header.width = spec.width;
        header.height = spec.height;
        header.depth = spec.depth;
        header.channels = spec.nchannels;
        header.xResolution = spec.get_float_attribute ("XResolution", 0.0f);
        header.yResolution = spec.get_float_attribute ("YResolution", 0.0f);
        header.resolutionUnit = spec.get_string_attribute ("ResolutionUnit");
    }

    const platform::ImageIOBackend::Header& getHeader() const override { return header; }

    bool readChannels (int first, int end, uint8_t* destination, std::ptrdiff_t xStride, std::ptrdiff_t yStride) override
    {
        // Reads the first subimage at its full-size level, converted to 8 bits; end is exclusive.
        // Strides count bytes: channels 0 to 3 with an xStride of 4 fill three bytes of each pixel
        // and leave the fourth alone.
        return input->read_image (0, 0, first, end, OIIO::TypeDesc::UINT8, destination, xStride, yStride);
    }

    // Fetching the message also clears it, so a second call without a new failure gives an empty
    // string.
    std::string getErrors() override { return input->geterror(); }

private:
    std::unique_ptr<OIIO::ImageInput> input;
    platform::ImageIOBackend::Header header;
};

class OpenImageIOBackend final : public platform::ImageIOBackend
{
public:
    std::unique_ptr<Input> open (const std::string& path, const std::string& decoder, std::string& error) override
    {
        // Straight alpha stays straight: the program's pictures are not premultiplied.
        OIIO::ImageSpec config;
        config.attribute ("oiio:UnassociatedAlpha", 1);
        if (decoder == "raw")
            config.attribute ("raw:ColorSpace", "sRGB");

        // The decoder name picks the reader, and false leaves the opening to the call below.
        auto input = OIIO::ImageInput::create (decoder, false, &config);
        OIIO::ImageSpec spec;
        if (input == nullptr || ! input->open (path, spec, config))
        {
            // Without a reader there is no object to ask, so the message comes from the
            // library-wide error.
            error = input != nullptr ? input->geterror() : OIIO::geterror();
            return nullptr;
        }
        return std::make_unique<OpenImageIOInput> (std::move (input), spec);
    }
};
} // namespace

// The unmangled name and default visibility let dlsym find this entry. The backend is built on the
// first call and shared by later ones; callers must not delete it.
extern "C" __attribute__ ((visibility ("default"))) platform::ImageIOBackend* murovelImageIOBackend()
{
    static OpenImageIOBackend backend;
    return &backend;
}
