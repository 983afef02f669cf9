/*
 * Runs the save dialog by passing values back and forth between its controls and an
 * ImageSavePanelModel. The browser's typed name and folder go into the model when a format is
 * picked or Save is pressed, and the name, extension and label the model derives come back through
 * fileTypeChanged. Save and Cancel both end in finish, which runs the completion and then closes
 * the dialog. The finished flag keeps that ending from happening twice.
 */
#include "files/ImageSavePanel.h"

#include "files/PanelDialog.h"

#include <utility>

namespace
{
/** The accessory's frames are laid out from the bottom left; the view's from the top left. */
juce::Rectangle<int> fromBottomLeft (int x, int y, int w, int h)
{
    // For example the format list, y 56 and height 26, gets the top edge 90 - 56 - 26 = 8.
    return { x, ImageSavePanel::accessoryHeight - y - h, w, h };
}

void setUpLabel (juce::Label& label, float fontHeight)
{
    label.setEditable (false);
    label.setFont (juce::Font (fontHeight));
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    // Without a border the text has the full frame, which matters for the end labels that are just
    // 11 high.
    label.setBorderSize ({});
}
/** What the name field names: the folder a typed path points into (the shown one for a bare
    name) and the name in it. An empty field selects the shown folder itself: no name.
*/
std::pair<juce::File, juce::String> typedLocation (const juce::FileBrowserComponent& browser)
{
    // The browser resolves the field's text against the shown folder, so "sub/x.png" in /a gives
    // the folder /a/sub and the name x.png.
    const auto selected = browser.getSelectedFile (0);
    // Without this case an empty field would give the root's parent as the folder and the root's
    // own name as the file name.
    if (selected == browser.getRoot())
        return { browser.getRoot(), {} };
    return { selected.getParentDirectory(), selected.getFileName() };
}
} // namespace

ImageSavePanel::ImageSavePanel (ImageSavePanelModel panelModel)
    : model (std::move (panelModel))
{
    setName ("imageSavePanel");
    // Must come before the controls are filled: it derives the selected index, extension and label
    // from the model's format.
    model.configure();

    const auto start = model.getDirectory().isDirectory() ? model.getDirectory()
                                                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Keeping the file name on a root change lets the user browse to another folder without losing
    // what was typed.
    browser = std::make_unique<juce::FileBrowserComponent> (juce::FileBrowserComponent::saveMode
                                                                | juce::FileBrowserComponent::canSelectFiles
                                                                | juce::FileBrowserComponent::doNotClearFileNameOnRootChange,
                                                            start.getChildFile (model.getNameFieldStringValue()), &filter, nullptr);
    browser->setFileName (model.getNameFieldStringValue());
    browser->addListener (this);
    addAndMakeVisible (*browser);

    for (auto* label : { &formatLabel, &compressionFactorLabel })
        setUpLabel (*label, 13.0f);
    for (auto* label : { &compressionLeastLabel, &compressionBestLabel })
        setUpLabel (*label, 11.0f);

    // Item ids start at 1 because a combo box reserves 0 for no selection; the code here works
    // with zero-based indices instead.
    fileTypes.addItemList (ImageSavePanelModel::formatNames(), 1);
    fileTypes.setSelectedItemIndex (model.getSelectedIndex(), juce::dontSendNotification);
    fileTypes.onChange = [this]
    {
        // A name the user typed is kept, and a folder typed with it becomes the one shown; the
        // chosen format then sets the name's extension.
        const auto [folder, name] = typedLocation (*browser);
        // The root has to move before fileTypeChanged writes a bare name into the field, or the
        // folder typed with it would be lost.
        if (folder != browser->getRoot() && folder.isDirectory())
            browser->setRoot (folder);
        // The name goes in before the format is selected, because selecting is what rewrites its
        // extension.
        model.setTypedName (name);
        model.selectFormatIndex (fileTypes.getSelectedItemIndex());
        fileTypeChanged();
    };

    compressionFactor.setSliderStyle (juce::Slider::LinearHorizontal);
    compressionFactor.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    compressionFactor.setRange (0.0, 100.0, 1.0);
    compressionFactor.setValue (model.getQuality(), juce::dontSendNotification);
    compressionFactor.onValueChange = [this] { model.setQuality ((int) compressionFactor.getValue()); };

    for (auto* c : std::initializer_list<juce::Component*> { &formatLabel, &fileTypes, &compressionFactorLabel,
                                                              &compressionFactor, &compressionLeastLabel, &compressionBestLabel })
        accessoryView.addAndMakeVisible (c);
    addAndMakeVisible (accessoryView);

    saveButton.onClick = [this] { confirm(); };
    cancelButton.onClick = [this] { cancel(); };
    saveButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    cancelButton.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    addAndMakeVisible (saveButton);
    addAndMakeVisible (cancelButton);

    // Brings the filter, which starts at "jpg", and the quality controls into line with the
    // model's initial format.
    fileTypeChanged();
    // Comes last because it triggers resized, which needs the browser to exist.
    setSize (640, 520);
}

ImageSavePanel::~ImageSavePanel()
{
    browser->removeListener (this);
}

ImageSavePanel* ImageSavePanel::beginSheetModalForWindow (juce::Component* parent, ImageSavePanelModel model,
                                                          Completion completion)
{
    auto panel = std::make_unique<ImageSavePanel> (std::move (model));
    panel->completion = std::move (completion);
    auto* raw = panel.get();
    // Read before the launch call, since the panel pointer is moved away there; the raw pointer
    // returned below does not own the panel.
    const auto title = raw->model.getTitle();
    panelDialog::launch (std::move (panel), title, parent);
    return raw;
}

// Copies the model's state to the controls; it does not read the controls, so the model has to be
// up to date first.
void ImageSavePanel::fileTypeChanged()
{
    const bool visible = model.areQualityControlsVisible();
    for (auto* c : std::initializer_list<juce::Component*> { &compressionFactorLabel, &compressionFactor,
                                                              &compressionLeastLabel, &compressionBestLabel })
        c->setVisible (visible);
    compressionBestLabel.setText (model.getBestLabel(), juce::dontSendNotification);

    browser->setFileName (model.getNameFieldStringValue());
    // Set before the refresh, which lists the folder again through this filter.
    filter.extension = model.getExtension();
    browser->refresh();
    // The tick marks are painted by the panel itself and depend on the slider's visibility.
    repaint();
}

void ImageSavePanel::confirm()
{
    if (finished)
        return;

    // A path typed into the name field names its own folder, as in every file dialog here; with
    // no name the model names the picture.
    const auto [folder, name] = typedLocation (*browser);
    model.setDirectory (folder);
    model.setTypedName (name);
    const auto file = model.confirm();
    // Confirming can switch the format, as when "a.png" is typed while JPEG is selected. The list
    // follows silently, because its onChange would read the name field and select the format
    // again.
    fileTypes.setSelectedItemIndex (model.getSelectedIndex(), juce::dontSendNotification);

    if (! file.exists())
    {
        finish (1);
        return;
    }

    // The question box does not block, so the panel may be gone when the answer arrives; the weak
    // reference is then null.
    juce::WeakReference<ImageSavePanel> self (this);
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, "Replace File?",
                                        file.getFileName().quoted() + " already exists. Do you want to replace it?",
                                        "Replace", "Cancel", this,
                                        juce::ModalCallbackFunction::create ([self] (int answer)
                                        {
                                            // Any other answer leaves the panel open, so that
                                            // another name can be chosen.
                                            if (self != nullptr && answer == 1)
                                                self->finish (1);
                                        }));
}

void ImageSavePanel::cancel()
{
    finish (0);
}

void ImageSavePanel::finish (int result)
{
    if (finished)
        return;
    // Set before the completion runs, so that a confirm or cancel made from inside it does
    // nothing.
    finished = true;

    // Moved to a local, so the function does not live in the panel while it runs. It is called
    // before the close because it receives a reference to the panel's own model.
    auto done = std::move (completion);
    if (done)
        done (result, model);

    panelDialog::close (*this, result);
}

void ImageSavePanel::resized()
{
    auto area = getLocalBounds().reduced (8);
    panelDialog::placeButtons (area, saveButton, cancelButton);

    auto accessoryArea = area.removeFromBottom (accessoryHeight);
    // The accessory keeps its fixed size and is centred in the strip; the browser takes up
    // whatever height is left.
    accessoryView.setBounds (accessoryArea.withSizeKeepingCentre (accessoryWidth, accessoryHeight));
    browser->setBounds (area);

    // These positions are relative to accessoryView, the parent of the controls, so they do not
    // depend on the panel's size.
    formatLabel.setBounds (fromBottomLeft (17, 63, 53, 17));
    fileTypes.setBounds (fromBottomLeft (72, 56, 160, 26));
    compressionFactorLabel.setBounds (fromBottomLeft (17, 33, 53, 17));
    compressionFactor.setBounds (fromBottomLeft (71, 23, 160, 25));
    compressionLeastLabel.setBounds (fromBottomLeft (80, 8, 35, 11));
    compressionBestLabel.setBounds (fromBottomLeft (190, 8, 66, 11));
}

void ImageSavePanel::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));

    // Eleven tick marks below the quality slider, one per 10.
    if (compressionFactor.isVisible())
    {
        // The slider's bounds are relative to accessoryView, whereas painting uses the panel's
        // coordinates, hence the added offset.
        const auto slider = compressionFactor.getBounds() + accessoryView.getPosition();
        g.setColour (findColour (juce::Label::textColourId).withAlpha (0.6f));
        for (int i = 0; i <= 10; ++i)
        {
            // Asking the slider for the position keeps a mark under the thumb: i = 5 gives the
            // place of the value 50.
            const auto x = (float) compressionFactor.getPositionOfValue (i * 10.0) + (float) slider.getX();
            g.drawLine (x, (float) slider.getBottom() - 3.0f, x, (float) slider.getBottom() + 1.0f);
        }
    }
}
