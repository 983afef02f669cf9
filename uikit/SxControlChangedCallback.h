#pragma once

namespace juce { class Component; }

/** How a kit control reports a user change to its owner; the owner tells its controls apart by
    the component name of the control it receives.
*/
class SxControlChangedCallback
{
public:
    virtual ~SxControlChangedCallback() = default;

    virtual void controlChanged (juce::Component* /*control*/) {}
};
