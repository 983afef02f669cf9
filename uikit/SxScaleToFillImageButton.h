#pragma once

#include "uikit/SxImageButton.h"

/** Receives an image file dropped on a thumbnail button. */
class SxImageDropCallback
{
public:
    virtual ~SxImageDropCallback() = default;
    virtual void imageDropped (juce::File file) = 0;
};

/** A thumbnail button whose picture covers the whole button (the overflow is cut off), and that
    can take dropped image files when the owner switches drops on. */
class SxScaleToFillImageButton : public SxImageButton,
                                 public juce::FileDragAndDropTarget
{
public:
    using SxImageButton::SxImageButton;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;

    /** The image scaled with its proportions to cover (w, h), centred. */
    static juce::Rectangle<int> cover (int w, int h, int imageWidth, int imageHeight);

    /** Whether dropped image files are taken; off by default. */
    void setAcceptsImageDrops (bool accepts) noexcept { acceptsImageDrops = accepts; }
    bool getAcceptsImageDrops() const noexcept { return acceptsImageDrops; }

    /** Told of a dropped file; not owned. */
    void setDropCallback (SxImageDropCallback* callback) noexcept { dropCallback = callback; }

private:
    bool acceptsImageDrops = false;
    SxImageDropCallback* dropCallback = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxScaleToFillImageButton)
};
