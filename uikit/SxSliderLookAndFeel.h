#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/** The one look of every kit slider and of the colour selector: a two-pixel track, turquoise
    left of the thumb and grey right of it, and a thumb drawn from embedded art. */
class SxSliderLookAndFeel : public juce::LookAndFeel_V2
{
public:
    /** The shared look, made on first use and kept until the process ends. */
    static SxSliderLookAndFeel& getInstance();

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    static const juce::Colour filledTrack, filledTrackDisabled, restTrack, restTrackDisabled;

private:
    SxSliderLookAndFeel();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSliderLookAndFeel)
};

/** The text box of sliders that have one; it swallows wheel movements. */
class SxSliderLabelComp : public juce::Label
{
public:
    SxSliderLabelComp() : juce::Label (juce::String(), juce::String()) {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSliderLabelComp)
};
