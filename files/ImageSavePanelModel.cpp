/*
 * Keeps the file name, its extension, the chosen format and the list index in agreement while the
 * user edits them. The format can come from the name or from the list, and fileTypeChanged derives
 * the rest from the index. confirm settles the final name and lets a known typed extension
 * override the list.
 */
#include "files/ImageSavePanelModel.h"

using platform::SaveFormat;

const juce::StringArray& ImageSavePanelModel::formatNames()
{
    // The order must match the values of SaveFormat, because indices and formats are cast into
    // each other.
    static const juce::StringArray names { "JPEG", "JPEG2000", "PNG", "TIFF" };
    return names;
}

std::optional<SaveFormat> ImageSavePanelModel::formatForExtension (const juce::String& ext)
{
    if (ext.equalsIgnoreCase ("jpg") || ext.equalsIgnoreCase ("jpeg"))
        return SaveFormat::jpeg;
    if (ext.equalsIgnoreCase ("jp2"))
        return SaveFormat::jpeg2000;
    if (ext.equalsIgnoreCase ("png"))
        return SaveFormat::png;
    if (ext.equalsIgnoreCase ("tif") || ext.equalsIgnoreCase ("tiff"))
        return SaveFormat::tiff;
    return std::nullopt;
}

juce::String ImageSavePanelModel::extensionFor (SaveFormat f)
{
    switch (f)
    {
        case SaveFormat::jpeg: return "jpg";
        case SaveFormat::jpeg2000: return "jp2";
        case SaveFormat::png: return "png";
        case SaveFormat::tiff: return "tiff";
    }
    return "jpg";
}

namespace
{
/** The name's extension, or empty when it has none (a leading dot alone is no extension). */
juce::String extensionOf (const juce::String& name)
{
    // ".png" has its dot at 0 and so no extension, while "a.b.png" gives "png".
    const int dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (dot + 1) : juce::String();
}

juce::String withoutExtension (const juce::String& name)
{
    const int dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}
} // namespace

// An unknown or absent extension leaves the format alone. The index and extension follow once
// configure runs.
void ImageSavePanelModel::setNameFieldStringValue (const juce::String& name)
{
    nameField = name;
    if (auto named = formatForExtension (extensionOf (name)))
        format = *named;
}

void ImageSavePanelModel::configure()
{
    selectedIndex = (int) format;
    fileTypeChanged();
}

void ImageSavePanelModel::selectFormatIndex (int index)
{
    // -1 stands for no selection.
    selectedIndex = index >= 0 && index < formatNames().size() ? index : -1;
    fileTypeChanged();
}

void ImageSavePanelModel::fileTypeChanged()
{
    if (selectedIndex < 0)
    {
        extension = "jpg";
    }
    else
    {
        format = (SaveFormat) selectedIndex;
        extension = extensionFor (format);
        if (format == SaveFormat::jpeg)
            bestLabel = "Best";
        else if (format == SaveFormat::jpeg2000)
            bestLabel = "Lossless";
    }
    // True for JPEG (0), JPEG2000 (1) and no selection (-1).
    qualityControlsVisible = selectedIndex <= 1;

    // With TIFF chosen "photo.png" becomes "photo.tiff"; a name without an extension waits for
    // confirm to add one.
    if (extensionOf (nameField).isNotEmpty())
        nameField = withoutExtension (nameField) + "." + extension;
}

juce::File ImageSavePanelModel::confirm()
{
    auto name = nameField.trim();
    if (name.isEmpty())
        name = "Untitled";

    // With JPEG selected, "a" becomes "a.jpg", "a.jpeg" keeps its spelling, and "a.png" switches
    // the format to PNG.
    const auto typed = extensionOf (name);
    if (typed.isEmpty())
        name << "." << extension;
    else if (auto named = formatForExtension (typed); named && *named != format)
    {
        selectedIndex = (int) *named;
        format = *named;
        extension = extensionFor (format);
    }
    nameField = name;
    // A "/" would be taken as a folder separator, so "a/b.jpg" is saved as "a-b.jpg"; nameField
    // keeps the slash.
    return directory.getChildFile (name.replaceCharacter ('/', '-'));
}

platform::ImageWriteSettings ImageSavePanelModel::getWriteSettings() const
{
    platform::ImageWriteSettings settings;
    settings.format = format;
    settings.quality = quality;
    return settings;
}
