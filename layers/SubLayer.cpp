/*
 * Reports a sub-layer's change to the stack in the name of the layer that holds it.
 */
#include "layers/SubLayer.h"

#include "layers/LayerManager.h"

void SubLayer::subLayerChanged()
{
    auto* holder = getParent();
    if (holder == nullptr)
        return;

    if (auto* stack = holder->getOwner())
        stack->layerChanged (holder, true);
}
