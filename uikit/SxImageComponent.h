#pragma once

#include "uikit/SxComponent.h"

/** A framework image component that takes part in the kit's refresh (with nothing to do). */
class SxImageComponent : public juce::ImageComponent,
                         public SxUpdateComponent
{
public:
    explicit SxImageComponent (const juce::String& name);
    ~SxImageComponent() override;

    void updateComponent() override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxImageComponent)
};
