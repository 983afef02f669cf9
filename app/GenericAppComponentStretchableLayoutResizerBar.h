#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class GenericAppComponent;

/** Layers mode's splitter between the layers panel and the effect's controls: a horizontal bar
    for item 1 of the main component's splitter layout. Dragging it lays the main component out
    again, which moves the two panels and stores their shares of the height. */
class GenericAppComponentStretchableLayoutResizerBar : public juce::StretchableLayoutResizerBar
{
public:
    GenericAppComponentStretchableLayoutResizerBar (juce::StretchableLayoutManager* layout, int itemIndex,
                                                    GenericAppComponent* component);

    void paint (juce::Graphics& g) override;
    void hasBeenMoved() override;

    /** The bar's pictures, drawn once for the process: 100 x 16 and 12 x 12. */
    static const juce::Image& barTexture();
    static const juce::Image& gripImage();

private:
    juce::Component::SafePointer<juce::Component> component;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAppComponentStretchableLayoutResizerBar)
};
