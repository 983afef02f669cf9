#pragma once

#include <juce_graphics/juce_graphics.h>

/** GIF as the program reads it, on giflib: the first picture of the file, at its own size,
    RGB or (with a transparent colour) premultiplied ARGB. Sizes go through the same pixel limit
    as every other decoder before anything is allocated. The program writes no GIF.
*/
class GIFFileFormat : public juce::ImageFileFormat
{
public:
    juce::String getFormatName() override { return "GIF"; }
    bool canUnderstand (juce::InputStream& input) override;
    bool usesFileExtension (const juce::File& file) override { return file.hasFileExtension ("gif"); }

    /** A null image when the data is not a GIF giflib reads or the picture is over the limit;
        a picture whose pixel data ends early comes back marked as incomplete
        (imageFormats::isIncomplete), the missing rows transparent black.
    */
    juce::Image decodeImage (juce::InputStream& input) override;

    bool writeImageToStream (const juce::Image&, juce::OutputStream&) override { return false; }
};
