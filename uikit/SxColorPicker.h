#pragma once

#include "foundation/PackedArgb.h"
#include "uikit/GenericAppDocumentMouseInterceptCallback.h"
#include "uikit/SxCallOutBox.h"
#include "uikit/SxColorSelector.h"
#include "uikit/SxComponent.h"

#include <memory>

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
    colour under the mouse. Every change is reported to the callback as it happens. */
class SxColorPicker : public GenericAppDocumentMouseInterceptCallback,
                      public juce::Button,
                      public SxUpdateComponent,
                      public juce::ChangeListener,
                      public juce::Button::Listener,
                      public SxControlChangedCallback
{
public:
    SxColorPicker (const juce::String& name, juce::Colour colour, juce::Colour borderColour, bool dialogLayout);
    ~SxColorPicker() override;

    void paintButton (juce::Graphics& g, bool mouseOver, bool pressed) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void updateComponent() override {}
    virtual void setAlphaEnabled (bool enabled);

    /** The eyedropper: a release on the document view while the call-out is open (a release
        on the swatch itself is the button's). */
    void mouseUp (const juce::MouseEvent& event) override;

    /** Shows the colour, without telling anyone. */
    void setColor (PackedArgb packed);

    /** The current colour as reported: its own alpha with alpha enabled, else opaque. */
    PackedArgb getPackedColor() const;

    static juce::Colour toColour (PackedArgb packed);
    static PackedArgb toPacked (juce::Colour colour);

    juce::Colour colour, borderColour;
    std::unique_ptr<SxColorSelector> selector;
    SxColorPickerCallback* callback = nullptr;
    bool alphaEnabled = false;
    const bool dialogLayout;
    std::unique_ptr<SxCallOutBox> callOut;

private:
    void makeSelector (bool withAlpha);
    void closeCallOut();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxColorPicker)
};
