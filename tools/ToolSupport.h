#pragma once

// Shared by the command-line renderer, the preset generator and the render benchmark: photo
// loading and preview sizing, the three styles by name, preset files and thumbnail writing.

#include "files/PhotoLoader.h"
#include "foundation/AtomicFileWriter.h"
#include "foundation/JPEGFileFormat.h"
#include "foundation/SxPropertySet.h"
#include "layers/OwnedImage.h"
#include "layers/ProductEffects.h"
#include "platform/OutsideXml.h"

#include <algorithm>
#include <memory>

namespace toolsupport
{
/** The longer side of the working picture the program edits. */
constexpr int previewLongSide = 1301;

/** The photo through the application's own loader (every format it opens, turned upright, with
    its metadata and resolution), or false with a sentence saying why it cannot be used.
*/
inline bool loadPhoto (const juce::File& file, LoadedPhoto& photo, juce::String& problem)
{
    const auto name = file.getFullPathName();
    if (! file.existsAsFile())
    {
        problem = "cannot read the photo " + name + (file.isDirectory() ? ": it is a folder" : ": no such file");
        return false;
    }
    if (const auto loaded = photoLoader::load (file, photo); loaded.failed())
    {
        problem = "cannot read the photo " + name + ": " + loaded.getMessage();
        return false;
    }
    return true;
}

/** The decoded photo alone, or nullptr (and, when asked, a sentence saying why). */
inline OwnedImage loadPhoto (const juce::File& file, juce::String* problem = nullptr)
{
    LoadedPhoto photo;
    juce::String why;
    if (loadPhoto (file, photo, why))
        return std::move (photo.image);
    if (problem != nullptr)
        *problem = why;
    return nullptr;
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

/** The style of that name: a short name ("bw", "murovel", "infrared") or the type name the
    program shows ("Zezor & Vurud"), from the product's one effect list. */
inline std::unique_ptr<BlackWhite> createStyle (const juce::String& name)
{
    return productEffects::create (name);
}

/** The style names the tools take, in the order of the program's effect list. */
inline juce::StringArray styleNames()
{
    return productEffects::shortNames();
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

inline juce::Result writeJpeg (SxImageRgbaBytes& picture, const juce::File& file, float quality)
{
    JPEGFileFormat jpeg;
    jpeg.setQuality (quality);
    return writePicture (picture, file, jpeg);
}
} // namespace toolsupport
