#pragma once

#include "files/PhotoPrinter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The print panel: the printer (the CUPS queues, then "Save as PDF"), the paper and the
    number of copies, with the page layout the picture will get. */
class PrintPanel : public juce::Component
{
public:
    /** result 1 with the request when the user chose Print, 0 when cancelled. */
    using Completion = std::function<void (int result, const PrintRequest& request)>;

    PrintPanel (int pictureWidth, int pictureHeight, const juce::String& title);

    /** Shows the panel as a modal dialog; the completion runs once, then the dialog goes. */
    static PrintPanel* runModal (juce::Component* parent, int pictureWidth, int pictureHeight,
                                 const juce::String& title, Completion completion);

    /** The request as the controls stand; "Save as PDF" leaves the printer empty. */
    PrintRequest getRequest() const;

    /** "Landscape, 100%" and the like, for the chosen paper. */
    juce::String describeLayout() const;

    juce::ComboBox& getPrinterBox() noexcept { return printers; }
    juce::ComboBox& getPaperBox() noexcept { return papers; }
    juce::Slider& getCopiesBox() noexcept { return copies; }

    void confirm();
    void cancel();
    void resized() override;
    void paint (juce::Graphics& g) override;

    static constexpr const char* saveAsPdfItem = "Save as PDF";

private:
    void finish (int result, const PrintRequest& request);
    void updateLayout();

    int pictureWidth, pictureHeight;
    juce::String title;
    Completion completion;
    bool finished = false;
    std::unique_ptr<juce::FileChooser> pdfChooser;

    juce::Label printerLabel { {}, "Printer" }, paperLabel { {}, "Paper" }, copiesLabel { {}, "Copies" };
    juce::Label layoutLabel { "layoutLabel" };
    juce::ComboBox printers { "printer" }, papers { "paper" };
    juce::Slider copies { juce::Slider::IncDecButtons, juce::Slider::TextBoxLeft };
    juce::TextButton printButton { "Print" }, cancelButton { "Cancel" };

    JUCE_DECLARE_WEAK_REFERENCEABLE (PrintPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrintPanel)
};
