#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>

/** The one format lookup behind every decode of image data in the program. It knows PNG,
    JPEG, GIF (on giflib) and the program's raw "JRA" format, tried in that order; the formats
    are made once and shared by every thread.
*/
namespace imageFormats
{
/** The first format that understands the stream, or nullptr. The stream is put back where
    it was after each test.
*/
juce::ImageFileFormat* findImageFormatForStream (juce::InputStream& stream);

/** The decoded image, or a null image when no format understands the data. */
juce::Image loadFrom (juce::InputStream& stream);

/** Decodes a file through a buffered stream; a null image when it cannot be opened. */
juce::Image loadFrom (const juce::File& file);

/** A null image for absent data or data of 4 bytes or fewer. */
juce::Image loadFrom (const void* data, size_t numBytes);

/** Decodes a picture file the program finds beside its own (a thumbnail, an application's
    icon). A file that is there but does not decode is named in the log, once per path for the
    whole run: folders are listed again and again, and one line is enough.
*/
juce::Image loadPictureFile (const juce::File& file);

/** Names the file in the log as a picture that could not be read, once per path for the run. */
void logUndecodableOnce (const juce::File& file);

/** The one pixel limit of every decoder and of images stored inside sets: 250 MP, above
    today's largest camera sensors.
*/
constexpr int64_t maxPixels = 250'000'000;

/** Whether a decoder may allocate a picture of this size: positive sides and at most maxPixels.
    Sizes come from headers, which are outside data: check before anything is allocated.
*/
bool isDecodableSize (int64_t width, int64_t height) noexcept;

/** Decoders mark a picture whose data ended early: what was read is there, the rest is blank. */
void markIncomplete (juce::Image& image);
bool isIncomplete (const juce::Image& image);

/** A writer's property of the image ("resX", "markerCount", ...), or the default when the
    image has no such property.
*/
juce::var getImageProperty (const juce::Image& image, const juce::Identifier& key, const juce::var& defaultValue);
} // namespace imageFormats
