/*
 * Keeps two process-wide lists of prototype pointers and makes fresh layers by matching class
 * names against them. Registering first checks both lists, so a prototype passed through these
 * functions sits in one of them at most. Creation walks the effect list before the sub-layer list
 * and asks the first match for a new instance, so registration order decides between equal names.
 */
#include "layers/LayerRegistry.h"

#include "layers/Layer.h"

#include <algorithm>

namespace LayerRegistry
{
std::vector<Layer*>& effectPrototypes()
{
    // A function-local static is built on first use, so a prototype registered by another file's
    // static initialiser still finds a constructed list.
    static std::vector<Layer*> registry;
    return registry;
}

std::vector<Layer*>& subLayerPrototypes()
{
    static std::vector<Layer*> registry;
    return registry;
}

bool isPrototype (const Layer* layer)
{
    if (layer == nullptr)
        return false;

    for (auto* registry : { &effectPrototypes(), &subLayerPrototypes() })
        if (std::find (registry->begin(), registry->end(), layer) != registry->end())
            return true;

    return false;
}

Layer* findEffectPrototype (const juce::String& className)
{
    for (auto* prototype : effectPrototypes())
        if (prototype->getClassName() == className)
            return prototype;

    return nullptr;
}

void unregisterPrototype (const Layer* layer)
{
    // Compares pointers only and never reads through them; an unregistered or null pointer changes
    // nothing.
    for (auto* registry : { &effectPrototypes(), &subLayerPrototypes() })
        registry->erase (std::remove (registry->begin(), registry->end(), layer), registry->end());
}
} // namespace LayerRegistry

void registerLayerPrototype (Layer* prototype)
{
    if (prototype != nullptr && ! LayerRegistry::isPrototype (prototype))
        LayerRegistry::effectPrototypes().push_back (prototype);
}

void registerSubLayerPrototype (Layer* prototype)
{
    if (prototype != nullptr && ! LayerRegistry::isPrototype (prototype))
        LayerRegistry::subLayerPrototypes().push_back (prototype);
}

std::unique_ptr<Layer> createLayerFromClassName (const juce::String& className)
{
    if (className.isEmpty())
        return nullptr;

    for (auto* registry : { &LayerRegistry::effectPrototypes(), &LayerRegistry::subLayerPrototypes() })
        for (auto* prototype : *registry)
            if (prototype->getClassName() == className)
                return prototype->createInstance();

    return nullptr;
}
