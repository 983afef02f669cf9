#pragma once

#include "uikit/SxComponent.h"

/** The smallest modal panel: modal from its construction, it ends the modal state and deletes
    itself when the user releases the mouse outside it (or drops something elsewhere). Its
    creator adds it to a parent and lays it out, and never deletes it. */
class SxInputCloseComponent : public SxComponent
{
public:
    explicit SxInputCloseComponent (const juce::String& name);

    void inputReleasedWhenModal() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxInputCloseComponent)
};
