// The least of the effect choice that undo and randomising need: the stack's effect layer
// becomes the chosen prototype (kept, not deleted, so each effect keeps its settings).

#include "app/GenericAppComponent.h"

#include "layers/Layer.h"

void GenericAppComponent::selectEffect (int effectIndex, bool /*flag*/)
{
    if (categories.empty())
        return;

    const auto& effects = categories[(size_t) currentCategoryIndex].effects;
    if (effects.empty())
        return;

    auto* effect = effects[(size_t) juce::jlimit (0, (int) effects.size() - 1, effectIndex)];
    if (layerManager->getFirstEffectLayer() == effect)
        return;

    effect->setLayerCallback (this);
    layerManager->replaceFirstEffectLayer (effect, false);
}
