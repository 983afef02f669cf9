#pragma once

#include "uikit/SxCallOutBox.h"
#include "uikit/SxColorComponent.h"

#include <memory>

class ImageListButton;

/** The content of a preview call-out: the button's picture enlarged on a dark ground. */
class ImageListButtonHoverOverComponent : public SxColorComponent
{
public:
    explicit ImageListButtonHoverOverComponent (ImageListButton& button);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageListButtonHoverOverComponent)
};

/** A thumbnail that shows an enlarged preview of its picture in a call-out while the pointer
    rests on it. At most one preview is on screen in the whole application; it closes when the
    pointer leaves, the button is pressed or released, another thumbnail is entered, or after
    10 seconds. */
class ImageListButton : public juce::ImageButton,
                        public juce::MultiTimer
{
public:
    explicit ImageListButton (const juce::String& name);
    ~ImageListButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback (int timerId) override;

    /** The preview on screen, shared by all thumbnails; null when none is. */
    static SxCallOutBox* getCurrentHoverCallOut() noexcept;

    static constexpr int previewTimeoutMs = 10000;

    /** The preview's content while this button has one. */
    ImageListButtonHoverOverComponent* getHoverComponent() const noexcept { return hoverComponent.get(); }

private:
    std::unique_ptr<ImageListButtonHoverOverComponent> hoverComponent;

    void dismissPreview();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageListButton)
};
