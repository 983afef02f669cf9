/*
 * Stores settings together with a JPEG thumbnail in one file, and reads presets back in binary,
 * XML or plain text form. Writing builds both parts in memory first, because the header in front
 * of them needs their sizes. Reading tries the binary magic, then XML, then text, and each attempt
 * relies on the one before having left the bytes available. Thumbnails are read separately from
 * the settings, so either can be had without the other.
 */
#include "files/PresetContainer.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/Compositing.h"
#include "foundation/ImageFormats.h"
#include "foundation/JPEGFileFormat.h"
#include "platform/OutsideXml.h"
#include "foundation/PackedArgb.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/Utf8Text.h"
#include "layers/OwnedImage.h"

#include <cstring>
#include <limits>

namespace presetContainer
{
namespace
{
// Presets are a few kilobytes; a legacy file this large is not one, and is not read whole.
constexpr juce::int64 maxLegacyPresetBytes = 64 * 1024 * 1024;

OwnedImage newImage (int width, int height, PackedArgb fill)
{
    OwnedImage image (new SxImageRgbaBytes (width, height));
    image->fill (fill);
    return image;
}
} // namespace

// The height must not be 0; makeThumbnail() keeps empty pictures away from here.
PixelRegion thumbnailDestination (int width, int height) noexcept
{
    const double side = thumbnailSize;
    const double aspect = (double) width / (double) height;
    double scaledWidth = side, scaledHeight = side;
    // The shorter side is made 400 and the longer one overflows. For 800 x 400 the aspect is 2 and
    // the width becomes 800, so the result runs from -200 to 599 across and from 0 to 399 down.
    if (side / aspect < side)
        scaledWidth = side * aspect;
    else
        scaledHeight = side / aspect;

    const auto left = (float) (-(scaledWidth - side) / 2.0);
    const auto top = (float) (-(scaledHeight - side) / 2.0);
    return { left, top, left + (float) scaledWidth - 1.0f, top + (float) scaledHeight - 1.0f };
}

juce::Image makeThumbnail (const SxImageRgbaBytes* picture)
{
    auto scaled = newImage (thumbnailSize, thumbnailSize, argb::pack (255, 0, 0, 0));
    if (picture != nullptr && ! picture->isEmpty())
        scaled->scaleRegionFrom (*picture, PixelRegion::ofImage (picture->getWidth(), picture->getHeight()),
                                 thumbnailDestination (picture->getWidth(), picture->getHeight()), 3);

    auto thumbnail = newImage (thumbnailSize, thumbnailSize, argb::pack (255, 127, 127, 127));
    // Grey shows through only where the scaled canvas is not opaque.
    compositeOver (*thumbnail, *scaled);

    // The shared framework image keeps its own reference to the pixels.
    juce::Image result;
    thumbnail->toJuceImage (result);
    return result.createCopy();
}

FileResult write (const juce::File& file, const SxPropertySet& settings, const SxImageRgbaBytes* preview)
{
    juce::MemoryOutputStream settingsBytes;
    settings.writeToStream (settingsBytes);

    juce::MemoryOutputStream jpegBytes;
    JPEGFileFormat jpeg;
    if (! jpeg.writeImageToStream (makeThumbnail (preview), jpegBytes))
        return FileResult::fail ("The thumbnail of " + file.getFileName().quoted() + " could not be made.");

    // With 500 bytes of settings the thumbnail starts at 512, and a 20000 byte JPEG ends the file
    // at 20512.
    const auto offset = (juce::int64) headerSize + (juce::int64) settingsBytes.getDataSize();
    const auto length = (juce::int64) jpegBytes.getDataSize();
    // Both fields are stored as signed 32-bit numbers, so this limit keeps the casts below exact
    // and the file's end within the same range.
    if (offset + length > std::numeric_limits<int>::max())
        return FileResult::fail (file.getFileName().quoted() + " would be too large to read back.");

    if (! file.getParentDirectory().createDirectory())
        return FileResult::fail ("The folder of " + file.getFileName().quoted() + " could not be made.");

    return FileResult::from (AtomicFileWriter::write (file, [&] (juce::OutputStream& out) {
        // The chain stops at the first write that fails and passes that failure to the atomic
        // writer. The order is the file's layout and must match the readers.
        return out.writeInt (ver3Magic) && out.writeInt ((int) offset) && out.writeInt ((int) length)
               && out.write (settingsBytes.getData(), settingsBytes.getDataSize())
               && out.write (jpegBytes.getData(), jpegBytes.getDataSize());
    }));
}

Form readSettings (juce::InputStream& stream, SxPropertySet& settings)
{
    // Remembered because the stream need not begin at 0.
    const auto start = stream.getPosition();
    const int magic = stream.readInt();
    if (magic == ver3Magic)
    {
        // The settings always start at byte 12; the thumbnail fields are not needed for them.
        stream.readInt();
        // Both reads are there to move past the fields; without them the settings would be parsed
        // 8 bytes too early.
        stream.readInt();
        settings.readFromStream (stream);
        return Form::ver3;
    }
    if (magic == ver2Magic)
    {
        settings.readFromStream (stream);
        return Form::ver2;
    }
    // Puts the four bytes back, since in XML or text they are the start of the content.
    stream.setPosition (start);
    return Form::other;
}

PresetForm readPresetStream (juce::InputStream& stream, SxPropertySet& settings, juce::StringArray* lines)
{
    if (readSettings (stream, settings) != Form::other)
        return PresetForm::binary;

    // An empty stream, or one that cannot tell its length, ends here, before the rest is loaded
    // into memory.
    const auto size = stream.getTotalLength();
    if (size <= 0 || size > maxLegacyPresetBytes)
        return PresetForm::nothing;

    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes);
    // XML has to be tried before text, because an XML document is valid text too and would be
    // taken as lines.
    if (auto xml = outsideXml::parse (bytes.getData(), bytes.getSize()))
    {
        settings.restoreFromXml (*xml);
        return PresetForm::xml;
    }

    // A text preset ends at its first zero byte; strict UTF-8 before it.
    const auto* data = static_cast<const char*> (bytes.getData());
    juce::String text;
    // The length is bounded by the block, which need not contain a zero byte. A file that starts
    // with one gives empty text and counts as nothing.
    if (lines == nullptr || ! utf8Text::toString (data, ::strnlen (data, bytes.getSize()), text) || text.isEmpty())
        return PresetForm::nothing;

    // The lines are appended, so entries already in the array stay in front of them.
    lines->addLines (text);
    return PresetForm::text;
}

PresetForm readPresetFile (const juce::File& file, SxPropertySet& settings, juce::StringArray& lines)
{
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return PresetForm::nothing;
    return readPresetStream (stream, settings, &lines);
}

juce::Image readThumbnail (const juce::File& file)
{
    juce::FileInputStream stream (file);
    if (! stream.openedOk() || stream.readInt() != ver3Magic)
        return {};

    // Widened to 64 bits so that the sum checked below cannot overflow. Negative values fail the
    // two lower bounds.
    const auto offset = (juce::int64) stream.readInt();
    const auto length = (juce::int64) stream.readInt();
    if (offset < headerSize || length <= 0 || offset + length > stream.getTotalLength())
        return {};

    juce::MemoryBlock jpegBytes;
    // A short read gives a null image instead of passing a cut-off JPEG to the decoder.
    if (! stream.setPosition (offset) || stream.readIntoMemoryBlock (jpegBytes, (ssize_t) length) != (size_t) length)
        return {};

    return imageFormats::loadFrom (jpegBytes.getData(), jpegBytes.getSize());
}

juce::Image findThumbnail (const juce::File& presetFile, const juce::Array<juce::File>& pictureFiles)
{
    // Names are compared with case, so "Warm.png" serves "Warm" but not "warm". A match that does
    // not decode is passed over and the search goes on.
    const auto name = presetFile.getFileNameWithoutExtension();
    for (const auto& picture : pictureFiles)
        if (picture.getFileNameWithoutExtension() == name)
            if (auto image = imageFormats::loadPictureFile (picture); image.isValid())
                return image;
    return readThumbnail (presetFile);
}
} // namespace presetContainer
