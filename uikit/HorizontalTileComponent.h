#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/** Paints one three-slice picture: the caps at half their pixel width, the middle stretched
    between them, all stretched to the component's height. */
class HorizontalTileComponent : public juce::Component
{
public:
    HorizontalTileComponent (const juce::Image& left, const juce::Image& middle, const juce::Image& right);

    void paint (juce::Graphics& g) override;

    /** Draws the slices with the middle given its own width; the right cap is drawn last. */
    static void paintSlices (juce::Graphics& g, int width, int height, const juce::Image& left,
                             const juce::Image& middle, const juce::Image& right, int middleWidth);

private:
    juce::Image leftImage, middleImage, rightImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalTileComponent)
};
