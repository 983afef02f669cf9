#pragma once

#include "platform/ImageFileWriter.h"

#include <juce_core/juce_core.h>

#include <optional>

/** What the save panel shows and chooses, without any window: the format pop-up, the quality
    slider and its labels, the name field and the folder. The panel's view only mirrors it.
*/
class ImageSavePanelModel
{
public:
    /** Title "Save Image", JPEG, quality 80, no name and no folder. */
    ImageSavePanelModel() = default;

    /** The pop-up's items in order: "JPEG", "JPEG2000", "PNG", "TIFF". */
    static const juce::StringArray& formatNames();

    /** The format of an extension ("jpg", "jp2", "png", "tif", "tiff", ignoring case); none
        for any other, "jpeg" included. */
    static std::optional<platform::SaveFormat> formatForExtension (const juce::String& extension);
    static juce::String extensionFor (platform::SaveFormat format);

    /** Keeps the name and takes the format from its extension where it names one. */
    void setNameFieldStringValue (const juce::String& name);
    const juce::String& getNameFieldStringValue() const noexcept { return nameField; }

    /** The name as the user typed it into the panel's name field; confirm() settles it. */
    void setTypedName (const juce::String& name) { nameField = name; }

    void setDirectory (const juce::File& folder) { directory = folder; }
    const juce::File& getDirectory() const noexcept { return directory; }

    /** Selects the pop-up item of the current format, then applies it as fileTypeChanged does;
        the panel calls it before it shows. */
    void configure();

    /** The user picked a pop-up item (-1 for none). */
    void selectFormatIndex (int index);
    int getSelectedIndex() const noexcept { return selectedIndex; }

    /** Applies the selected item: format, extension of the name, label and controls. */
    void fileTypeChanged();

    platform::SaveFormat getFormat() const noexcept { return format; }
    const juce::String& getExtension() const noexcept { return extension; }
    bool areQualityControlsVisible() const noexcept { return qualityControlsVisible; }
    const juce::String& getBestLabel() const noexcept { return bestLabel; }
    const juce::String& getTitle() const noexcept { return title; }

    /** 0 to 100; the slider's ticks are every 10. */
    void setQuality (int value) { quality = juce::jlimit (0, 100, value); }
    int getQuality() const noexcept { return quality; }

    /** The file the user confirmed: the name in the folder. A name without an extension gets
        the format's; a name whose extension names another format switches to that format. */
    juce::File confirm();

    /** The writer's settings for the confirmed file (resolution and EXIF are the caller's). */
    platform::ImageWriteSettings getWriteSettings() const;

private:
    juce::String title { "Save Image" };
    platform::SaveFormat format = platform::SaveFormat::jpeg;
    int selectedIndex = -1;
    juce::String extension { "jpg" };
    juce::String bestLabel { "Best" };
    bool qualityControlsVisible = true;
    int quality = 80;
    juce::String nameField;
    juce::File directory;
};
