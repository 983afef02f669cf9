/*
 * Shows the print controls and turns them into a PrintRequest for a completion callback. runModal
 * stores the callback and hands the panel to a dialog; from then on the buttons drive it. confirm
 * goes straight to finish for a printer, or by way of a file chooser for a PDF, and cancel goes to
 * finish with result 0. finish runs the callback at most once and then closes the dialog.
 */
#include "files/PrintPanel.h"

#include "files/PanelDialog.h"

#include "platform/PrintService.h"

PrintPanel::PrintPanel (int width, int height, const juce::String& jobTitle)
    : pictureWidth (width), pictureHeight (height), title (jobTitle)
{
    setName ("printPanel");

    juce::String defaultMedia;
    for (const auto& printer : platform::listPrinters())
    {
        // Item ids start at 1 because a ComboBox reserves 0 for no selection.
        printers.addItem (printer.name, printers.getNumItems() + 1);
        // The first printer is selected provisionally and a later default replaces it;
        // defaultMedia follows the selected one.
        if (printer.isDefault || printers.getNumItems() == 1)
        {
            printers.setSelectedItemIndex (printers.getNumItems() - 1, juce::dontSendNotification);
            defaultMedia = printer.defaultMedia;
        }
    }
    printers.addItem (saveAsPdfItem, printers.getNumItems() + 1);
    // Without printers the PDF item is the sole entry and gets selected.
    if (printers.getSelectedItemIndex() < 0)
        printers.setSelectedItemIndex (0, juce::dontSendNotification);

    int paperIndex = 0;
    for (const auto& paper : PaperSize::standardSizes())
    {
        papers.addItem (paper.name, papers.getNumItems() + 1);
        // A media name such as iso_a4_210x297mm picks a paper named A4. The last match wins;
        // without one the first paper stays.
        if (defaultMedia.containsIgnoreCase (paper.name))
            paperIndex = papers.getNumItems() - 1;
    }
    papers.setSelectedItemIndex (paperIndex, juce::dontSendNotification);
    papers.onChange = [this] { updateLayout(); };

    copies.setRange (1.0, 999.0, 1.0);
    copies.setValue (1.0, juce::dontSendNotification);

    printButton.onClick = [this] { confirm(); };
    cancelButton.onClick = [this] { cancel(); };
    printButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    cancelButton.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));

    for (auto* c : std::initializer_list<juce::Component*> { &printerLabel, &paperLabel, &copiesLabel, &layoutLabel, &printers,
                                                              &papers, &copies, &printButton, &cancelButton })
        addAndMakeVisible (c);

    // The paper was selected without notification, so the layout text needs this first update.
    updateLayout();
    setSize (380, 190);
}

PrintPanel* PrintPanel::runModal (juce::Component* parent, int width, int height, const juce::String& jobTitle,
                                  Completion completion)
{
    auto panel = std::make_unique<PrintPanel> (width, height, jobTitle);
    panel->completion = std::move (completion);
    // Taken before the move empties the unique_ptr; the returned pointer does not own the panel.
    auto* raw = panel.get();
    panelDialog::launch (std::move (panel), "Print", parent);
    return raw;
}

PrintRequest PrintPanel::getRequest() const
{
    PrintRequest request;
    const auto printer = printers.getText();
    if (printer != saveAsPdfItem)
        request.printer = printer;
    // The box was filled from standardSizes in order, so its index fits the list. No selection
    // (-1) falls back to the first paper.
    request.paper = PaperSize::standardSizes()[juce::jmax (0, papers.getSelectedItemIndex())];
    request.copies = (int) copies.getValue();
    request.title = title;
    return request;
}

juce::String PrintPanel::describeLayout() const
{
    const auto layout = layOutPictureOnPage (pictureWidth, pictureHeight, getRequest().paper);
    return juce::String (layout.landscape ? "Landscape" : "Portrait") + ", fitted to one page at "
           + juce::String (juce::roundToInt (layout.scale * 100.0f)) + "%";
}

void PrintPanel::updateLayout()
{
    layoutLabel.setText (describeLayout(), juce::dontSendNotification);
}

void PrintPanel::confirm()
{
    auto request = getRequest();
    if (request.printer.isNotEmpty())
    {
        finish (1, request);
        return;
    }

    // "Save as PDF" asks where the page goes.
    juce::WeakReference<PrintPanel> self (this);
    pdfChooser = std::make_unique<juce::FileChooser> ("Save as PDF", juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                                                         .getChildFile (title + ".pdf"), "*.pdf");
    // The chooser answers later, when the panel may be gone, hence the weak reference. The request
    // is a copy made before the chooser opened, and the pdfChooser member keeps the chooser alive
    // meanwhile.
    pdfChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting,
                             [self, request] (const juce::FileChooser& chooser) mutable
                             {
                                 // Backing out of the chooser leaves the panel open for another
                                 // try.
                                 if (self == nullptr || chooser.getResult() == juce::File())
                                     return;
                                 request.pdfFile = chooser.getResult().withFileExtension (".pdf");
                                 self->finish (1, request);
                             });
}

void PrintPanel::cancel()
{
    finish (0, getRequest());
}

void PrintPanel::finish (int result, const PrintRequest& request)
{
    if (finished)
        return;
    // Set before the callback runs, so a nested finish returns at once. The callback must leave
    // the panel alive, since close still uses it.
    finished = true;
    auto done = std::move (completion);
    if (done)
        done (result, request);
    panelDialog::close (*this, result);
}

void PrintPanel::resized()
{
    auto area = getLocalBounds().reduced (12);
    // Each row takes 26 plus a gap of 8. At 380 x 190 the inner height is 166; four rows use 136
    // and 30 stay for the buttons.
    auto row = [&area] { auto r = area.removeFromTop (26); area.removeFromTop (8); return r; };
    for (auto [label, control] : { std::pair<juce::Label*, juce::Component*> { &printerLabel, &printers },
                                   { &paperLabel, &papers }, { &copiesLabel, &copies } })
    {
        auto r = row();
        label->setBounds (r.removeFromLeft (70));
        control->setBounds (r);
    }
    layoutLabel.setBounds (row());
    panelDialog::placeButtons (area, printButton, cancelButton);
}

void PrintPanel::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}
