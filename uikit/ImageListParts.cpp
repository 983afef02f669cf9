/*
 * Creates ready-made pictures and labels for the list's presentations and adds them to a given
 * parent. The returned pointers are for further setup such as bounds; a JUCE parent does not
 * delete its children by itself, so the parent's class must do so.
 */
#include "uikit/ImageListParts.h"

#include "uikit/SxImageComponent.h"
#include "uikit/SxLabel.h"

namespace imagelistparts
{
SxImageComponent* addPicture (juce::Component& parent, const juce::Image& image, juce::RectanglePlacement placement)
{
    auto* picture = new SxImageComponent ({});
    picture->setImage (image, placement);
    picture->setInterceptsMouseClicks (false, false);
    parent.addAndMakeVisible (picture);
    return picture;
}

juce::Label* addTextLabel (juce::Component& parent, const juce::String& name, const juce::String& text, float height)
{
    auto* label = new SxLabel (name, text);
    label->setFont (juce::Font (height));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (juce::Justification::centred);
    label->setInterceptsMouseClicks (false, false);
    parent.addAndMakeVisible (label);
    return label;
}
} // namespace imagelistparts
