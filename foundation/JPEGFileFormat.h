#pragma once

#include <juce_graphics/juce_graphics.h>

/** JPEG as the program reads and writes it: decoding on libjpeg with errors that unwind (the
    framework's decoder lets libjpeg carry on after a fatal error); the writer adds the
    JFIF density from the image's "resX" and "resY" properties (72 dots per inch by default)
    and the extra APP markers listed under "markerCount", "Marker<i>" and "MarkerData<i>".
*/
class JPEGFileFormat : public juce::ImageFileFormat
{
public:
    /** Quality 0..1; a value below 0 means 0.85. */
    void setQuality (float newQuality) noexcept { quality = newQuality; }

    juce::String getFormatName() override { return decoder.getFormatName(); }
    bool canUnderstand (juce::InputStream& input) override { return decoder.canUnderstand (input); }
    bool usesFileExtension (const juce::File& file) override { return decoder.usesFileExtension (file); }
    /** An RGB image, or a null image when the data is not a JPEG libjpeg reads or is larger
        than the program decodes. A picture whose data ends early or breaks off comes back marked
        as incomplete (imageFormats::isIncomplete), the missing rows black.
    */
    juce::Image decodeImage (juce::InputStream& input) override;

    /** The same decode at the smallest of 1/8, 1/4, 1/2 and full size whose shorter side is at
        least minimumSide, for pictures wanted only small; a null image for data that is not a JPEG.
    */
    static juce::Image decodeReduced (const void* data, size_t size, int minimumSide);

    /** False for a null image, when libjpeg refuses something (a marker payload over 65533
        bytes, say) or when the stream refuses bytes.
    */
    bool writeImageToStream (const juce::Image& sourceImage, juce::OutputStream& destStream) override;

private:
    juce::JPEGImageFormat decoder;
    float quality = -1.0f;
};
