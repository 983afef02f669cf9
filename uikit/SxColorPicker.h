#pragma once

#include "foundation/PackedArgb.h"
#include "uikit/GenericAppDocumentMouseInterceptCallback.h"
#include "uikit/SxCallOutBox.h"
#include "uikit/SxColorSelector.h"
#include "uikit/SxComponent.h"
#include "uikit/SxPanelComponent.h"

#include <memory>

class SxAppContext;
class SxColorPicker;

/** Told of every colour change as it happens. */
class SxColorPickerCallback
{
public:
    virtual void colorPickerChanged (SxColorPicker* picker, PackedArgb colour) = 0;

protected:
    ~SxColorPickerCallback() = default;
};

/** A swatch of the current colour. A click opens a colour selector in a call-out pointing at
    it; while the call-out is open a release on the picture in the document view takes the
    colour under the mouse. Every change is reported to the callback as it happens.

    The dialog form shows the selector in a "Select Color" panel instead: in a modal call-out
    when the main component is wider than 320 pixels, else over the whole main component with
    a Done button (Escape acts as Done); Done reports the colour once more. */
class SxColorPicker : public GenericAppDocumentMouseInterceptCallback,
                      public juce::Button,
                      public SxUpdateComponent,
                      public juce::ChangeListener,
                      public juce::Button::Listener,
                      public SxControlChangedCallback,
                      public juce::KeyListener
{
public:
    SxColorPicker (const juce::String& name, juce::Colour colour, juce::Colour borderColour, bool dialogLayout);
    ~SxColorPicker() override;

    void paintButton (juce::Graphics& g, bool mouseOver, bool pressed) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void updateComponent() override {}
    virtual void setAlphaEnabled (bool enabled);

    /** The dialog form's Escape (from its narrow panel) acts as Done. */
    using juce::Button::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    /** The dialog form's call-out reports its dismissal here. */
    void controlChanged (juce::Component* control) override;

    /** The eyedropper: a release on the document view while the call-out is open (a release
        on the swatch itself is the button's). */
    void mouseUp (const juce::MouseEvent& event) override;

    /** Shows the colour, without telling anyone. */
    void setColor (PackedArgb packed);

    /** The current colour as reported: its own alpha with alpha enabled, else opaque. */
    PackedArgb getPackedColor() const;

    static juce::Colour toColour (PackedArgb packed);
    static PackedArgb toPacked (juce::Colour colour);

    /** Told of every change; not owned. */
    void setCallback (SxColorPickerCallback* newCallback) noexcept { callback = newCallback; }

    /** The selector the picker keeps between openings. */
    SxColorSelector* getSelector() const noexcept { return selector.get(); }

    /** While open: the call-out (either form), and the dialog form's panel and Done button. */
    SxCallOutBox* getCallOut() const noexcept { return callOut.get(); }
    SxDialogPanelComponent* getDialogPanel() const noexcept { return dialogPanel.getComponent(); }
    juce::ImageButton* getDoneButton() const noexcept { return doneButton.getComponent(); }

    static constexpr int narrowDialogMaxWidth = 320;
    static constexpr int wideDialogHeight = 405;

private:
    juce::Colour colour, borderColour;
    std::unique_ptr<SxColorSelector> selector;
    SxColorPickerCallback* callback = nullptr;
    bool alphaEnabled = false;
    const bool dialogLayout;
    std::unique_ptr<SxCallOutBox> callOut;

    // The dialog form's parts while it is open.
    bool wide = false;
    juce::Component::SafePointer<SxDialogPanelComponent> dialogPanel;
    juce::Component::SafePointer<juce::ImageButton> doneButton; // a child of the panel

    void makeSelector (bool withAlpha);
    PackedArgb packForReport (juce::Colour c) const;
    void closeCallOut();
    void openCallOut (SxAppContext& app);
    void openDialog (SxAppContext& app);
    void closeDialog (bool report);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxColorPicker)
};
