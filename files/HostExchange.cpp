/*
 * Reads the picture file a host program leaves on disk, turns its pixels into the program's own
 * images and packs a result back into the host's layout. HostExchangeFile does the bounded reads
 * and writes; readHostImageFile fills a HostImageFile with it, convertHostPixels makes picture and
 * mask from that, and packHostPixels with writeHostImageFile goes the other way. The record read
 * at the start is needed again for packing, since it fixes row length and sample order. Masks are
 * inverted in both directions, because the host keeps 255 for selected and the program's own masks
 * keep 0.
 */
#include "files/HostExchange.h"

#include "foundation/ImageFormats.h"
#include "foundation/AlphaRegionCopy.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/Utf8Text.h"

#include <lcms2.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace hostExchange
{
// In modes 3 and 11 extraPlanes is one less than the number of samples: 2 is colour alone, 3 adds
// alpha and 4 adds the mask as a fifth sample. Mode 11 holds the same samples in two bytes each,
// so 3 gives 8 bytes. Mode 10 ignores the value, and 0 marks a layout that is not supported.
int bytesPerPixel (int extraPlanes, int imageMode) noexcept
{
    switch (imageMode)
    {
        case 1: return extraPlanes == 0 ? 1 : extraPlanes == 1 ? 2 : 0;
        case 10: return 2;
        case 3: return extraPlanes >= 2 && extraPlanes <= 4 ? extraPlanes + 1 : 0;
        case 11: return extraPlanes >= 2 && extraPlanes <= 4 ? 2 * (extraPlanes + 1) : 0;
        default: return 0;
    }
}

// The file ---------------------------------------------------------------------------------

HostExchangeFile::HostExchangeFile (const juce::String& path, const char* mode)
{
    if (path.isNotEmpty())
        file = std::fopen (path.toRawUTF8(), mode);
}

HostExchangeFile::~HostExchangeFile()
{
    close();
}

// True just for an open file whose last buffered bytes were also written. The pointer is cleared
// either way, so the destructor does not close the stream a second time.
bool HostExchangeFile::close()
{
    const bool closed = file != nullptr && std::fclose (file) == 0;
    file = nullptr;
    return closed;
}

bool HostExchangeFile::readBytes (void* destination, size_t numBytes)
{
    return file != nullptr && (numBytes == 0 || std::fread (destination, 1, numBytes, file) == numBytes);
}

bool HostExchangeFile::readInt (int& value)
{
    uint8_t b[4];
    if (! readBytes (b, 4))
        return false;
    // Low byte first whatever the machine's own order: 01 02 00 00 reads as 513.
    value = (int) ((uint32_t) b[0] | ((uint32_t) b[1] << 8) | ((uint32_t) b[2] << 16) | ((uint32_t) b[3] << 24));
    return true;
}

bool HostExchangeFile::writeInt (int value)
{
    const auto v = (uint32_t) value;
    const uint8_t b[4] = { (uint8_t) v, (uint8_t) (v >> 8), (uint8_t) (v >> 16), (uint8_t) (v >> 24) };
    return file != nullptr && std::fwrite (b, 1, 4, file) == 4;
}

// Finds the size by seeking to the end and back, so the read position is kept. When the position
// or the end cannot be found it answers 0, and the checks built on it then refuse a length above
// 0.
juce::int64 HostExchangeFile::getRemaining()
{
    if (file == nullptr)
        return 0;
    const auto here = ftello (file);
    if (here < 0 || fseeko (file, 0, SEEK_END) != 0)
        return 0;
    const auto end = ftello (file);
    fseeko (file, here, SEEK_SET);
    return std::max<juce::int64> (0, (juce::int64) end - (juce::int64) here);
}

// fseeko can move past the end of a file without an error, so the distance is checked against what
// the file still holds.
bool HostExchangeFile::skip (juce::int64 numBytes)
{
    return file != nullptr && numBytes >= 0 && numBytes <= getRemaining() && fseeko (file, (off_t) numBytes, SEEK_CUR) == 0;
}

bool HostExchangeFile::readString (juce::String& text)
{
    int n = 0;
    if (! readInt (n) || n < 0 || n > getRemaining())
        return false;

    // One zeroed byte more than was stored, so strlen stops inside the buffer even when the text
    // brings no ending zero.
    juce::HeapBlock<char> bytes ((size_t) n + 1, true);
    if (! readBytes (bytes.get(), (size_t) n))
        return false;

    // The string ends at its first zero byte; strict UTF-8 before it (overlong forms pass the
    // framework's own check, and strings made of them read past their buffer).
    return utf8Text::toString (bytes.get(), std::strlen (bytes.get()), text);
}

bool HostExchangeFile::writeString (const juce::String& text)
{
    const auto size = text.getNumBytesAsUTF8();
    // The stored length counts the ending zero: "ab" is written as 3 and then three bytes.
    // writeInt fails first on a closed file, so fwrite is not reached with a null stream.
    return writeInt ((int) size + 1) && std::fwrite (text.toRawUTF8(), 1, size + 1, file) == size + 1;
}

bool HostExchangeFile::writeBlock (const void* data, int numBytes)
{
    if (numBytes < 0 || ! writeInt (numBytes))
        return false;
    return numBytes == 0 || std::fwrite (data, 1, (size_t) numBytes, file) == (size_t) numBytes;
}

// Paths and the picture record ---------------------------------------------------------------

juce::String normaliseExchangePath (const juce::String& base, const juce::String& name)
{
    // A leading "../" takes one folder off the base, and the parts are joined with a single slash:
    // "/tmp/host/" with "../out/a.bin" gives "/tmp/out/a.bin".
    auto folder = base;
    auto leaf = name.replaceCharacter ('\\', '/');
    if (leaf.startsWith ("./"))
        leaf = leaf.substring (2);
    else if (leaf.startsWith ("../"))
    {
        leaf = leaf.substring (3);
        while (folder.endsWithChar ('/'))
            folder = folder.dropLastCharacters (1);
        folder = folder.upToLastOccurrenceOf ("/", false, false);
    }

    while (folder.endsWithChar ('/'))
        folder = folder.dropLastCharacters (1);
    while (leaf.startsWithChar ('/'))
        leaf = leaf.substring (1);
    return folder + "/" + leaf;
}

bool readHostPictureHeader (HostExchangeFile& file, HostPictureRecord& record)
{
    int v[14];
    for (auto& value : v)
        if (! file.readInt (value))
            return false;

    // Planes, edges and mode use the low half of their number, taken as signed, so 0x0000FFFF is
    // -1. The two row lengths use the full 32 bits and the mask flag its low byte.
    auto low16 = [] (int value) { return (int) (int16_t) (uint16_t) (uint32_t) value; };
    record.hiPlane = low16 (v[0]);
    record.loPlane = low16 (v[1]);
    record.left = low16 (v[2]);
    record.top = low16 (v[3]);
    record.right = low16 (v[4]);
    record.bottom = low16 (v[5]);
    record.imageMode = low16 (v[6]);
    record.rowBytes = v[7];
    record.hasMask = (int) (uint8_t) (uint32_t) v[8];
    record.maskLeft = low16 (v[9]);
    record.maskTop = low16 (v[10]);
    record.maskRight = low16 (v[11]);
    record.maskBottom = low16 (v[12]);
    record.maskRowBytes = v[13];
    return true;
}

bool isUsableRecord (const HostPictureRecord& record) noexcept
{
    const int bpp = bytesPerPixel (record.getExtraPlanes(), record.imageMode);
    // Rows may be padded but not short: 100 pixels of 4 bytes need at least 400. The product is
    // made in 64 bits so that it cannot overflow.
    return bpp > 0 && imageFormats::isDecodableSize (record.getWidth(), record.getHeight())
           && (juce::int64) record.rowBytes >= (juce::int64) record.getWidth() * bpp;
}

namespace
{
/** int32 n and n bytes, n no more than the file still holds and at least `atLeast`. */
bool readBlock (HostExchangeFile& file, juce::MemoryBlock& block, juce::int64 atLeast)
{
    // An empty block passes whatever the minimum is, so a caller that needs bytes must check the
    // size itself, as readHostImageFile does for the pixels.
    int n = 0;
    if (! file.readInt (n) || n < 0 || n > file.getRemaining() || (n > 0 && n < atLeast))
        return false;
    block.setSize ((size_t) n, false);
    return file.readBytes (block.getData(), (size_t) n);
}
} // namespace

// The order in the file is fixed: name, length of the action data, that data, the picture record,
// then the profile, pixel and mask blocks. With headerOnly the file is left standing before the
// action data, and the record keeps its defaults.
bool readHostImageFile (HostExchangeFile& file, bool headerOnly, HostImageFile& contents)
{
    contents = HostImageFile();
    if (! file.isOpen() || ! file.readString (contents.categoryName) || ! file.readInt (contents.actionDataLength)
        || contents.actionDataLength < 0)
        return false;
    if (headerOnly)
        return true;

    auto& record = contents.record;
    if (! file.skip (contents.actionDataLength) || ! readHostPictureHeader (file, record) || ! isUsableRecord (record))
        return false;

    const auto height = (juce::int64) record.getHeight();
    const auto pixelBytes = (juce::int64) record.rowBytes * height;
    if (! readBlock (file, contents.profile, 0) || ! readBlock (file, contents.pixels, pixelBytes)
        || (juce::int64) contents.pixels.getSize() < pixelBytes)
        return false;

    // The mask block is used only with the flag; its rows must then hold the picture's width.
    const bool maskRowsFit = record.maskRowBytes >= record.getWidth();
    // Mask rows shorter than the picture set a minimum that no 32-bit length can reach, so a
    // flagged mask block with bytes in it is refused while an empty one still passes.
    const auto maskBytes = maskRowsFit ? (juce::int64) record.maskRowBytes * height : (juce::int64) 1 << 62;
    return readBlock (file, contents.mask, record.hasMask != 0 ? maskBytes : 0);
}

FileResult readHostImageFile (const juce::String& path, bool headerOnly, HostImageFile& contents)
{
    // "r+b" needs an existing file that may also be written, and does not truncate it. "Damaged"
    // below also covers a layout or size that isUsableRecord refuses.
    HostExchangeFile file (path, "r+b");
    if (! file.isOpen())
        return FileResult::fail ("The host's picture file " + path.quoted() + " cannot be opened.");
    if (! readHostImageFile (file, headerOnly, contents))
        return FileResult::fail ("The host's picture file " + path.quoted() + " is damaged.");
    return FileResult::ok();
}

// Pixel layouts ------------------------------------------------------------------------------

namespace
{
inline int sample16 (const uint8_t* p) noexcept { return p[0] | (p[1] << 8); }

/** A 16-bit sample on the 8-bit scale; the scale's 32768 is 255, and anything above stays 255. */
inline uint8_t to8 (int v) noexcept { return (uint8_t) std::min (255, v * 255 / 32768); }

inline void put16 (uint8_t* p, int v) noexcept
{
    p[0] = (uint8_t) v;
    p[1] = (uint8_t) (v >> 8);
}

inline int to16 (int v) noexcept { return v * 32768 / 255; }
// Colour as it looks over black: 200 at alpha 128 is 100.
inline int premultiplied (int c, int a) noexcept { return c * a / 255; }

void invert (SxImageAlphaByte& mask) noexcept
{
    auto* p = mask.getPixels();
    for (size_t i = 0, n = mask.getByteCount(); i < n; ++i)
        p[i] = (uint8_t) (255 - p[i]);
}
} // namespace

HostPicture convertHostPixels (const HostImageFile& contents)
{
    const auto& r = contents.record;
    const int width = r.getWidth(), height = r.getHeight();
    const int extra = r.getExtraPlanes(), mode = r.imageMode;
    const int bpp = bytesPerPixel (extra, mode);

    HostPicture picture;
    picture.image.reset (new SxImageRgbaBytes (width, height));
    picture.mask.reset (new SxImageAlphaByte (width, height));
    if (bpp == 0 || (juce::int64) contents.pixels.getSize() < (juce::int64) r.rowBytes * height)
        return picture;

    const auto* block = static_cast<const uint8_t*> (contents.pixels.getData());
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* in = block + (size_t) y * (size_t) r.rowBytes;
        uint8_t* out = picture.image->getRowPointer (y);
        uint8_t* maskRow = picture.mask->getRowPointer (y);
        for (int x = 0; x < width; ++x, in += bpp, out += 4)
        {
            // Layouts without an alpha sample keep 255, fully opaque. The pixel is stored alpha
            // first, then red, green and blue.
            uint8_t a = 255, red = 0, green = 0, blue = 0;
            if (mode == 1)
            {
                red = green = blue = in[0];
                if (extra == 1)
                    a = in[1];
            }
            else if (mode == 10)
                red = green = blue = to8 (sample16 (in));
            else if (mode == 3)
            {
                red = in[0], green = in[1], blue = in[2];
                if (extra >= 3)
                    a = in[3];
                if (extra == 4)
                    maskRow[x] = in[4];
            }
            else
            {
                red = to8 (sample16 (in)), green = to8 (sample16 (in + 2)), blue = to8 (sample16 (in + 4));
                if (extra >= 3)
                    a = to8 (sample16 (in + 6));
                if (extra == 4)
                    maskRow[x] = to8 (sample16 (in + 8));
            }
            out[0] = a, out[1] = red, out[2] = green, out[3] = blue;
        }
    }

    if (extra == 4)
        invert (*picture.mask);

    // A separate mask block wins over the fifth sample: it overwrites every row, including the
    // values already inverted above, and is then inverted once itself.
    if (r.hasMask != 0 && contents.mask.getSize() > 0 && r.maskRowBytes >= width
        && (juce::int64) contents.mask.getSize() >= (juce::int64) r.maskRowBytes * height)
    {
        const auto* maskBlock = static_cast<const uint8_t*> (contents.mask.getData());
        for (int y = 0; y < height; ++y)
            std::memcpy (picture.mask->getRowPointer (y), maskBlock + (size_t) y * (size_t) r.maskRowBytes, (size_t) width);
        invert (*picture.mask);
    }
    return picture;
}

juce::MemoryBlock packHostPixels (const HostPictureRecord& r, const SxImageRgbaBytes& result, const SxImageAlphaByte* mask)
{
    const int extra = r.getExtraPlanes(), mode = r.imageMode;
    const int bpp = bytesPerPixel (extra, mode);
    // A result smaller than the record fills just the top left corner; the block still has the
    // record's full size and the rest stays zero. An unsupported layout gives an empty block.
    const int height = std::min (r.getHeight(), result.getHeight());
    const int width = std::min (r.getWidth(), result.getWidth());
    if (bpp == 0 || r.rowBytes < 0 || height <= 0 || (juce::int64) r.rowBytes < (juce::int64) width * bpp)
        return {};

    juce::MemoryBlock packed ((size_t) r.rowBytes * (size_t) r.getHeight(), true);
    auto* block = static_cast<uint8_t*> (packed.getData());
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* in = result.getRowPointer (y);
        uint8_t* out = block + (size_t) y * (size_t) r.rowBytes;
        for (int x = 0; x < width; ++x, in += 4, out += bpp)
        {
            const int a = in[0], red = in[1], green = in[2], blue = in[3];
            // The fifth sample is the mask as the host keeps it (255 = selected).
            const int selected = 255 - (mask != nullptr ? mask->getPixel (x, y) : 0);
            if (mode == 1)
            {
                // With no alpha sample to carry transparency, the colour is laid over black before
                // the three channels are averaged. With one, the plain average is stored and the
                // alpha goes beside it.
                if (extra == 0)
                    out[0] = (uint8_t) ((premultiplied (red, a) + premultiplied (green, a) + premultiplied (blue, a)) / 3);
                else
                    out[0] = (uint8_t) ((red + green + blue) / 3), out[1] = (uint8_t) a;
            }
            else if (mode == 10)
                put16 (out, (premultiplied (red, a) + premultiplied (green, a) + premultiplied (blue, a)) / 3 * 128);
            else if (mode == 3)
            {
                if (extra == 2)
                    out[0] = (uint8_t) premultiplied (red, a), out[1] = (uint8_t) premultiplied (green, a),
                    out[2] = (uint8_t) premultiplied (blue, a);
                else
                    out[0] = (uint8_t) red, out[1] = (uint8_t) green, out[2] = (uint8_t) blue, out[3] = (uint8_t) a;
                if (extra == 4)
                    out[4] = (uint8_t) selected;
            }
            else
            {
                put16 (out, to16 (red));
                put16 (out + 2, to16 (green));
                put16 (out + 4, to16 (blue));
                if (extra >= 3)
                    put16 (out + 6, to16 (a));
                if (extra == 4)
                    put16 (out + 8, to16 (selected));
            }
        }
    }
    return packed;
}

namespace
{
FileResult notWritten (const juce::String& path)
{
    return FileResult::fail ("The picture could not be handed back: " + path.quoted() + " could not be written.");
}
} // namespace

FileResult writeHostImageFile (const juce::String& path, const juce::String& applicationName,
                               const juce::String& actionDataXml, const juce::MemoryBlock& packedPixels)
{
    if (packedPixels.getSize() > (size_t) std::numeric_limits<int>::max())
        return FileResult::fail ("The picture is too large to hand back.");
    // The reply holds the name, the action data as XML and the pixel block. Each write runs only
    // after the one before it has worked, and a failure can leave a partial file at the path.
    HostExchangeFile file (path, "w+b");
    const bool written = file.isOpen() && file.writeString (applicationName) && file.writeString (actionDataXml)
                         && file.writeBlock (packedPixels.getData(), (int) packedPixels.getSize());
    // Buffered bytes reach the disk only when the file is closed; a full disk shows there.
    return written && file.close() ? FileResult::ok() : notWritten (path);
}

FileResult writeDoneFlag (const juce::String& path)
{
    // Deleted first, so that an earlier flag is not left to be found when the new file cannot be
    // opened.
    juce::File (path).deleteFile();
    HostExchangeFile file (path, "w+b");
    return file.isOpen() && file.writeInt (doneFlag) && file.close() ? FileResult::ok() : notWritten (path);
}

// The new image replaces the old one even when nothing is copied, as with mode 50 or an empty
// source. Mode 4 picks the copy mode from the widths alone: 100 to 200 uses 3, 200 to 100 uses 1,
// and equal widths stay with 4.
void resizeAlphaImageInPlace (OwnedAlphaImage& image, int width, int height, int mode)
{
    OwnedAlphaImage resized (new SxImageAlphaByte (width, height));
    if (image != nullptr && ! image->isEmpty() && ! resized->isEmpty() && mode != 50)
    {
        if (mode == 4)
            mode = width > image->getWidth() ? 3 : width < image->getWidth() ? 1 : 4;
        auto from = PixelRegion::ofImage (image->getWidth(), image->getHeight());
        auto to = PixelRegion::ofImage (width, height);
        copyAlphaRegion (*resized, *image, from, to, mode);
    }
    image = std::move (resized);
}

// Colour profiles ------------------------------------------------------------------------------

bool convertWithProfile (SxImageRgbaBytes& image, const juce::MemoryBlock& profile, bool toSrgb)
{
    if (profile.isEmpty() || image.isEmpty() || profile.getSize() > (size_t) std::numeric_limits<cmsUInt32Number>::max())
        return false;

    cmsHPROFILE host = cmsOpenProfileFromMem (profile.getData(), (cmsUInt32Number) profile.getSize());
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = nullptr;
    // TYPE_ARGB_8 matches the alpha-first pixels. A host profile that is not RGB gives no
    // transform, and the function then returns false.
    if (host != nullptr && srgb != nullptr)
        transform = toSrgb ? cmsCreateTransform (host, TYPE_ARGB_8, srgb, TYPE_ARGB_8, INTENT_PERCEPTUAL, 0)
                           : cmsCreateTransform (srgb, TYPE_ARGB_8, host, TYPE_ARGB_8, INTENT_PERCEPTUAL, 0);
    // Little CMS no longer needs the profiles once the transform exists, so they are closed here
    // whether or not it could be made.
    if (host != nullptr)
        cmsCloseProfile (host);
    if (srgb != nullptr)
        cmsCloseProfile (srgb);
    if (transform == nullptr)
        return false;

    // The transform writes colour only: the copy keeps the picture's alpha.
    OwnedImage converted (image.clone());
    for (int y = 0; y < image.getHeight(); ++y)
        cmsDoTransform (transform, image.getRowPointer (y), converted->getRowPointer (y), (cmsUInt32Number) image.getWidth());
    cmsDeleteTransform (transform);
    // The picture is changed here alone, after the last place that can return false, so a failed
    // conversion leaves it as it was.
    std::memcpy (image.getPixels(), converted->getPixels(), image.getByteCount());
    return true;
}
} // namespace hostExchange
