#pragma once

#include "uikit/SxImageButton.h"

/** A top-bar button: an icon over a backdrop that shows while the button is down. When told
    to, it reports its press, its release and the first exit after a press to the main
    component, which reads the button's down state. */
class SxMainMenuButton : public SxImageButton
{
public:
    SxMainMenuButton (const juce::String& name, const juce::Image& icon, const juce::String& tooltip);

    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    bool reportsPressAndRelease = false;
    bool pressReported = false;

private:
    bool reports() const;
    void report();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxMainMenuButton)
};
