/*
 * Paints horizontal sliders in the kit's style and leaves the other styles to LookAndFeel_V2.
 * drawLinearSlider clears the background, then draws the track and finally the thumb, so that the
 * thumb covers the point where the two track colours meet. One instance serves all sliders, so
 * nothing about a particular slider is stored here: position and enablement come in with each
 * call.
 */
#include "uikit/SxSliderLookAndFeel.h"

#include "uikit/KitArt.h"

const juce::Colour SxSliderLookAndFeel::filledTrack (79, 195, 212);
const juce::Colour SxSliderLookAndFeel::filledTrackDisabled (28, 112, 131);
const juce::Colour SxSliderLookAndFeel::restTrack (168, 173, 176);
const juce::Colour SxSliderLookAndFeel::restTrackDisabled (115, 120, 122);

SxSliderLookAndFeel::SxSliderLookAndFeel()
{
    setColour (juce::ColourSelector::backgroundColourId, juce::Colour (32, 32, 32));
    setColour (juce::ColourSelector::labelTextColourId, juce::Colours::white);
}

SxSliderLookAndFeel& SxSliderLookAndFeel::getInstance()
{
    // Never deleted: sliders may still point at it while the framework shuts down.
    static auto* instance = new SxSliderLookAndFeel();
    return *instance;
}

void SxSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float minSliderPos, float maxSliderPos,
                                            juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // For other styles the base class may call the two virtual methods below, which is why they
    // repeat this check and pass the call on as well.
    if (style != juce::Slider::LinearHorizontal)
    {
        juce::LookAndFeel_V2::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                                slider);
        return;
    }

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void SxSliderLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                      float sliderPos, float minSliderPos, float maxSliderPos,
                                                      juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal)
    {
        juce::LookAndFeel_V2::drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos,
                                                          maxSliderPos, style, slider);
        return;
    }

    // The base class adds 2 to its thumb radius, and this takes it off again. A slider 20 high and
    // wider than that gives 7.
    const float t = (float) (getSliderThumbRadius (slider) - 2);
    // With y 0 and a height of 20 the track covers 8 to 10, resting on the middle line.
    const float iy = (float) y + 0.5f * (float) height - 2.0f;
    const bool enabled = slider.isEnabled();

    // The filled colour is laid over the whole length first; the rest colour then covers the part
    // right of the thumb.
    g.setColour (enabled ? filledTrack : filledTrackDisabled);
    g.fillRoundedRectangle ((float) x - t / 2.0f, iy, (float) width + t, 2.0f, 1.0f);
    g.setColour (enabled ? restTrack : restTrackDisabled);
    // The width shrinks by as much as the position advances, so the right end stays at x + width +
    // t. With x 10, width 100, t 7 and the thumb at 60, it starts at 63.5, is 53.5 wide and ends
    // at 117.
    g.fillRoundedRectangle (sliderPos + t / 2.0f, iy, t / 2.0f - (sliderPos - (float) x) + (float) width, 2.0f, 1.0f);
}

void SxSliderLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                 float sliderPos, float minSliderPos, float maxSliderPos,
                                                 juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal)
    {
        juce::LookAndFeel_V2::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                     style, slider);
        return;
    }

    const auto thumb = kitart::load (kitart::sliderThumb, kitart::sliderThumbSize);
    const int half = thumb.getHeight() / 2;
    // The art is drawn at half its pixel size, so a quarter of its height is half the drawn
    // height. Art of 28 by 28 pixels is drawn 14 wide with an offset of 7: at position 60 it
    // covers 53 to 67. The height also serves for the horizontal offset, so the art must be square
    // to be centred.
    const float offset = (float) half * 0.5f;

    g.setOpacity (slider.isEnabled() ? 1.0f : 0.5f);
    g.drawImage (thumb, (int) (sliderPos - offset), (int) ((float) y + 0.5f * (float) height - offset),
                 thumb.getWidth() / 2, thumb.getHeight() / 2, 0, 0, thumb.getWidth(), thumb.getHeight());
}

juce::Label* SxSliderLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The slider that asked for the text box takes ownership of it.
    auto* label = new SxSliderLabelComp();
    label->setFont (juce::Font (11.0f, juce::Font::plain));
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    label->setColour (juce::Label::backgroundColourId, slider.findColour (juce::Slider::textBoxBackgroundColourId));
    label->setColour (juce::Label::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    // A label hands the colours set on it to the editor it opens, so these TextEditor colours
    // apply while the value is being typed.
    label->setColour (juce::TextEditor::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    // Made opaque so that nothing behind the editor shows through the text being typed.
    label->setColour (juce::TextEditor::backgroundColourId,
                      slider.findColour (juce::Slider::textBoxBackgroundColourId).withAlpha (1.0f));
    label->setColour (juce::TextEditor::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    label->setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));
    return label;
}
