/*
 * A label that owns its children and measures its text.
 */
#include "uikit/SxLabel.h"

SxLabel::SxLabel (const juce::String& name, const juce::String& text) : juce::Label ({}, {})
{
    setName (name);
    setText (text, juce::dontSendNotification);
}

SxLabel::~SxLabel()
{
    deleteAllChildren();
}

int SxLabel::getTextWidth()
{
    // The cast covers only the text: 40.7 pixels plus a left border of 5 gives 45.
    return (int) getFont().getStringWidthFloat (getText()) + getBorderSize().getLeft();
}
