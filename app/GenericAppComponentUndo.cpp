// Undo and redo: whole snapshots of the effect settings in a store of five.

#include "app/GenericAppComponent.h"

#include "layers/Layer.h"

namespace
{
// Saving and restoring both take their options from here, so a snapshot is read back in the form
// in which it was written.
LayerStateOptions nestedOptions()
{
    LayerStateOptions options;
    options.nested = true;
    return options;
}
} // namespace

void GenericAppComponent::writeSetting (const juce::String& key, const juce::var& value)
{
    if (auto* settings = getUserSettings())
        settings->setValue (key, value);
}

int GenericAppComponent::readIntSetting (const juce::String& key, int fallback)
{
    if (auto* settings = getUserSettings())
        return settings->getIntValue (key, fallback);
    return fallback;
}

void GenericAppComponent::pushUndoSnapshot()
{
    if (workingImage == nullptr)
        return;

    SxPropertySet snapshot;
    if (isLayersMode())
    {
        layerManager->saveLayers (snapshot, nestedOptions());
        const auto selected = layerManager->getSelectedLayers();
        // The active layer is noted only when exactly one is selected; with none or several the
        // snapshot has no such entry.
        if (selected.size() == 1)
            snapshot.setIntValue ("ActiveUndoLayer", layerManager->findLayer (selected.front()));
    }
    else if (auto* effect = layerManager->getFirstEffectLayer())
    {
        effect->saveState (snapshot, nestedOptions());
        snapshot.setStringValue ("currentEffectName", effect->getTypeName());
    }

    undoStore.push (snapshot);

    // The first snapshot finds 0 and only raises the count to 1. The second finds 1 and marks the
    // project as no longer fresh.
    const int count = readIntSetting ("freshProjectUndoCount", 0);
    writeSetting ("freshProjectUndoCount", count + 1);
    if (count >= 1)
        writeSetting ("freshProject", false);
}

void GenericAppComponent::undo()
{
    if (workingImage == nullptr)
        return;

    const int index = undoStore.getIndex();
    // From index 2 this restores slot 1. At index 0 there is nothing older, so the settings stay
    // as they are.
    if (index >= 1)
    {
        undoStore.setIndex (index - 1);
        restoreSnapshot (undoStore.getSlot (index - 1));
        return;
    }
    undoStore.setIndex (0);
}

void GenericAppComponent::redo()
{
    if (workingImage == nullptr)
        return;

    // With index 1 and top 2, slot 2 is restored. With index 2 and top 2, k becomes 3, which is
    // past the newest snapshot, so the index stays at 2 and nothing is restored.
    const int k = std::min (undoStore.getIndex() + 1, SxUndo::slotCount - 1);
    if (k > undoStore.getTop())
    {
        undoStore.setIndex (undoStore.getTop());
        return;
    }
    undoStore.setIndex (k);
    restoreSnapshot (undoStore.getSlot (k));
}

void GenericAppComponent::restoreSnapshot (const SxPropertySet& snapshot)
{
    if (snapshot.getAllProperties().size() == 0)
        return;

    if (isLayersMode())
    {
        // The controls are closed while their layers are still in the stack, before loadLayers()
        // works on it.
        for (int i = 1; i < layerManager->getNumLayers(); ++i)
            layerManager->getLayer (i)->closeControls();
        layerManager->loadLayers (snapshot, this, nestedOptions(), true);
        refreshLayersPanel();
        if (auto* selected = layerManager->getSelectedLayer())
            layerSelected (selected);
        return;
    }

    const auto name = snapshot.getValue ("currentEffectName", {});
    // Only the current category is searched, ignoring case. A name that is not found there leaves
    // 0, the first effect.
    int effectIndex = 0;
    if (! categories.empty())
    {
        const auto& effects = categories[(size_t) currentCategoryIndex].effects;
        for (size_t i = 0; i < effects.size(); ++i)
            if (effects[i]->getTypeName().equalsIgnoreCase (name))
            {
                effectIndex = (int) i;
                break;
            }
    }

    // Must come before the state is loaded, because the state goes into whichever effect is first
    // in the stack afterwards.
    selectEffect (effectIndex, false);
    if (auto* effect = layerManager->getFirstEffectLayer())
    {
        effect->loadState (snapshot, nestedOptions());
        layerManager->layerChanged (effect, false);
    }
    renderPreview();
}
