#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

class SxImageComponent;

/** Small pieces that the chooser list's presentations share. */
namespace imagelistparts
{
/** An image component (empty name) showing the picture with that placement, taking no clicks,
    added to the parent. */
SxImageComponent* addPicture (juce::Component& parent, const juce::Image& image, juce::RectanglePlacement placement);

/** A centred near-white label taking no clicks, added to the parent. */
juce::Label* addTextLabel (juce::Component& parent, const juce::String& name, const juce::String& text, float height);
} // namespace imagelistparts
