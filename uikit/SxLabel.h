#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/** The kit's label: a framework label that can measure its own text. */
class SxLabel : public juce::Label
{
public:
    SxLabel (const juce::String& name, const juce::String& text);
    ~SxLabel() override;

    /** The width of the stored text on one line in the label's font, truncated to whole
        pixels, plus the label's left border; owners size the label with it. */
    virtual int getTextWidth();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLabel)
};
