#pragma once

// Shared by the command-line renderer, the preset generator and the render benchmark: photo
// loading and preview sizing, the three styles by name, preset files and picture writing.

#include "foundation/AtomicFileWriter.h"
#include "foundation/ImageFormats.h"
#include "foundation/JPEGFileFormat.h"
#include "platform/OutsideXml.h"
#include "foundation/PNGFileFormat.h"
#include "foundation/SxPropertySet.h"
#include "layers/BlackWhite.h"
#include "layers/MurovelBlackWhite.h"
#include "layers/MurovelInfrared.h"
#include "layers/OwnedImage.h"

#include <algorithm>
#include <memory>

namespace toolsupport
{
/** The longer side of the working picture the program edits. */
constexpr int previewLongSide = 1301;

/** The decoded photo, or nullptr (and, when asked, a sentence saying why) when the file is
    missing, is not a picture we read whole, or is over the pixel limit.
*/
inline OwnedImage loadPhoto (const juce::File& file, juce::String* problem = nullptr)
{
    const auto fail = [&] (const juce::String& why) {
        if (problem != nullptr)
            *problem = why;
        return nullptr;
    };
    const auto name = file.getFullPathName();
    if (! file.existsAsFile())
        return fail ("cannot read the photo " + name + (file.isDirectory() ? ": it is a folder" : ": no such file"));

    const auto image = imageFormats::loadFrom (file);
    if (! image.isValid())
        return fail ("cannot read the photo " + name + ": not a PNG, JPEG or GIF picture, damaged, or over "
                     + juce::String (imageFormats::maxPixels / 1000000) + " megapixels");
    if (imageFormats::isIncomplete (image))
        return fail ("the photo " + name + " is damaged: only part of it could be read");
    return OwnedImage (new SxImageRgbaBytes (image));
}

/** A copy scaled with its aspect kept so that its longer side is `longSide` pixels. */
inline OwnedImage scaledToLongSide (const SxImageRgbaBytes& photo, int longSide)
{
    OwnedImage copy (photo.clone());
    const int w = photo.getWidth(), h = photo.getHeight();
    const double scale = (double) longSide / (double) std::max (w, h);
    copy->resize (std::max (1, (int) (w * scale + 0.5)), std::max (1, (int) (h * scale + 0.5)), 4);
    return copy;
}

/** The style of that name: "bw" ("Zezor & Vurud"), "murovel" ("Murovel B&W") or "infrared". */
inline std::unique_ptr<BlackWhite> createStyle (const juce::String& name)
{
    const auto n = name.toLowerCase();
    if (n == "bw" || n == "zezor & vurud")
        return std::make_unique<BlackWhite>();
    if (n == "murovel" || n == "murovel b&w")
        return std::make_unique<MurovelBlackWhite>();
    if (n == "infrared")
        return std::make_unique<MurovelInfrared>();
    return nullptr;
}

/** The style names the tools take, in the order of the program's effect list. */
inline juce::StringArray styleNames()
{
    return { "bw", "murovel", "infrared" };
}

/** Reads a preset file (a property-set XML document); false when it does not parse or is not
    a property set.
*/
inline bool readPresetFile (const juce::File& file, SxPropertySet& set)
{
    const auto xml = outsideXml::parse (file);
    if (xml == nullptr || ! xml->hasTagName ("plist") || xml->getChildByName ("dict") == nullptr)
        return false;
    set.restoreFromXml (*xml);
    return true;
}

/** Writes atomically: the file appears whole or not at all, and an old one stays until then. */
inline juce::Result writePicture (SxImageRgbaBytes& picture, const juce::File& file, juce::ImageFileFormat& format)
{
    juce::Image image;
    picture.toJuceImage (image);
    return AtomicFileWriter::write (file, [&] (juce::OutputStream& out) { return format.writeImageToStream (image, out); });
}

inline juce::Result writePng (SxImageRgbaBytes& picture, const juce::File& file)
{
    PNGFileFormat png;
    return writePicture (picture, file, png);
}

inline juce::Result writeJpeg (SxImageRgbaBytes& picture, const juce::File& file, float quality)
{
    JPEGFileFormat jpeg;
    jpeg.setQuality (quality);
    return writePicture (picture, file, jpeg);
}
} // namespace toolsupport
