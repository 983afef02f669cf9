#pragma once

#include "files/FileResult.h"
#include "foundation/PixelRegion.h"

#include <juce_graphics/juce_graphics.h>

class SxImageRgbaBytes;
class SxPropertySet;

/** The small binary container of user presets, layer presets and projects:

    offset 0   int32 magic "VER3"
    offset 4   int32 offset of the thumbnail from the start of the file
    offset 8   int32 length of the thumbnail
    offset 12  the settings, a property set in its binary form
    then       a 400 x 400 JPEG thumbnail that ends the file

    All integers little-endian. The older "VER2" form is the magic followed directly by the
    settings; readers still take it, nothing writes it here.
*/
namespace presetContainer
{
constexpr int ver3Magic = 0x33524556; // "VER3"
constexpr int ver2Magic = 0x32524556; // "VER2"
constexpr int headerSize = 12;
constexpr int thumbnailSize = 400;

/** Where a W x H picture lands on the 400 x 400 thumbnail: scaled to cover it with its aspect
    kept and centred, so the longer side is cut equally on both sides (inclusive edges).
*/
PixelRegion thumbnailDestination (int width, int height) noexcept;

/** The 400 x 400 thumbnail of a picture: scaled by area averaging onto black, then laid over
    opaque grey 127. Without a picture (or an empty one) the canvas stays black over grey.
*/
juce::Image makeThumbnail (const SxImageRgbaBytes* picture);

/** Writes the container atomically: a file that cannot be written keeps what it held before. */
FileResult write (const juce::File& file, const SxPropertySet& settings, const SxImageRgbaBytes* preview);

/** What the first four bytes of a preset or project say. */
enum class Form
{
    ver3,
    ver2,
    other
};

/** Reads the binary settings of a "VER3" or "VER2" stream into the set (positioned at its
    start); anything else is left unread and answers Form::other.
*/
Form readSettings (juce::InputStream& stream, SxPropertySet& settings);

/** How a preset file was understood. */
enum class PresetForm
{
    binary,   ///< "VER3" or "VER2": the set holds the settings
    xml,      ///< a property set in its XML form (the built-in presets)
    text,     ///< neither: plain text lines, handed to the effect uninterpreted
    nothing   ///< unreadable or empty
};

/** Reads a preset file in every form the program accepts. The set is filled for the binary and
    XML forms, the lines for the text form.
*/
PresetForm readPresetFile (const juce::File& file, SxPropertySet& settings, juce::StringArray& lines);

/** The same for a stream positioned at the preset's start (a preset held in memory). Without
    lines the plain text form is not accepted and reads as nothing.
*/
PresetForm readPresetStream (juce::InputStream& stream, SxPropertySet& settings, juce::StringArray* lines);

/** The embedded thumbnail of a "VER3" file; a null image for other files and for a header whose
    offset or length does not lie inside the file (12 <= offset, offset + length <= size).
    Exactly length bytes are decoded.
*/
juce::Image readThumbnail (const juce::File& file);

/** The picture a preset shows: the first of the picture files (thumbnails beside the presets)
    whose name without extension is the preset's and that decodes, else the preset's embedded
    thumbnail; a null image when neither reads. A picture file that does not decode is logged.
*/
juce::Image findThumbnail (const juce::File& presetFile, const juce::Array<juce::File>& pictureFiles);
} // namespace presetContainer
