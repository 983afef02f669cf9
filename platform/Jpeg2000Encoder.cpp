/*
 * Encodes a picture as a JPEG 2000 file with OpenJPEG. The pixels are split into one plane per
 * channel, the codec is set up for lossless or rate-limited coding, and its output stream calls
 * back into the Sink. The stream also seeks, which goes straight to the sink's descriptor, so the
 * sink has to be a file and not a memory vector.
 */
#include "platform/PictureEncoders.h"

#include <cstring>
#include <thread>
#include <unistd.h>

#include <openjpeg.h>

namespace platform::encoders
{
namespace
{
// Adds a level for each halving of the shorter side, up to 6, so that small pictures are not split
// further than they have pixels. A side of 5 goes 5, 2 and gives 3 levels; a side of 1 gives 1.
int resolutionLevelsFor (int width, int height)
{
    int levels = 1;
    for (int side = std::min (width, height); side >= 2 && levels < 6; side /= 2)
        ++levels;
    return levels;
}

OPJ_SIZE_T writeToSink (void* data, OPJ_SIZE_T size, void* user)
{
    // OpenJPEG takes -1 as a failed write; the reason stays in the sink for the final message.
    return static_cast<Sink*> (user)->write (data, size) ? size : (OPJ_SIZE_T) -1;
}

OPJ_OFF_T skipInSink (OPJ_OFF_T bytes, void* user)
{
    return ::lseek (static_cast<Sink*> (user)->descriptor, (off_t) bytes, SEEK_CUR) < 0 ? -1 : bytes;
}

OPJ_BOOL seekInSink (OPJ_OFF_T position, void* user)
{
    return ::lseek (static_cast<Sink*> (user)->descriptor, (off_t) position, SEEK_SET) < 0 ? OPJ_FALSE : OPJ_TRUE;
}

void ignoreMessage (const char*, void*) {}
} // namespace

bool writeJpeg2000 (const StraightArgbImage& image, Sink& sink, const ImageWriteSettings& settings, bool withAlpha,
                    juce::String& error)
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
    // opj_image_create sizes the planes but not the picture's area, whose far corner is set here;
    // the near corner stays at 0, 0.
    jp2Image->x1 = (OPJ_UINT32) width;
    jp2Image->y1 = (OPJ_UINT32) height;
    // Marks the fourth plane as opacity, so that readers do not take it for another colour.
    if (withAlpha)
        jp2Image->comps[3].alpha = 1;

    auto* planes = jp2Image->comps;
    // Each row fills its own stretch of the planes, so the bands need no lock.
    inParallel (height, 16, [&] (int firstRow, int endRow)
    {
        for (int y = firstRow; y < endRow; ++y)
        {
            const auto* p = image.getPixels() + (size_t) y * image.getBytesPerRow();
            const size_t start = (size_t) y * (size_t) width;
            for (size_t i = start; i < start + (size_t) width; ++i, p += 4)
            {
                planes[0].data[i] = p[1];
                planes[1].data[i] = p[2];
                planes[2].data[i] = p[3];
                if (withAlpha)
                    planes[3].data[i] = p[0];
            }
        }
    });

    opj_cparameters_t p;
    opj_set_default_encoder_parameters (&p);
    p.tcp_numlayers = 1;
    // Makes the encoder share out its bytes by the rate set below.
    p.cp_disto_alloc = 1;
    const bool lossless = settings.quality >= 100;
    // A rate of 0 asks for no loss; quality 80 asks for a ratio of 11.
    p.tcp_rates[0] = lossless ? 0.0f : jpeg2000CompressionRatio (settings.quality);
    // Lossless coding needs the reversible wavelet, as the irreversible one rounds.
    p.irreversible = lossless ? 0 : 1;
    // The colour transform mixes the first three planes and leaves alpha out.
    p.tcp_mct = 1;
    p.numresolution = resolutionLevelsFor (width, height);

    std::unique_ptr<opj_codec_t, decltype (&opj_destroy_codec)> codec (opj_create_compress (OPJ_CODEC_JP2), &opj_destroy_codec);
    if (codec == nullptr || ! opj_setup_encoder (codec.get(), &p, jp2Image.get()))
    {
        error = "The JPEG 2000 encoder refused the picture.";
        return false;
    }
    opj_set_error_handler (codec.get(), ignoreMessage, nullptr);
    opj_set_warning_handler (codec.get(), ignoreMessage, nullptr);
    opj_set_info_handler (codec.get(), ignoreMessage, nullptr);
    opj_codec_set_threads (codec.get(), (int) std::max (1u, std::thread::hardware_concurrency()));

    std::unique_ptr<opj_stream_t, decltype (&opj_stream_destroy)> stream (opj_stream_create (1 << 20, OPJ_FALSE),
                                                                          &opj_stream_destroy);
    if (stream == nullptr)
    {
        error = "Not enough memory for the JPEG 2000 encoder.";
        return false;
    }
    // No release function is given, because the sink belongs to the caller and outlives the
    // stream.
    opj_stream_set_user_data (stream.get(), &sink, nullptr);
    opj_stream_set_write_function (stream.get(), writeToSink);
    opj_stream_set_skip_function (stream.get(), skipInSink);
    opj_stream_set_seek_function (stream.get(), seekInSink);

    // The order is fixed, and a failed step skips the rest. The last one flushes the buffered
    // bytes, so its result counts as much as the others.
    const bool ok = opj_start_compress (codec.get(), jp2Image.get(), stream.get())
                    && opj_encode (codec.get(), stream.get())
                    && opj_end_compress (codec.get(), stream.get());
    // A write error is preferred to the general message, since it names the real cause.
    if (! ok)
        error = sink.errorNumber != 0 ? sink.describeFailure()
                                      : juce::String ("The JPEG 2000 encoder failed.");
    return ok;
}
} // namespace platform::encoders
