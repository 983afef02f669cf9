#pragma once

#include <juce_graphics/juce_graphics.h>

/** The program's raw image format "JRA": the magic "JRA", then width, height and an alpha
    flag as signed 32-bit little-endian integers, then the image's pixel rows exactly as an
    ARGB image holds them in memory (premultiplied; blue, green, red, alpha), no padding.
*/
class RAWJuceImageFormat : public juce::ImageFileFormat
{
public:
    ~RAWJuceImageFormat() override = default;

    juce::String getFormatName() override { return "JRA"; }

    /** True only when the stream's first three bytes are "JRA". */
    bool canUnderstand (juce::InputStream& input) override;

    bool usesFileExtension (const juce::File& file) override { return file.hasFileExtension ("jra"); }

    /** The header is outside data: a size the stream cannot deliver in full gives a null image
        before anything is allocated, and so does a stream that ends early.
    */
    juce::Image decodeImage (juce::InputStream& input) override;

    /** Images of other formats are written as ARGB rows, so every file reads back; the alpha
        flag still says whether the image was RGB. True when every write succeeded.
    */
    bool writeImageToStream (const juce::Image& sourceImage, juce::OutputStream& destStream) override;

    static constexpr int headerSize = 15;
};
