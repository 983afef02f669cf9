#pragma once

#include "uikit/SxComponent.h"

/** A framework image button that takes part in the kit's refresh (with nothing to do). It keeps
    a copy of what setImages was given, so that the kit's variants can paint the current image
    into their own rectangle the way the framework button does. */
class SxImageButton : public juce::ImageButton,
                      public SxUpdateComponent
{
public:
    explicit SxImageButton (const juce::String& name);
    ~SxImageButton() override;

    void updateComponent() override {}

    /** The framework's setImages, remembered for the kit's painters. */
    void setImages (bool resizeButtonNowToFitThisImage, bool rescaleImagesWhenButtonSizeChanges,
                    bool preserveImageProportions, const juce::Image& normalImage, float imageOpacityWhenNormal,
                    juce::Colour overlayColourWhenNormal, const juce::Image& overImage, float imageOpacityWhenOver,
                    juce::Colour overlayColourWhenOver, const juce::Image& downImage, float imageOpacityWhenDown,
                    juce::Colour overlayColourWhenDown, float hitTestAlphaThreshold = 0.0f);

    bool hitTest (int x, int y) override;

    /** Where the current image was last drawn; empty before the first paint. */
    juce::Rectangle<int> getDrawnImageBounds() const noexcept { return drawnImageBounds; }

    /** The image for the button's state, as the framework button chooses it. */
    juce::Image currentImage() const;

protected:
    /** Paints the current image as the framework button does, into the rectangle that the
        placement gives for (button width, button height, image width, image height) when the
        images keep their proportions, else into the whole button. */
    void paintCurrentImage (juce::Graphics& g, bool highlighted, bool down,
                            juce::Rectangle<int> (*placement) (int, int, int, int));

private:
    struct StateLook
    {
        float opacity = 1.0f;
        juce::Colour overlay;
    };

    StateLook normalLook, overLook, downLook;
    bool keepProportions = true;
    juce::uint8 alphaThreshold = 0;
    juce::Rectangle<int> drawnImageBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxImageButton)
};

namespace sx
{
/** The caption of a kit panel's button: a 190 x 23 label in white-grey 12-point type, centred
    across the button at the relative height given, letting clicks through to the button. */
juce::Label* addButtonCaption (juce::Component& button, const juce::String& name, const juce::String& text,
                               float relativeCentreY);

/** The caption of a list item's button: white-grey type (14 point unless said) centred over
    the whole button, letting clicks through to it. */
juce::Label* addItemCaption (juce::Component& button, const juce::String& name, const juce::String& text,
                             float fontHeight = 14.0f);
} // namespace sx
