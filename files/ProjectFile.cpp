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
    stream.readInt();
    bool valid = false;
    const auto text = SxPropertySet::readString (stream, 4096, &valid);
    if (! valid || text.isEmpty())
        return false;

    auto xml = outsideXml::parse (text);
    if (xml == nullptr)
        return false;
    contents.settings.restoreFromXml (*xml);
    contents.source = OwnedImage (SxImageRgbaBytes::readFromStream (stream));
    contents.form = Form::legacy;
    return true;
}
} // namespace

bool read (juce::InputStream& stream, Contents& contents)
{
    contents = Contents();
    const auto form = presetContainer::readSettings (stream, contents.settings);
    if (form == presetContainer::Form::other)
    {
        if (! readLegacy (stream, contents))
            return false;
    }
    else
    {
        contents.form = form == presetContainer::Form::ver3 ? Form::ver3 : Form::ver2;
        contents.source = readSourceImage (contents.settings);
        contents.dpiWidth = readDpi (contents.settings, widthDpiKey);
        contents.dpiHeight = readDpi (contents.settings, heightDpiKey);
    }
    return contents.source != nullptr && ! contents.source->isEmpty();
}

bool read (const juce::File& file, Contents& contents)
{
    juce::FileInputStream stream (file);
    return stream.openedOk() && read (stream, contents);
}

bool writeDocumentProperties (SxPropertySet& set, const SxImageRgbaBytes& source, float dpiWidth, float dpiHeight)
{
    if (source.isEmpty() || source.getWidth() > SxImageRgbaBytes::maxStoredDimension
        || source.getHeight() > SxImageRgbaBytes::maxStoredDimension)
        return false;

    source.writeToPropertySet (set, sourceImageKey, false);
    set.setValue (widthDpiKey, (double) dpiWidth);
    set.setValue (heightDpiKey, (double) dpiHeight);
    return true;
}

bool write (const juce::File& file, const SxPropertySet& settings, const SxImageRgbaBytes& source,
            float dpiWidth, float dpiHeight, const SxImageRgbaBytes* preview)
{
    SxPropertySet withDocument (settings);
    return writeDocumentProperties (withDocument, source, dpiWidth, dpiHeight)
           && presetContainer::write (file, withDocument, preview);
}
} // namespace projectFile
