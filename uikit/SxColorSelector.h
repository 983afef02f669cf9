#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/** The framework's colour selector with editable value boxes left of its sliders and the
    channel names written out, drawn with the shared slider look (dark, white names). */
class SxColorSelector : public juce::ColourSelector
{
public:
    SxColorSelector (int flags, int edgeGap, int gapAroundColourSpace);
    ~SxColorSelector() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxColorSelector)
};
