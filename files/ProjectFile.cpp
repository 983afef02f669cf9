/*
 * Reads and writes an edit together with its full-size photo. Reading lets
 * presetContainer::readSettings try the stream first; the container forms then yield photo and
 * resolutions from their settings, and anything else goes to readLegacy. Both paths end in the
 * same photo check. For writing, writeDocumentProperties adds the photo and resolutions to a copy
 * of the settings, which presetContainer::write stores with the preview.
 */
#include "files/ProjectFile.h"

#include "files/PresetContainer.h"
#include "platform/OutsideXml.h"
#include "foundation/SxImageRgbaBytes.h"

#include <cmath>

namespace projectFile
{
OwnedImage readSourceImage (const SxPropertySet& set)
{
    OwnedImage image (SxImageRgbaBytes::readFromPropertySet (set, sourceImageKey, false));
    if (image != nullptr && image->isEmpty())
        image.reset();
    return image;
}

float readDpi (const SxPropertySet& set, const char* key)
{
    const float value = set.getFloatValue (key, 72.0f);
    return std::isfinite (value) && value > 0.0f ? value : 72.0f;
}

namespace
{
bool readLegacy (juce::InputStream& stream, Contents& contents)
{
    // Reads on from the stream's present position, so it counts on readSettings leaving the stream
    // where this form begins.
    stream.readInt();
    bool valid = false;
    const auto text = SxPropertySet::readString (stream, 4096, &valid);
    if (! valid || text.isEmpty())
        return false;

    auto xml = outsideXml::parse (text);
    if (xml == nullptr)
        return false;
    contents.settings.restoreFromXml (*xml);
    // May be null here; read tests the photo for every form. The resolutions keep the 72 from
    // Contents, as this form sets none.
    contents.source = OwnedImage (SxImageRgbaBytes::readFromStream (stream));
    contents.form = Form::legacy;
    return true;
}
} // namespace

FileResult read (juce::InputStream& stream, Contents& contents)
{
    // Clears what an earlier read left, so the values of two projects cannot mix.
    contents = Contents();
    const auto form = presetContainer::readSettings (stream, contents.settings);
    if (form == presetContainer::Form::other)
    {
        if (! readLegacy (stream, contents))
            return FileResult::fail ("It is in no project form this program knows.");
    }
    else
    {
        contents.form = form == presetContainer::Form::ver3 ? Form::ver3 : Form::ver2;
        contents.source = readSourceImage (contents.settings);
        contents.dpiWidth = readDpi (contents.settings, widthDpiKey);
        contents.dpiHeight = readDpi (contents.settings, heightDpiKey);
    }
    if (contents.source == nullptr || contents.source->isEmpty())
        return FileResult::fail ("Its photo is missing or damaged.");
    return FileResult::ok();
}

FileResult read (const juce::File& file, Contents& contents)
{
    juce::FileInputStream stream (file);
    // A file that does not open and a stream that does not parse share the wrapper below, which
    // puts the file name before the reason.
    const auto result = stream.openedOk() ? read (stream, contents) : FileResult::fail ("It cannot be read.");
    if (result.failed())
        return FileResult::fail (file.getFileName().quoted() + " is not a project that can be opened. " + result.getMessage());
    return result;
}

FileResult writeDocumentProperties (SxPropertySet& set, const SxImageRgbaBytes& source, float dpiWidth, float dpiHeight)
{
    // Both checks come before the first change, so a refused photo leaves the set as it was. A
    // side of 32767 passes, 32768 fails.
    if (source.isEmpty())
        return FileResult::fail ("There is no photo to keep in the project.");
    if (source.getWidth() > SxImageRgbaBytes::maxStoredDimension || source.getHeight() > SxImageRgbaBytes::maxStoredDimension)
        return FileResult::fail (juce::String::formatted ("The photo is %d x %d pixels; a project keeps photos of up to %d pixels on a side.",
                                                          source.getWidth(), source.getHeight(), SxImageRgbaBytes::maxStoredDimension));

    source.writeToPropertySet (set, sourceImageKey, false);
    set.setValue (widthDpiKey, (double) dpiWidth);
    set.setValue (heightDpiKey, (double) dpiHeight);
    return FileResult::ok();
}

FileResult write (const juce::File& file, const SxPropertySet& settings, const SxImageRgbaBytes& source,
                  float dpiWidth, float dpiHeight, const SxImageRgbaBytes* preview)
{
    // Works on a copy, so the photo is not added to the caller's settings.
    SxPropertySet withDocument (settings);
    if (auto kept = writeDocumentProperties (withDocument, source, dpiWidth, dpiHeight); kept.failed())
        return kept;
    return presetContainer::write (file, withDocument, preview);
}
} // namespace projectFile
