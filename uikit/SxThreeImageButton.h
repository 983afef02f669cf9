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

    virtual juce::Label* getLabel() { return label; }

    const juce::String text;
    const bool useAlternateArt;
    juce::Image normalLeft, normalMiddle, normalRight, pressedLeft, pressedMiddle, pressedRight;

private:
    void loadArt();

    juce::Label* label = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxThreeImageButton)
};

/** A framework label centred over a kit button, named after the button, that lets clicks through. */
juce::Label* makeButtonLabel (juce::Component& button, const juce::String& text);
