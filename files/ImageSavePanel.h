#pragma once

#include "files/ImageSavePanelModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The save panel: a file browser in save mode with the format and quality accessory below
    it, over an ImageSavePanelModel. Choosing a format changes the name's extension and shows
    or hides the quality controls; a file that exists is replaced only after the user agrees.
*/
class ImageSavePanel : public juce::Component,
                       private juce::FileBrowserListener
{
public:
    /** result is 1 when the user confirmed a file (the model holds it), 0 when cancelled. */
    using Completion = std::function<void (int result, ImageSavePanelModel& model)>;

    explicit ImageSavePanel (ImageSavePanelModel model);
    ~ImageSavePanel() override;

    /** Shows the panel as a modal dialog over the parent's window; the completion runs once,
        then the dialog deletes itself (and this panel). */
    static ImageSavePanel* beginSheetModalForWindow (juce::Component* parent, ImageSavePanelModel model,
                                                     Completion completion);

    ImageSavePanelModel& getModel() noexcept { return model; }

    /** What the Save and Cancel buttons do. */
    void confirm();
    void cancel();

    void resized() override;
    void paint (juce::Graphics& g) override;

    static constexpr int accessoryWidth = 253;
    static constexpr int accessoryHeight = 90;

private:
    void fileTypeChanged();
    void finish (int result);
    void selectionChanged() override {}
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override { confirm(); }
    void browserRootChanged (const juce::File&) override {}

    ImageSavePanelModel model;
    Completion completion;
    /** Shows folders and the files of the chosen format. */
    struct ExtensionFilter : juce::FileFilter
    {
        ExtensionFilter() : juce::FileFilter ("Images") {}
        bool isFileSuitable (const juce::File& file) const override { return file.getFileExtension().equalsIgnoreCase ("." + extension); }
        bool isDirectorySuitable (const juce::File&) const override { return true; }
        juce::String extension { "jpg" };
    };

    ExtensionFilter filter;
    std::unique_ptr<juce::FileBrowserComponent> browser;

    juce::Component accessoryView;
    juce::Label formatLabel { "formatLabel", "Format" };
    juce::ComboBox fileTypes { "fileTypes" };
    juce::Label compressionFactorLabel { "compressionFactorLabel", "Quality" };
    juce::Slider compressionFactor { "compressionFactor" };
    juce::Label compressionLeastLabel { "compressionLeastLabel", "Least" };
    juce::Label compressionBestLabel { "compressionBestLabel", "Best" };
    juce::TextButton saveButton { "Save" };
    juce::TextButton cancelButton { "Cancel" };
    bool finished = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ImageSavePanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageSavePanel)
};
