#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class Layer;

/** The process-wide prototypes from which stored layers are re-created by class name. The
    registries keep pointers only: whoever registers a prototype keeps it alive until the end.
*/
namespace LayerRegistry
{
/** The effect prototypes, in the order they were registered. */
std::vector<Layer*>& effectPrototypes();

/** The sub-layer prototypes; nothing in this product registers one. */
std::vector<Layer*>& subLayerPrototypes();

/** Whether the layer is one of the registered prototypes of either registry. */
bool isPrototype (const Layer* layer);

/** The first effect prototype whose class has this name, or nullptr. */
Layer* findEffectPrototype (const juce::String& className);

/** Takes a prototype out of both registries (tests and shutdown). */
void unregisterPrototype (const Layer* layer);
} // namespace LayerRegistry

/** Appends a prototype to the effect registry; a prototype registered already is kept once. */
void registerLayerPrototype (Layer* prototype);

/** Appends a prototype to the sub-layer registry, whose styles the layers panel offers; a
    prototype registered already is kept once. */
void registerSubLayerPrototype (Layer* prototype);

/** A fresh instance from the first prototype, effects first, whose class name equals the text
    exactly; none when no prototype matches.
*/
std::unique_ptr<Layer> createLayerFromClassName (const juce::String& className);
