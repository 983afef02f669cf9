// Saving and loading the layer stack and layer presets as property sets.
#include "layers/LayerManager.h"

#include "foundation/SxPropertySet.h"
#include "layers/Layer.h"
#include "layers/LayerHost.h"
#include "layers/LayerManagerCallback.h"
#include "layers/LayerSource.h"
#include "layers/LayerRegistry.h"
#include "layers/PropertySetText.h"

#include <algorithm>
#include <limits>

namespace
{
// Builds the key of one sub-layer entry: prefix "SubLayerClassName", index "2" and j 0 give
// "SubLayerClassName2Sub0". Saving and loading both go through here, so a change to the format
// also makes sets that are already stored unreadable.
juce::String subKey (const char* prefix, const juce::String& index, int j)
{
    return prefix + index + "Sub" + juce::String (j);
}

/** A count read from a stored set, limited to what the set can describe: each counted entry
    needs a key of its own, so a count beyond the number of keys names nothing.
*/
int storedCount (const SxPropertySet& set, const juce::String& key, int limit)
{
    const int stored = set.getIntValue (key, 0);
    const int keys = set.getAllProperties().size();
    // The smallest of the three wins and a negative count becomes 0: 5000 stored in a set of 12
    // keys with a limit of 5 gives 5, and -3 gives 0.
    return std::max (0, std::min ({ stored, keys, limit }));
}

int layerLimit()
{
    const int maxLayers = LayerHost::get().getMaxLayers();
    // A negative maximum means no limit, expressed as the largest int so that it never wins the
    // minimum in storedCount.
    return maxLayers >= 0 ? maxLayers : std::numeric_limits<int>::max();
}

void writeSubLayers (const Layer& layer, SxPropertySet& set, const juce::String& index,
                     const LayerStateOptions& options)
{
    set.setIntValue ("SubLayerCount" + index, (int) layer.getSubLayers().size());
    int j = 0;
    for (const auto& subLayer : layer.getSubLayers())
    {
        // Sub-layer state is written as XML text even when options.nested is set; loadSubLayers
        // reads it back the same way, so the two must change together.
        SxPropertySet subState;
        subLayer->saveState (subState, options);
        set.setStringValue (subKey ("SubLayerClassName", index, j), subLayer->getClassName());
        set.setStringValue (subKey ("SubLayerEffectDictionary", index, j), xmlTextOf (subState));
        ++j;
    }
}
} // namespace

void LayerManager::saveLayers (SxPropertySet& set, const LayerStateOptions& options)
{
    // The base layer is not counted, and an empty stack stores 0 rather than -1.
    set.setIntValue ("LayerCount", std::max (0, (int) layers.size() - 1));
    set.setIntValue ("SelectedLayer", getSelectedIndex());

    // Keys carry the layer's own stack index, so numbering starts at 1 here, whereas presets
    // number from 0. The two kinds of set are therefore read by different methods, loadLayers and
    // loadAdditionalLayers.
    for (size_t i = 1; i < layers.size(); ++i)
    {
        auto& layer = *layers[i];
        const juce::String index ((int) i);
        set.setStringValue ("ClassName" + index, layer.getClassName());

        SxPropertySet state;
        layer.saveState (state, options);
        if (options.nested)
            set.addChildSet (state, "EffectDictionary" + index);
        else
            set.setStringValue ("EffectDictionary" + index, xmlTextOf (state));

        writeSubLayers (layer, set, index, options);
    }
}

void LayerManager::saveSelectedLayers (SxPropertySet& set)
{
    const auto isWritten = [] (const Layer* layer) { return layer->isSelected(); };
    // The start skips the base layer but stays at the end iterator when the stack is empty.
    set.setIntValue ("LayerCount", (int) std::count_if (layers.begin() + std::min<std::ptrdiff_t> (1, (std::ptrdiff_t) layers.size()),
                                                         layers.end(), isWritten));

    int k = 0;
    for (size_t i = 1; i < layers.size(); ++i)
    {
        auto& layer = *layers[i];
        if (! layer.isSelected() || ! layer.isIncludedInLayerPresets())
            continue;

        // Numbered by k, not by stack position, so the written entries have no gaps: selected
        // layers at 2 and 5 become entries 0 and 1.
        const juce::String index (k);
        set.setStringValue ("ClassName" + index, layer.getClassName());

        SxPropertySet state;
        layer.saveState (state, {});
        set.setStringValue ("EffectDictionary" + index, xmlTextOf (state));
        writeSubLayers (layer, set, index, {});
        ++k;
    }
}

void LayerManager::loadSubLayers (Layer& layer, const SxPropertySet& set, const juce::String& countKey,
                                  const juce::String& index, LayerCallback* layerCallback,
                                  const LayerStateOptions& options)
{
    const int count = storedCount (set, countKey, std::numeric_limits<int>::max());
    for (int j = 0; j < count; ++j)
    {
        auto subLayer = createLayerFromClassName (set.getValue (subKey ("SubLayerClassName", index, j)));
        if (subLayer == nullptr)
            continue;

        // Owner, callback and parent are in place before loadState runs, so the sub-layer can
        // already reach them while it restores itself.
        subLayer->setOwner (this);
        subLayer->setLayerCallback (layerCallback);
        subLayer->setParent (&layer);

        SxPropertySet subState;
        // A sub-layer whose text cannot be restored is dropped: it has not been moved into its
        // parent yet, so leaving the iteration deletes it.
        if (! restoreFromXmlText (subState, set.getValue (subKey ("SubLayerEffectDictionary", index, j))))
            continue;

        subLayer->loadState (subState, options);
        layer.addSubLayer (std::move (subLayer));
    }
}

void LayerManager::loadLayers (const SxPropertySet& set, LayerCallback* layerCallback,
                               const LayerStateOptions& options, bool renderAfter)
{
    const int selectedIndex = set.getIntValue ("SelectedLayer", -1);
    const int storedLayerCount = set.getIntValue ("LayerCount", 0);

    // Undo fast path: the same classes in the same places reload only the active layer.
    const int activeLayer = set.getIntValue ("ActiveUndoLayer", -1);
    // A stored LayerCount of 3 matches a stack of 4, because the base is left out of the count.
    // The selection must match as well, since this path does not touch it. A set without
    // "ActiveUndoLayer" gives -1 and always takes the full load below.
    if (options.nested && storedLayerCount >= 0 && (size_t) storedLayerCount + 1 == layers.size()
        && getSelectedIndex() == selectedIndex && activeLayer >= 0 && activeLayer < (int) layers.size())
    {
        bool sameClasses = true;
        for (size_t i = 1; i < layers.size() && sameClasses; ++i)
            sameClasses = set.getValue ("ClassName" + juce::String ((int) i)) == layers[i]->getClassName();

        if (sameClasses)
        {
            layers[(size_t) activeLayer]->loadState (set.getChildSet ("EffectDictionary" + juce::String (activeLayer)),
                                                     options);
            // This path asks for its render through the callback directly and does not look at
            // renderAfter.
            if (callback != nullptr)
                callback->layersNeedRender (LayerHost::get().showsRenderActivityAfterLoad(), nullptr);
            return;
        }
    }

    // The base layer stays. The others come out undeleted, so a layer source has them back before
    // the loop below asks it for layers and can supply the same objects again.
    for (auto& replaced : removeAllLayers (false, false))
    {
        if (layerSource != nullptr)
            layerSource->giveBack (std::move (replaced));
        else
            dispose (std::move (replaced));
    }

    // Entries above the host's limit are not read, so the lowest layers of the stored stack are
    // the ones kept.
    const int layerCount = storedCount (set, "LayerCount", layerLimit());
    for (int i = 1; i <= layerCount; ++i)
    {
        const juce::String index (i);
        const auto className = set.getValue ("ClassName" + index);

        // The source is asked first, and its null answer falls through to the registry.
        auto layer = layerSource != nullptr ? layerSource->takeLayer (className) : nullptr;
        if (layer == nullptr)
            layer = createLayerFromClassName (className);
        // An unknown class is skipped and the layers above close up: if entry 2 of 3 is unknown,
        // entry 3 ends at stack index 2.
        if (layer == nullptr)
            continue;

        layer->setOwner (this);
        layer->setLayerCallback (layerCallback);

        SxPropertySet state;
        if (options.nested)
            state = set.getChildSet ("EffectDictionary" + index);
        else
            restoreFromXmlText (state, set.getValue ("EffectDictionary" + index));

        // Unlike a sub-layer, a layer whose text cannot be restored is still kept and loads from
        // whatever the state set holds.
        layer->loadState (state, options);
        // Sub-layers are attached before the layer joins the stack, while this method still owns
        // it.
        loadSubLayers (*layer, set, "SubLayerCount" + index, index, layerCallback, options);
        appendLayer (std::move (layer));
    }

    // A layer already selected at this point keeps its selection. Otherwise the stored index is
    // limited to the top layer: 5 in a stack whose top is 3 selects 3, while 0 (nothing was
    // selected) or a missing key selects the top.
    if (getSelectedLayer() == nullptr && layers.size() >= 2)
    {
        const int top = (int) layers.size() - 1;
        setSelected (layers[(size_t) (selectedIndex >= 1 ? std::min (selectedIndex, top) : top)], true);
    }

    if (renderAfter)
        requestRender (nullptr);
}

bool LayerManager::loadAdditionalLayers (const SxPropertySet& set, LayerCallback* layerCallback)
{
    const int maxLayers = LayerHost::get().getMaxLayers();
    const int storedCountValue = std::max (0, set.getIntValue ("LayerCount", 0));
    // Checked before anything is created, with the count as stored, so a preset fits whole or is
    // refused whole. With a limit of 5, a stack of 4 holds 3 effect layers, and 3 more would make
    // 6, so the answer is false. The cast comes before the subtraction so that an empty stack
    // gives -1 instead of wrapping around.
    if (maxLayers != -1 && (long long) layers.size() - 1 + storedCountValue > maxLayers)
        return false;

    const int count = storedCount (set, "LayerCount", std::numeric_limits<int>::max());
    for (int k = 0; k < count; ++k)
    {
        const juce::String index (k);
        auto layer = createLayerFromClassName (set.getValue ("ClassName" + index));
        if (layer == nullptr)
            continue;

        layer->setOwner (this);
        layer->setLayerCallback (layerCallback);

        SxPropertySet state;
        // When the text cannot be restored, the layer is still added, with the state it was
        // created with and no sub-layers.
        if (restoreFromXmlText (state, set.getValue ("EffectDictionary" + index)))
        {
            layer->loadState (state, {});
            loadSubLayers (*layer, set, "SubLayerCount" + index, index, layerCallback, {});
        }

        appendLayer (std::move (layer));
    }

    // The top layer becomes the only selected one; a stack holding just the base is left as it is.
    if (layers.size() >= 2)
        setSelected (layers.back(), true);

    requestRender (nullptr);
    return true;
}
