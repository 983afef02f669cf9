#pragma once

#include "uikit/SxComponent.h"

/** A pill-shaped button drawn from three-slice art: outlined normally, filled while pressed,
    with an optional centred label. */
class SxThreeImageButton : public juce::Button,
                           public SxUpdateComponent
{
public:
    SxThreeImageButton (const juce::String& name, const juce::String& text, bool useAlternateArt);
    ~SxThreeImageButton() override;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void updateComponent() override {}

    /** Reloads the art whenever the button's enablement changes, however it was changed. */
    void enablementChanged() override;

    /** Null for a button made without text. */
    virtual juce::Label* getLabel() { return label.getComponent(); }

    /** The middle slices drawn at rest and while pressed. */
    const juce::Image& getNormalMiddle() const noexcept { return normalMiddle; }
    const juce::Image& getPressedMiddle() const noexcept { return pressedMiddle; }

private:
    void loadArt();

    const bool useAlternateArt;
    juce::Image normalLeft, normalMiddle, normalRight, pressedLeft, pressedMiddle, pressedRight;
    juce::Component::SafePointer<juce::Label> label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxThreeImageButton)
};

/** A framework label centred over a kit button, named after the button, that lets clicks through. */
juce::Label* makeButtonLabel (juce::Component& button, const juce::String& text);
