#include "platform/ImageFileWriter.h"

#include "platform/ExifMetadata.h"
#include "platform/StraightArgbImage.h"

#include <OpenImageIO/imageio.h>
#include <openjpeg.h>
#include <tiffio.h>

#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform
{
namespace
{
bool hasTransparentPixels (const StraightArgbImage& image)
{
    const auto* p = image.getPixels();
    const auto count = (size_t) image.getWidth() * (size_t) image.getHeight();
    for (size_t i = 0; i < count; ++i)
        if (p[i * 4] != 255)
            return true;
    return false;
}

/** Writes colour (and alpha) rows through OpenImageIO. Colour alone is read in place from the
    A, R, G, B pixels; with alpha, rows are reordered to R, G, B, A a band at a time. */
bool writeWithOpenImageIO (const StraightArgbImage& image, const juce::File& file, const ImageWriteSettings& settings,
                           bool withAlpha, juce::String& error)
{
    const char* plugin = settings.format == SaveFormat::jpeg ? "jpeg" : settings.format == SaveFormat::png ? "png" : "tiff";
    auto output = OIIO::ImageOutput::create (plugin);
    if (output == nullptr)
    {
        error = "No writer for the format.";
        return false;
    }

    const int width = image.getWidth(), height = image.getHeight();
    OIIO::ImageSpec spec (width, height, withAlpha ? 4 : 3, OIIO::TypeDesc::UINT8);
    if (withAlpha)
        spec.alpha_channel = 3;
    spec.attribute ("oiio:UnassociatedAlpha", 1);
    spec.attribute ("XResolution", settings.dpiWidth);
    spec.attribute ("YResolution", settings.dpiHeight);
    spec.attribute ("ResolutionUnit", "in");
    switch (settings.format)
    {
        case SaveFormat::jpeg:
            spec.attribute ("Compression", "jpeg:" + std::to_string (juce::jlimit (1, 100, settings.quality)));
            break;
        case SaveFormat::png:
            // Fast deflate over the "sub" row filter: on photos about the size of the slowest
            // settings at a third of their time.
            spec.attribute ("png:compressionLevel", 1);
            spec.attribute ("png:filter", 16);
            break;
        case SaveFormat::tiff:
            spec.attribute ("Compression", "lzw");
            break;
        case SaveFormat::jpeg2000:
            break;
    }

    if (! output->open (file.getFullPathName().toStdString(), spec))
    {
        error = juce::String (output->geterror()).trim();
        return false;
    }

    bool ok = true;
    const auto* pixels = image.getPixels();
    const auto rowBytes = (size_t) width * 4;
    if (! withAlpha)
    {
        ok = output->write_image (OIIO::TypeDesc::UINT8, pixels + 1, 4, (OIIO::stride_t) rowBytes);
    }
    else
    {
        constexpr int bandRows = 64;
        std::vector<uint8_t> band (rowBytes * bandRows);
        for (int y = 0; ok && y < height; y += bandRows)
        {
            const int rows = std::min (bandRows, height - y);
            const auto* src = pixels + (size_t) y * rowBytes;
            for (size_t i = 0; i < (size_t) rows * (size_t) width; ++i)
            {
                band[i * 4] = src[i * 4 + 1];
                band[i * 4 + 1] = src[i * 4 + 2];
                band[i * 4 + 2] = src[i * 4 + 3];
                band[i * 4 + 3] = src[i * 4];
            }
            ok = output->write_scanlines (y, y + rows, 0, OIIO::TypeDesc::UINT8, band.data());
        }
    }
    ok = output->close() && ok;
    if (! ok)
        error = juce::String (output->geterror()).trim();
    return ok;
}

int resolutionLevelsFor (int width, int height)
{
    int levels = 1;
    for (int side = std::min (width, height); side >= 2 && levels < 6; side /= 2)
        ++levels;
    return levels;
}

bool writeJpeg2000 (const StraightArgbImage& image, const juce::File& file, const ImageWriteSettings& settings,
                    bool withAlpha, juce::String& error)
{
    const int width = image.getWidth(), height = image.getHeight();
    const int numComponents = withAlpha ? 4 : 3;

    opj_image_cmptparm_t parameters[4] = {};
    for (auto& c : parameters)
    {
        c.dx = c.dy = 1;
        c.w = (OPJ_UINT32) width;
        c.h = (OPJ_UINT32) height;
        c.prec = 8;
        c.sgnd = 0;
    }
    std::unique_ptr<opj_image_t, decltype (&opj_image_destroy)> jp2Image (
        opj_image_create ((OPJ_UINT32) numComponents, parameters, OPJ_CLRSPC_SRGB), &opj_image_destroy);
    if (jp2Image == nullptr)
    {
        error = "Not enough memory for the JPEG 2000 encoder.";
        return false;
    }
    jp2Image->x1 = (OPJ_UINT32) width;
    jp2Image->y1 = (OPJ_UINT32) height;
    if (withAlpha)
        jp2Image->comps[3].alpha = 1;

    const auto* pixels = image.getPixels();
    const auto count = (size_t) width * (size_t) height;
    for (size_t i = 0; i < count; ++i)
    {
        const auto* p = pixels + i * 4;
        jp2Image->comps[0].data[i] = p[1];
        jp2Image->comps[1].data[i] = p[2];
        jp2Image->comps[2].data[i] = p[3];
        if (withAlpha)
            jp2Image->comps[3].data[i] = p[0];
    }

    opj_cparameters_t p;
    opj_set_default_encoder_parameters (&p);
    p.tcp_numlayers = 1;
    p.cp_disto_alloc = 1;
    const bool lossless = settings.quality >= 100;
    p.tcp_rates[0] = lossless ? 0.0f : jpeg2000CompressionRatio (settings.quality);
    p.irreversible = lossless ? 0 : 1;
    p.tcp_mct = 1;
    p.numresolution = resolutionLevelsFor (width, height);

    std::unique_ptr<opj_codec_t, decltype (&opj_destroy_codec)> codec (opj_create_compress (OPJ_CODEC_JP2), &opj_destroy_codec);
    if (codec == nullptr || ! opj_setup_encoder (codec.get(), &p, jp2Image.get()))
    {
        error = "The JPEG 2000 encoder refused the picture.";
        return false;
    }
    opj_codec_set_threads (codec.get(), (int) std::max (1u, std::thread::hardware_concurrency()));

    std::unique_ptr<opj_stream_t, decltype (&opj_stream_destroy)> stream (
        opj_stream_create_default_file_stream (file.getFullPathName().toRawUTF8(), OPJ_FALSE), &opj_stream_destroy);
    if (stream == nullptr)
    {
        error = "The file could not be created.";
        return false;
    }

    const bool ok = opj_start_compress (codec.get(), jp2Image.get(), stream.get())
                    && opj_encode (codec.get(), stream.get())
                    && opj_end_compress (codec.get(), stream.get());
    if (! ok)
        error = "The JPEG 2000 encoder failed.";
    return ok;
}

/** OpenImageIO's TIFF writer stores the horizontal resolution for both directions; the two
    values are set again through libtiff. */
bool setTiffResolution (const juce::File& file, float dpiWidth, float dpiHeight)
{
    TIFFSetWarningHandler (nullptr);
    TIFF* tiff = TIFFOpen (file.getFullPathName().toRawUTF8(), "r+");
    if (tiff == nullptr)
        return false;
    const bool ok = TIFFSetField (tiff, TIFFTAG_XRESOLUTION, dpiWidth) == 1
                    && TIFFSetField (tiff, TIFFTAG_YRESOLUTION, dpiHeight) == 1
                    && TIFFSetField (tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) == 1
                    && TIFFRewriteDirectory (tiff) == 1;
    TIFFClose (tiff);
    return ok;
}

bool flushToDisk (const juce::File& file)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync (fd) == 0;
    ::close (fd);
    return ok;
}
} // namespace

float jpeg2000CompressionRatio (int quality) noexcept
{
    return 1.0f + (float) (100 - juce::jlimit (0, 99, quality)) * 0.5f;
}

bool writeImageFile (const StraightArgbImage& image, const juce::File& destination,
                     const ImageWriteSettings& settings, juce::String& error)
{
    error = {};
    if (image.getPixels() == nullptr || image.getWidth() <= 0 || image.getHeight() <= 0)
    {
        error = "There is no picture to save.";
        return false;
    }
    const auto folder = destination.getParentDirectory();
    if (! folder.isDirectory())
    {
        error = "The folder " + folder.getFullPathName().quoted() + " does not exist.";
        return false;
    }

    // The extension stays the destination's: some writers check it.
    const auto temporary = folder.getNonexistentChildFile ("." + destination.getFileNameWithoutExtension() + "-saving",
                                                           destination.getFileExtension(), false);
    const bool withAlpha = settings.format != SaveFormat::jpeg && hasTransparentPixels (image);

    bool ok = settings.format == SaveFormat::jpeg2000 ? writeJpeg2000 (image, temporary, settings, withAlpha, error)
                                                      : writeWithOpenImageIO (image, temporary, settings, withAlpha, error);
    if (ok && settings.format == SaveFormat::tiff && ! setTiffResolution (temporary, settings.dpiWidth, settings.dpiHeight))
    {
        ok = false;
        error = "The picture's resolution could not be written.";
    }
    if (ok && ! writeExifDictionary (temporary, settings.exif, image.getWidth(), image.getHeight(),
                                     settings.dpiWidth, settings.dpiHeight))
    {
        ok = false;
        error = "The picture's EXIF data could not be written.";
    }
    if (ok && ! flushToDisk (temporary))
    {
        ok = false;
        error = "The file could not be written to the disk.";
    }
    if (ok && std::rename (temporary.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) != 0)
    {
        ok = false;
        error = "The file could not be put in place.";
    }
    if (! ok)
    {
        temporary.deleteFile();
        if (error.isEmpty())
            error = "The file could not be written.";
    }
    return ok;
}
} // namespace platform
