/*
 * Keeps a stack of layers, bottom to top, with the base at index 0, and renders it into one image.
 * Two lists work together: one holds the order, the other owns the layers handed over, so a
 * borrowed layer is in the order only. Every insertion goes through placeAt, which also makes this
 * manager the layer's owner. Changes mark layers dirty and may ask the callback for a render. A
 * render walks the stack upwards, passing each output to the next layer as input, then runs the
 * final passes.
 */
#include "layers/LayerManager.h"

#include "layers/Layer.h"
#include "layers/LayerManagerCallback.h"

#include <algorithm>

LayerManager::LayerManager() = default;

LayerManager::~LayerManager()
{
    // Empties the stack from the top, so each owned layer has its controls closed before it is
    // destroyed. A borrowed layer comes back as null from takeAt and is merely dropped from the
    // order.
    while (! layers.empty())
        dispose (takeAt (layers.size() - 1));
}

void LayerManager::dispose (std::unique_ptr<Layer> layer)
{
    // Controls bound to the layer's values must not outlive it.
    if (layer != nullptr)
        layer->closeControls();
}

// The position must be below layers.size(); nothing is checked here. The layer leaves both lists,
// and the caller gets ownership, or null when the layer was borrowed.
std::unique_ptr<Layer> LayerManager::takeAt (size_t position)
{
    auto* layer = layers[position];
    layers.erase (layers.begin() + (std::ptrdiff_t) position);
    const auto found = std::find_if (owned.begin(), owned.end(),
                                     [layer] (const std::unique_ptr<Layer>& o) { return o.get() == layer; });
    if (found == owned.end())
        return {};
    auto taken = std::move (*found);
    owned.erase (found);
    return taken;
}

Layer* LayerManager::getLayer (int index) const noexcept
{
    return index >= 0 && index < (int) layers.size() ? layers[(size_t) index] : nullptr;
}

void LayerManager::setDefaultsAll()
{
    for (auto* layer : layers)
        layer->setDefaults();
}

void LayerManager::randomizeAll()
{
    for (auto* layer : layers)
        layer->randomize();
}

void LayerManager::randomizeLayers()
{
    for (auto* layer : layers)
        layer->randomizeLayer();
}

void LayerManager::willRenderAtSize (SxImageRgbaBytes* current, SxImageRgbaBytes* target)
{
    for (auto* layer : layers)
        layer->willRenderAtSize (current, target);
}

void LayerManager::didRenderAtSize (SxImageRgbaBytes* current, SxImageRgbaBytes* rendered)
{
    for (auto* layer : layers)
        layer->didRenderAtSize (current, rendered);
}

Layer* LayerManager::insertAt (size_t position, std::unique_ptr<Layer> layer)
{
    auto* placed = layer.get();
    if (placed == nullptr)
        return nullptr;
    owned.push_back (std::move (layer));
    placeAt (position, placed);
    return placed;
}

// A position past the end is clamped, so the layer lands on top. Ownership is not touched, which
// lets this serve borrowed layers and moves within the stack as well.
void LayerManager::placeAt (size_t position, Layer* layer)
{
    layer->setOwner (this);
    layers.insert (layers.begin() + (std::ptrdiff_t) std::min (position, layers.size()), layer);
}

Layer* LayerManager::insertLayer (std::unique_ptr<Layer> layer)
{
    auto* selectedLayer = getSelectedLayer();
    if (selectedLayer == nullptr)
        return appendLayer (std::move (layer));

    // Sub-layers have no place in the stack's order, so a selected one stands for its parent. With
    // the parent at index 2, the new layer goes in at 3.
    auto* anchor = selectedLayer->getParent() != nullptr ? selectedLayer->getParent() : selectedLayer;
    return insertAt ((size_t) findLayer (anchor) + 1, std::move (layer));
}

// Null answers 0, the same as the base, and an unknown layer answers layers.size(). Callers that
// must tell these apart test for null themselves and compare the result with the size.
int LayerManager::findLayer (const Layer* layer) const
{
    if (layer == nullptr)
        return 0;

    return (int) (std::find (layers.begin(), layers.end(), layer) - layers.begin());
}

// Exclusive selection clears every other layer and sub-layer, so passing null then clears the
// whole selection. Otherwise the layer is added to what is already selected. The callback is told
// even when nothing changed.
void LayerManager::setSelected (Layer* layer, bool exclusive)
{
    for (auto* each : layers)
    {
        if (exclusive)
            each->setSelected (each == layer);
        else if (each == layer)
            each->setSelected (true);

        for (auto& subLayer : each->getSubLayers())
        {
            if (exclusive)
                subLayer->setSelected (subLayer.get() == layer);
            else if (subLayer.get() == layer)
                subLayer->setSelected (true);
        }
    }

    if (callback != nullptr)
        callback->selectionChanged();
}

// With others set, the given layer keeps its state and the remaining stack layers are cleared;
// without it, only the given layer is. Unlike setSelected, this does not tell the callback.
void LayerManager::deselect (Layer* layer, bool others)
{
    if (! others)
    {
        if (layer != nullptr)
            layer->setSelected (false);
        return;
    }

    for (auto* each : layers)
        if (each != layer)
            each->setSelected (false);
}

SxTabLayer* LayerManager::getToolStripLayer()
{
    return getSelectedLayers().size() == 1 ? getSelectedLayer() : nullptr;
}

// Searches upwards from the base, looking at each layer before its sub-layers, so the lowest match
// wins when several are selected.
Layer* LayerManager::getSelectedLayer() const
{
    for (auto* layer : layers)
    {
        if (layer->isSelected())
            return layer;

        for (auto& subLayer : layer->getSubLayers())
            if (subLayer->isSelected())
                return subLayer.get();
    }

    return nullptr;
}

// Answers 0 both for a selected base and when no stack layer is selected; a selected sub-layer
// does not count.
int LayerManager::getSelectedIndex() const
{
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i]->isSelected())
            return (int) i;

    return 0;
}

std::vector<Layer*> LayerManager::getSelectedLayers() const
{
    std::vector<Layer*> selectedLayers;
    for (auto* layer : layers)
        if (layer->isSelected())
            selectedLayers.push_back (layer);
    return selectedLayers;
}

Layer* LayerManager::getPinnedLayer() const
{
    for (size_t i = 1; i < layers.size(); ++i)
        if (layers[i]->isPinnedAboveBase())
            return layers[i];

    return nullptr;
}

void LayerManager::movePinnedLayerToBottom()
{
    if (layers.size() < 2 || layers[1]->isPinnedAboveBase())
        return;

    auto* pinned = getPinnedLayer();
    if (pinned == nullptr)
        return;

    // Only the order changes, so the layer stays owned throughout. For example base, A, B, pinned
    // becomes base, pinned, A, B.
    layers.erase (layers.begin() + findLayer (pinned));
    placeAt (1, pinned);
}

bool LayerManager::isAnyLayerVisibleAbove (Layer* layer)
{
    if (layer == nullptr)
        return false;

    layer->setOwner (this);
    auto* reference = layer->getParent() != nullptr ? layer->getParent() : layer;
    const auto position = (size_t) findLayer (reference);
    if (position >= layers.size())
        return false;

    return std::any_of (layers.begin() + (std::ptrdiff_t) position + 1, layers.end(),
                        [] (const Layer* above) { return above->isVisible(); });
}

void LayerManager::markAllDirty()
{
    for (auto* layer : layers)
        layer->setDirty (true);
}

void LayerManager::dirtyFlaggedFrom (size_t lowest)
{
    // Counts down without letting the unsigned index wrap, and includes the lowest position
    // itself: with 4 layers and lowest 2 it visits 3, then 2.
    for (size_t i = layers.size(); i-- > lowest;)
        if (layers[i]->rerendersWhenBelowChanges())
            layers[i]->setDirty (true);
}

void LayerManager::layerChanged (Layer* layer, bool renderNow)
{
    if (layer == nullptr)
        return;

    // A sub-layer is not found in the stack, so for it no stack layer is marked here and just the
    // sub-layer itself becomes dirty.
    const auto position = (size_t) findLayer (layer);
    if (position < layers.size())
        dirtyFlaggedFrom (position);

    layer->setDirty (true);

    if (renderNow)
        requestRender (nullptr);
}

// Marks the layers above that depend on what lies below, but not the given layer. The answer is
// true when at least one layer above is now dirty, including one that was dirty before.
bool LayerManager::propagateChange (Layer* layer, bool renderNow)
{
    bool anyCounted = false;
    const auto position = (size_t) findLayer (layer);

    if (layer != nullptr && position + 1 < layers.size())
    {
        for (size_t i = layers.size(); i-- > position + 1;)
        {
            auto* above = layers[i];
            if (above->rerendersWhenBelowChanges())
            {
                above->setDirty (true);
                anyCounted = true;
            }
            else if (above->isDirty())
            {
                anyCounted = true;
            }
        }
    }

    if (renderNow)
        requestRender (nullptr);

    return anyCounted;
}

void LayerManager::requestRender (const PixelRegion* region)
{
    if (callback != nullptr)
        callback->layersNeedRender (true, region);
}

Layer* LayerManager::appendLayer (std::unique_ptr<Layer> layer)
{
    return insertAt (layers.size(), std::move (layer));
}

// The layer never enters the owning list, so it must stay alive for as long as it is in the stack.
void LayerManager::appendBorrowedLayer (Layer& layer)
{
    placeAt (layers.size(), &layer);
}

Layer* LayerManager::insertLayerAt (std::unique_ptr<Layer> layer, int index)
{
    // The layer goes above the given index: -1 puts it at the bottom, 2 puts it at position 3, and
    // an index past the end puts it on top.
    return insertAt ((size_t) std::max (0, index + 1), std::move (layer));
}

Layer* LayerManager::insertLayerBefore (std::unique_ptr<Layer> layer, Layer* existing)
{
    if (existing == nullptr)
        return nullptr;

    const auto position = (size_t) findLayer (existing);
    return position < layers.size() ? insertAt (position, std::move (layer)) : nullptr;
}

void LayerManager::removeLayer (Layer* layer)
{
    const auto position = (size_t) findLayer (layer);
    if (layer == nullptr || position >= layers.size())
    {
        dirtyFlaggedFrom (0);
        return;
    }

    // Must come before takeAt, which may hand over the last ownership: afterwards the pointer can
    // no longer be used.
    layerChanged (layer, false);
    dispose (takeAt (position));
    dirtyFlaggedFrom (position);
}

std::unique_ptr<Layer> LayerManager::replaceFirstEffectLayer (std::unique_ptr<Layer> layer, bool deleteOld)
{
    if (layer == nullptr)
        return {};

    std::unique_ptr<Layer> old;
    if (layers.size() >= 2)
    {
        if (deleteOld)
            removeLayer (layers[1]);
        else
            old = takeAt (1);
    }

    // The new layer goes on top, which is slot 1 only when no more than the base is left. From
    // base, A, B the result is base, B, new.
    appendLayer (std::move (layer))->setDirty (true);
    return old;
}

// The caller receives the layer with its controls still open, and the layers above are not marked
// dirty. Null means the layer was unknown or borrowed; a borrowed one has still left the stack.
std::unique_ptr<Layer> LayerManager::detachLayer (Layer* layer)
{
    const auto found = std::find (layers.begin(), layers.end(), layer);
    if (found == layers.end())
        return {};
    return takeAt ((size_t) (found - layers.begin()));
}

Layer* LayerManager::getFirstEffectLayer() const
{
    return layers.size() >= 2 ? layers[1] : nullptr;
}

bool LayerManager::reorderEffectLayers (const std::vector<Layer*>& bottomUp)
{
    if (layers.empty() || bottomUp.size() != layers.size() - 1)
        return false;
    // Accepts just a rearrangement of the layers above the base, so the order cannot lose, repeat
    // or gain a layer and stays in step with the owning list.
    if (! std::is_permutation (bottomUp.begin(), bottomUp.end(), layers.begin() + 1))
        return false;

    std::copy (bottomUp.begin(), bottomUp.end(), layers.begin() + 1);
    return true;
}

std::vector<std::unique_ptr<Layer>> LayerManager::removeAllLayers (bool includeBase, bool deleteLayers)
{
    std::vector<std::unique_ptr<Layer>> taken;
    if (! includeBase)
    {
        while (layers.size() > 1)
        {
            auto top = takeAt (layers.size() - 1);
            if (deleteLayers)
                dispose (std::move (top));
            else if (top != nullptr)
                taken.insert (taken.begin(), std::move (top));
        }
        return taken;
    }

    if (! deleteLayers)
    {
        while (! layers.empty())
            if (auto bottom = takeAt (0))
                taken.push_back (std::move (bottom));
        return taken;
    }

    while (! layers.empty())
        removeLayer (layers.front());
    return taken;
}

// Rendering -----------------------------------------------------------------------------

void LayerManager::setRenderParameters (const RenderParameters& parameters)
{
    // The copy serves the next render only, which takes it in place of its own defaults and then
    // discards it, even if the stack is empty.
    pendingParameters = std::make_unique<RenderParameters> (parameters);
}

SxImageRgbaBytes* LayerManager::renderStack (const PixelRegion* region, bool callerFlag)
{
    return render (region, callerFlag, nullptr);
}

OwnedImage LayerManager::renderStackTakingResult (const PixelRegion* region, bool callerFlag)
{
    OwnedImage taken;
    render (region, callerFlag, &taken);
    return taken;
}

SxImageRgbaBytes* LayerManager::render (const PixelRegion* region, bool callerFlag, OwnedImage* taken)
{
    RenderParameters p;
    p.renderScale = callback != nullptr ? callback->getRenderScale() : 1.0f;
    p.finalRender = finalRender;
    p.callerFlag = callerFlag;

    if (pendingParameters != nullptr)
    {
        p = *pendingParameters;
        pendingParameters.reset();
    }

    if (layers.empty())
        return nullptr;

    // The caches are keyed on size alone: a full-size photo as large as the preview would
    // otherwise be answered with preview outputs, and the preview with full-size ones.
    if (p.finalRender != lastRenderWasFinal)
        markAllDirty();
    lastRenderWasFinal = p.finalRender;

    // Without a region the whole base image is rendered; its size is known only from the base's
    // output, so that is fetched before the loop.
    if (region != nullptr)
        p.region = *region;
    else if (auto* base = layers.front()->getOutput (p))
        p.region = PixelRegion::ofImage (base->getWidth(), base->getHeight());

    bool hasFinalPasses = false;
    if (layers.size() >= 2)
        hasFinalPasses = std::any_of (layers.begin() + 1, layers.end(),
                                      [] (const Layer* layer) { return layer->hasFinalPass(); });

    const bool freesConsumedOutputs = layers.size() >= 3 && p.finalRender;
    size_t topRendered = 0;

    for (size_t i = 0; i < layers.size(); ++i)
    {
        auto* layer = layers[i];
        layer->setRenderParameters (p);

        // The base is rendered even when hidden. A skipped layer leaves the input image alone, so
        // the next one up works on the output from beneath the skipped layer.
        const bool renders = i == 0 || layer->isVisible() || layer->alwaysRenders();
        if (renders)
        {
            auto* out = layer->getOutput (p);
            if (i == 0)
                p.baseImage = out;
            p.inputImage = out;
            topRendered = i;
        }

        if (freesConsumedOutputs && i >= 2)
        {
            auto* below = layers[i - 1];
            // A lower buffer is freed only once this layer has its own, since the current image
            // might otherwise still be the lower one. Starting at index 2 spares the base, and a
            // layer with a final pass keeps its buffer for that pass.
            if (below->getOutputBuffer() != nullptr && renders && layer->getOutputBuffer() != nullptr
                && ! below->hasFinalPass())
                below->freeOutputBuffer();
        }
    }

    if (hasFinalPasses)
    {
        // Final passes start from the finished stack's image and run upwards, each feeding the
        // next. A null result leaves the image from the previous pass in place.
        for (size_t i = 1; i < layers.size(); ++i)
        {
            auto* layer = layers[i];
            if (! (layer->isVisible() || layer->alwaysRenders()) || ! layer->hasFinalPass())
                continue;

            auto* out = layer->renderFinalPass (p);
            if (out == nullptr)
                continue;

            p.inputImage = out;
            if (freesConsumedOutputs && i >= 2 && layer->getFinalPassBuffer() != nullptr)
                layers[i - 1]->freeFinalPassBuffer();
        }
    }

    if (taken == nullptr)
        return p.inputImage;

    // Without final passes the top layer's buffer is handed over without copying. The base's
    // output and the result of final passes are cloned instead, so the layers keep their own
    // images.
    if (! hasFinalPasses && topRendered != 0)
        *taken = layers[topRendered]->takeOutputBuffer();
    else if (p.inputImage != nullptr)
        *taken = p.inputImage->clone();

    return taken->get();
}
