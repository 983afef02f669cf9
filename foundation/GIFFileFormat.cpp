/*
 * Decodes the first picture of a GIF held wholly in memory. giflib pulls its bytes through a read
 * callback over that memory, while a loop walks the records: extensions may set the transparent
 * colour, and the first image descriptor ends the walk by decoding its frame. A failure before the
 * pixel rows gives a null image; one within them keeps the rows already decoded.
 */
#include "foundation/GIFFileFormat.h"

#include "foundation/ImageFormats.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <gif_lib.h>

namespace
{
struct MemorySource
{
    const uint8_t* data;
    size_t size;
    size_t position;
};

int readFromMemory (GifFileType* gif, GifByteType* destination, int length)
{
    auto* source = static_cast<MemorySource*> (gif->UserData);
    // Position never passes size, since each read advances by at most what is left, so this
    // unsigned subtraction cannot wrap.
    const auto available = source->size - source->position;
    const auto count = std::min ((size_t) std::max (length, 0), available);
    if (count > 0)
        std::memcpy (destination, source->data + source->position, count);
    source->position += count;
    return (int) count;
}

struct GifCloser
{
    void operator() (GifFileType* gif) const { DGifCloseFile (gif, nullptr); }
};

/** Skips an extension's blocks, reading the transparent colour from a graphic control block. */
bool readExtension (GifFileType* gif, int& transparent)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension (gif, &code, &block) != GIF_OK)
        return false;

    // A control block without a transparent colour sets NO_TRANSPARENT_COLOR, so the last readable
    // one before the picture decides. The first byte of a block is its length.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr)
    {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB ((size_t) block[0], block + 1, &control) == GIF_OK)
            transparent = control.TransparentColor;
    }

    // The remaining blocks must be read through to the null one, or the next record would start in
    // the middle of this extension.
    while (block != nullptr)
        if (DGifGetExtensionNext (gif, &block) != GIF_OK)
            return false;
    return true;
}

/** The rows in the order an interlaced picture stores them. */
std::vector<int> rowOrder (int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve ((size_t) height);
    if (! interlaced)
    {
        for (int y = 0; y < height; ++y)
            rows.push_back (y);
        return rows;
    }
    // Four passes fill the gaps between earlier rows. A height of 10 gives 0 8, then 4, then 2 6,
    // then 1 3 5 7 9.
    const int starts[] = { 0, 4, 2, 1 };
    const int steps[] = { 8, 8, 4, 2 };
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass])
            rows.push_back (y);
    return rows;
}

juce::Image readFrame (GifFileType* gif, int transparent)
{
    if (DGifGetImageDesc (gif) != GIF_OK)
        return {};

    const auto& frame = gif->Image;
    // The frame's own palette takes precedence over the one shared by the file.
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    const int width = frame.Width, height = frame.Height;
    if (colours == nullptr || colours->Colors == nullptr || ! imageFormats::isDecodableSize (width, height))
        return {};

    const bool withAlpha = transparent >= 0;
    // Cleared on creation, because rows that are never reached after a read error keep these
    // zeros.
    juce::Image image (withAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, true);
    const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
    std::vector<GifPixelType> line ((size_t) width);

    for (const int y : rowOrder (height, frame.Interlace))
    {
        if (DGifGetLine (gif, line.data(), width) != GIF_OK)
        {
            // In an interlaced picture the missing rows lie scattered between decoded ones, not
            // just at the bottom.
            imageFormats::markIncomplete (image);
            break;
        }

        auto* dest = out.getLinePointer (y);
        for (int x = 0; x < width; ++x, dest += out.pixelStride)
        {
            const int index = line[(size_t) x];
            // An index past the palette's end becomes black; entry 0 is only referenced to keep
            // the access in range.
            const bool known = index < colours->ColorCount;
            const auto& c = colours->Colors[known ? index : 0];
            const uint8_t r = known ? c.Red : 0, g = known ? c.Green : 0, b = known ? c.Blue : 0;
            // Alpha is only 0 or 255 here, so premultiplying comes down to zeroing the colours of
            // transparent pixels.
            if (withAlpha)
                reinterpret_cast<juce::PixelARGB*> (dest)->setARGB (index == transparent ? 0 : 255,
                                                                   index == transparent ? 0 : r,
                                                                   index == transparent ? 0 : g,
                                                                   index == transparent ? 0 : b);
            else
                reinterpret_cast<juce::PixelRGB*> (dest)->setARGB (255, r, g, b);
        }
    }
    image.getProperties()->set ("originalImageHadAlpha", withAlpha);
    return image;
}
} // namespace

bool GIFFileFormat::canUnderstand (juce::InputStream& input)
{
    // Moves the stream on by six bytes; decodeImage reads from the current position, so the stream
    // has to be back at the signature before it runs.
    char header[6];
    return input.read (header, 6) == 6
        && (std::memcmp (header, "GIF87a", 6) == 0 || std::memcmp (header, "GIF89a", 6) == 0);
}

juce::Image GIFFileFormat::decodeImage (juce::InputStream& input)
{
    juce::MemoryBlock data;
    input.readIntoMemoryBlock (data);
    MemorySource source { static_cast<const uint8_t*> (data.getData()), data.getSize(), 0 };

    int error = 0;
    // Declared after the source and the data, so it is closed before the memory its callback reads
    // goes away.
    std::unique_ptr<GifFileType, GifCloser> gif (DGifOpen (&source, readFromMemory, &error));
    if (gif == nullptr)
        return {};

    int transparent = NO_TRANSPARENT_COLOR;
    for (;;)
    {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType (gif.get(), &record) != GIF_OK)
            return {};

        if (record == EXTENSION_RECORD_TYPE)
        {
            if (! readExtension (gif.get(), transparent))
                return {};
        }
        else if (record == IMAGE_DESC_RECORD_TYPE)
        {
            return readFrame (gif.get(), transparent);
        }
        else
        {
            // The file ended, or held an unknown record, before any picture.
            return {};
        }
    }
}
