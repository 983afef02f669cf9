#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class Layer;

/** What a stack being loaded takes its layers from and gives the layers it replaces back to,
    so that an owner can keep layer objects alive across loads (LayerManager::setLayerSource).
*/
class LayerSource
{
public:
    virtual ~LayerSource() = default;

    /** A layer of the class for the stack to own; null asks the registry for a fresh one. */
    virtual std::unique_ptr<Layer> takeLayer (const juce::String& className) = 0;

    /** Receives a layer the load took out of the stack; whatever the source does not keep
        it deletes.
    */
    virtual void giveBack (std::unique_ptr<Layer> layer) = 0;
};
