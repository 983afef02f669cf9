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

    /** A disabled button shows its icon dimmed, as the menus show their disabled items. */
    void enablementChanged() override;

    /** Whether the press, the release and the first exit after a press are reported. */
    void setReportsPressAndRelease (bool reportsThem) noexcept { reportsPressAndRelease = reportsThem; }
    bool getReportsPressAndRelease() const noexcept { return reportsPressAndRelease; }

    /** True from a reported press until its release was reported. */
    bool isPressReported() const noexcept { return pressReported; }

private:
    juce::Component* iconView = nullptr; // a child
    bool reportsPressAndRelease = false;
    bool pressReported = false;

    bool reports() const;
    void report();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxMainMenuButton)
};
