#include "layers/EffectLayerPool.h"

#include "layers/Layer.h"

#include <algorithm>

EffectLayerPool::~EffectLayerPool()
{
    // Controls bound to a parked layer's values must not outlive it.
    for (auto& slot : slots)
        if (slot.parked != nullptr)
            slot.parked->closeControls();
}

EffectLayerPool::Slot* EffectLayerPool::findSlot (const Layer& prototype)
{
    const auto found = std::find_if (slots.begin(), slots.end(), [&prototype] (const Slot& s) { return s.prototype == &prototype; });
    return found != slots.end() ? &*found : nullptr;
}

Layer* EffectLayerPool::ensureWorking (Slot& slot)
{
    // A working layer that a stack deleted is made again, with fresh defaults.
    if (slot.working == nullptr)
    {
        slot.parked = slot.prototype->createInstance();
        slot.working = slot.parked.get();
    }
    return slot.working.get();
}

void EffectLayerPool::addPrototype (const Layer& prototype)
{
    if (findSlot (prototype) != nullptr)
        return;
    // Made at once, so that whatever the effects are told before one is shown reaches it.
    slots.push_back ({ &prototype, nullptr, nullptr });
    ensureWorking (slots.back());
}

Layer* EffectLayerPool::getLayerFor (const Layer& prototype)
{
    auto* slot = findSlot (prototype);
    return slot != nullptr ? ensureWorking (*slot) : nullptr;
}

std::unique_ptr<Layer> EffectLayerPool::take (const Layer& prototype)
{
    auto* slot = findSlot (prototype);
    if (slot == nullptr)
        return nullptr;
    ensureWorking (*slot);
    return std::move (slot->parked);
}

void EffectLayerPool::forEachLayer (const std::function<void (Layer&)>& function)
{
    for (auto& slot : slots)
        if (auto* layer = ensureWorking (slot))
            function (*layer);
}

std::unique_ptr<Layer> EffectLayerPool::takeLayer (const juce::String& className)
{
    // The first prototype of the class answers, as the registry's lookup does.
    for (auto& slot : slots)
        if (slot.prototype->getClassName() == className)
            return take (*slot.prototype);
    return nullptr;
}

void EffectLayerPool::giveBack (std::unique_ptr<Layer> layer)
{
    if (layer == nullptr)
        return;

    for (auto& slot : slots)
        if (slot.working == layer.get())
        {
            slot.parked = std::move (layer);
            return;
        }

    layer->closeControls();
}
