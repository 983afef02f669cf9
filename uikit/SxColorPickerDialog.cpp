// The colour picker's dialog form: the selector in a "Select Color" panel.

#include "uikit/SxColorPicker.h"

#include "uikit/KitControlsArt.h"
#include "uikit/SxAppContext.h"
#include "uikit/SxImageButton.h"

namespace
{
/** The dialog's panel hands the picker's selector back before it deletes its children: the
    selector belongs to the picker, also when someone else deletes the panel first. */
class ColorDialogPanel : public SxDialogPanelComponent
{
public:
    explicit ColorDialogPanel (juce::Component& pickerSelector) : selector (&pickerSelector) {}

    ~ColorDialogPanel() override
    {
        if (selector != nullptr && selector->getParentComponent() == this)
            removeChildComponent (selector);
    }

private:
    juce::Component::SafePointer<juce::Component> selector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorDialogPanel)
};
} // namespace

void SxColorPicker::openDialog (SxAppContext& app)
{
    auto& main = app.getAppComponent();
    const int w = main.getWidth(), h = main.getHeight();

    selector->setBounds (15, 15, w - 30, h - 30);
    selector->addChangeListener (this);

    wide = w > narrowDialogMaxWidth;
    auto* panel = new ColorDialogPanel (*selector);
    dialogPanel = panel;

    if (! wide)
        main.addAndMakeVisible (panel);

    panel->setBounds (0, 0, juce::jmin (w, narrowDialogMaxWidth), wide ? wideDialogHeight : h);
    panel->setTitle ("Select Color");
    panel->buildBody();

    panel->addAndMakeVisible (selector.get());
    sx::setBounds (*selector, wide ? "15, 45, left + parent.width - 30, top + parent.height - 85"
                                   : "15, 45, left + parent.width - 30, top + parent.height - 140");

    const auto art = SX_KIT_ART (colorPickerDone);
    const int bw = art.getWidth() / 2, bh = art.getHeight() / 2;
    auto* done = new SxImageButton ("sxAlertDoneButton");
    doneButton = done;
    done->setSize (bw, bh);
    done->setImages (false, true, true, art, 0.9f, juce::Colours::transparentBlack, art, 1.0f,
                     juce::Colours::transparentBlack, SX_KIT_ART (colorPickerDonePressed), 1.0f,
                     juce::Colours::transparentBlack);
    panel->addAndMakeVisible (done);
    sx::setBounds (*done, juce::String ("(parent.width / 2) - (width / 2), parent.height - ") + juce::String (bh)
                              + " - 36, left + " + juce::String (bw) + ", top + " + juce::String (bh));
    done->addListener (this);

    auto* label = sx::addButtonCaption (*done, "doneLabel", "Done", 0.47f);

    if (! wide)
    {
        panel->addKeyListener (this);
        panel->setWantsKeyboardFocus (true);
        panel->grabKeyboardFocus();
        return;
    }

    label->setVisible (false);
    done->setVisible (false);

    // The main component fills the main window, so the swatch's area is the same in both.
    const auto area = main.getLocalArea (getParentComponent(), getBounds());
    callOut = std::make_unique<SxCallOutBox> (*panel, area, &main, false);
    callOut->setBackgroundAlpha (1.0f);
    callOut->setAllowDocumentEvents (false);
    callOut->setOwner (this);
    app.enterModalComponent (callOut.get(), false);

    // Ends when the call-out is dismissed (it reports here and everything is cleaned up) or
    // when the picker is deleted.
    callOut->runModalLoop();
}

void SxColorPicker::closeDialog (bool report)
{
    auto* panel = dialogPanel.getComponent();

    if (! dialogLayout || (panel == nullptr && callOut == nullptr))
        return;

    if (auto* app = SxAppContext::getInstance())
    {
        app->setDocumentMouseIntercept (nullptr);

        // Done in the wide form; a dismissed call-out has already left the modal state, and
        // deleting the call-out ends it in every other case.
        if (report && wide && callOut != nullptr)
            app->exitModalComponent (callOut.get());
    }

    if (callOut != nullptr)
        SxCallOutBox::deleteSoon (std::move (callOut));

    if (panel != nullptr)
    {
        panel->removeChildComponent (selector.get());
        delete panel;
    }

    dialogPanel = nullptr;
    doneButton = nullptr;

    if (report && callback != nullptr)
        callback->colorPickerChanged (this, packForReport (selector->getCurrentColour()));
}

void SxColorPicker::controlChanged (juce::Component* control)
{
    // The wide dialog's call-out was dismissed: it has left the modal state itself.
    if (control != nullptr && control == callOut.get() && dialogPanel != nullptr)
        closeDialog (false);
}

bool SxColorPicker::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey || key.getModifiers().isAnyModifierKeyDown())
        return false;

    if (doneButton != nullptr)
        buttonClicked (doneButton);

    return true;
}
