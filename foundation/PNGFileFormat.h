#pragma once

#include <juce_graphics/juce_graphics.h>

/** PNG as the program reads and writes it: decoding on libpng with errors that unwind (the
    framework's error callback returns into libpng, which then jumps into a dead frame); the
    writer always
    adds a pHYs chunk from the image's "resX" and "resY" properties (72 dots per inch, that
    is 2834 pixels per metre, by default).
*/
class PNGFileFormat : public juce::ImageFileFormat
{
public:
    juce::String getFormatName() override { return decoder.getFormatName(); }
    bool canUnderstand (juce::InputStream& input) override { return decoder.canUnderstand (input); }
    bool usesFileExtension (const juce::File& file) override { return decoder.usesFileExtension (file); }
    /** RGB for opaque pictures, premultiplied ARGB when the file has alpha or transparency; a
        null image when the data is not a PNG libpng can read whole or is larger than the
        program decodes.
    */
    juce::Image decodeImage (juce::InputStream& input) override;

    /** RGB images are written as RGB, every other format as straight RGBA. False for a null
        image, when libpng refuses something or when the stream refuses bytes.
    */
    bool writeImageToStream (const juce::Image& sourceImage, juce::OutputStream& destStream) override;

    /** Pixels per metre for a resolution in dots per inch, truncated (72 gives 2834). */
    static uint32_t pixelsPerMetre (float dotsPerInch) noexcept;

private:
    juce::PNGImageFormat decoder;
};
