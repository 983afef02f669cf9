/*
 * Moves pictures between the framework's images and PNG data through libpng, with memory and
 * stream callbacks in place of files. Errors raised in libpng or in a callback go through jumpOut
 * to the latest setjmp, whose function then returns false. Reading runs in two guarded stages,
 * header then rows, so the picture can be checked for size and allocated between them. Writing
 * converts one row at a time into a shared buffer. Objects with destructors stay in the outer
 * functions, which the jumps never cross.
 */
#include "foundation/PNGFileFormat.h"

#include "foundation/ImageFormats.h"

#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

namespace
{
// A refused write becomes a libpng error, so writePng stops at once and returns false.
void writeToStream (png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<juce::OutputStream*> (png_get_io_ptr (png));
    if (! out->write (data, length))
        png_error (png, "write failed");
}

// Passing null to png_set_write_fn instead would select libpng's default flush, which treats the
// stream pointer as a C FILE.
void flushNothing (png_structp) {}
void stayQuiet (png_structp, png_const_charp) {}

// libpng's default error handler jumps through png_jmpbuf as well, but also prints.
void jumpOut (png_structp png, png_const_charp)
{
    // The 1 is what setjmp returns the second time, which the callers tell apart from the 0 of the
    // direct call.
    png_longjmp (png, 1);
}

/** Everything libpng touches, made before the jump point so that an error unwinds nothing
    that has a destructor.
*/
struct PngJob
{
    const juce::Image::BitmapData* pixels;
    std::vector<uint8_t>* row;
    bool withAlpha;
    png_uint_32 pixelsPerMetreX, pixelsPerMetreY;
};

// A read cursor over borrowed bytes; position never exceeds size, so the subtraction in
// readFromMemory cannot wrap.
struct MemorySource
{
    const uint8_t* data;
    size_t size;
    size_t position;
};

void readFromMemory (png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<MemorySource*> (png_get_io_ptr (png));
    if (length > source->size - source->position)
        png_error (png, "truncated");
    std::memcpy (out, source->data + source->position, length);
    source->position += length;
}

/** Reads the header and sets the transforms that give 8-bit rows in the framework's pixel
    layout (blue, green, red, then alpha when there is one); false on any error.
*/
bool readPngHeader (png_structp png, png_infop info, bool& hasAlpha)
{
    // The jump point is valid only while this function is active, which is why readPngRows has to
    // set its own.
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;
    png_set_user_limits (png, 65535, 65535);
    png_read_info (png, info);
    const auto colourType = png_get_color_type (png, info);
    // Taken before the transforms change the reported layout. A tRNS chunk counts as alpha because
    // png_set_expand turns it into a full alpha channel.
    hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid (png, info, PNG_INFO_tRNS) != 0;
    png_set_expand (png);
    png_set_strip_16 (png);
    png_set_gray_to_rgb (png);
    png_set_bgr (png);
    png_set_interlace_handling (png);
    png_read_update_info (png, info);
    // Confirms that the transforms gave packed rows, for example 300 bytes for 100 opaque pixels
    // or 400 with alpha; another size would not fit the picture's rows.
    return png_get_rowbytes (png, info) == (size_t) png_get_image_width (png, info) * (hasAlpha ? 4 : 3);
}

bool readPngRows (png_structp png, png_bytepp rows)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;
    png_read_image (png, rows);
    return true;
}

void fillRow (const PngJob& job, int y)
{
    const auto& pixels = *job.pixels;
    auto* out = job.row->data();
    const uint8_t* in = pixels.getLinePointer (y);
    // Steps by pixelStride because the picture's pixels may lie further apart than their own size.
    for (int x = 0; x < pixels.width; ++x, in += pixels.pixelStride)
    {
        if (job.withAlpha)
        {
            // Works on a copy: PNG stores straight alpha, and the source picture must keep its
            // premultiplied pixels.
            auto p = *reinterpret_cast<const juce::PixelARGB*> (in);
            p.unpremultiply();
            *out++ = p.getRed();
            *out++ = p.getGreen();
            *out++ = p.getBlue();
            *out++ = p.getAlpha();
        }
        else
        {
            const auto* p = reinterpret_cast<const juce::PixelRGB*> (in);
            *out++ = p->getRed();
            *out++ = p->getGreen();
            *out++ = p->getBlue();
        }
    }
}

bool writePng (const PngJob& job, juce::OutputStream& out)
{
    png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, jumpOut, stayQuiet);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct (png);
    if (info == nullptr)
    {
        png_destroy_write_struct (&png, nullptr);
        return false;
    }
    // Any later libpng error in this function lands here, and both structures are freed before
    // returning.
    if (setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_write_struct (&png, &info);
        return false;
    }

    png_set_write_fn (png, &out, writeToStream, flushNothing);
    png_set_IHDR (png, info, (png_uint_32) job.pixels->width, (png_uint_32) job.pixels->height, 8,
                  job.withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                  PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);

    png_color_8 significantBits {};
    significantBits.red = significantBits.green = significantBits.blue = 8;
    // Zero for RGB, which has no alpha channel to describe.
    significantBits.alpha = job.withAlpha ? 8 : 0;
    png_set_sBIT (png, info, &significantBits);
    png_set_pHYs (png, info, job.pixelsPerMetreX, job.pixelsPerMetreY, PNG_RESOLUTION_METER);
    png_write_info (png, info);

    for (int y = 0; y < job.pixels->height; ++y)
    {
        fillRow (job, y);
        png_write_row (png, job.row->data());
    }
    png_write_end (png, info);
    png_destroy_write_struct (&png, &info);
    return true;
}
} // namespace

// Zero, negative and NaN resolutions all give 0, because the test is written as "not greater than
// zero".
uint32_t PNGFileFormat::pixelsPerMetre (float dotsPerInch) noexcept
{
    const float perMetre = dotsPerInch * 39.3701f;
    // PNG keeps four-byte numbers below 2^31; out-of-range resolutions are limited to that.
    if (! (perMetre > 0.0f))
        return 0;
    // As a float this limit rounds up to 2^31; the largest float below it, 2147483520, still fits,
    // so the cast further down stays in range.
    if (perMetre >= 2147483647.0f)
        return 2147483647u;
    return (uint32_t) perMetre;
}

juce::Image PNGFileFormat::decodeImage (juce::InputStream& input)
{
    juce::MemoryBlock data;
    input.readIntoMemoryBlock (data);
    // Points into data, which must therefore stay alive and unchanged until reading ends.
    MemorySource source { static_cast<const uint8_t*> (data.getData()), data.getSize(), 0 };

    png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, jumpOut, stayQuiet);
    if (png == nullptr)
        return {};
    png_infop info = png_create_info_struct (png);
    juce::Image image;
    bool hasAlpha = false;
    if (info != nullptr)
    {
        png_set_read_fn (png, &source, readFromMemory);
        if (readPngHeader (png, info, hasAlpha))
        {
            const auto width = (int) png_get_image_width (png, info);
            const auto height = (int) png_get_image_height (png, info);
            if (imageFormats::isDecodableSize (width, height))
            {
                // Rows go straight into a cleared picture: rows a header promises but the data
                // never delivers cost no memory, and there is no second copy.
                image = juce::Image (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, true);
                bool whole = false;
                {
                    // Scoped so that the pixel access ends before the picture is dropped or
                    // returned.
                    const juce::Image::BitmapData out (image, juce::Image::BitmapData::readWrite);
                    // libpng writes packed pixels, so a picture with any other stride is refused:
                    // whole stays false and the result is a null image.
                    if (out.pixelStride == (hasAlpha ? 4 : 3))
                    {
                        std::vector<png_bytep> rows ((size_t) height);
                        for (int y = 0; y < height; ++y)
                            rows[(size_t) y] = out.getLinePointer (y);
                        // An error part way through, such as truncated data, leaves whole false,
                        // and the partly filled picture is discarded.
                        whole = readPngRows (png, rows.data());
                    }
                    // libpng delivers straight alpha while the framework's ARGB is premultiplied,
                    // so the rows are converted in place once they are complete.
                    if (whole && hasAlpha)
                        for (int y = 0; y < height; ++y)
                        {
                            auto* p = reinterpret_cast<juce::PixelARGB*> (out.getLinePointer (y));
                            for (int x = 0; x < width; ++x)
                                p[x].premultiply();
                        }
                }
                if (! whole)
                    image = {};
            }
        }
    }
    // Reached on success and failure alike, including when the info structure could not be made.
    png_destroy_read_struct (&png, info != nullptr ? &info : nullptr, nullptr);
    return image;
}

bool PNGFileFormat::writeImageToStream (const juce::Image& sourceImage, juce::OutputStream& destStream)
{
    if (! sourceImage.isValid())
        return false;

    // The framework's writer would read single-channel rows as four-byte pixels.
    const bool withAlpha = sourceImage.getFormat() != juce::Image::RGB;
    const auto image = withAlpha ? sourceImage.convertedToFormat (juce::Image::ARGB) : sourceImage;
    // The job only borrows pixels and row, so both must outlive the writePng call.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    std::vector<uint8_t> row ((size_t) pixels.width * (withAlpha ? 4 : 3));

    PngJob job;
    job.pixels = &pixels;
    job.row = &row;
    job.withAlpha = withAlpha;
    job.pixelsPerMetreX = pixelsPerMetre ((float) imageFormats::getImageProperty (sourceImage, "resX", 72));
    job.pixelsPerMetreY = pixelsPerMetre ((float) imageFormats::getImageProperty (sourceImage, "resY", 72));
    return writePng (job, destStream);
}
