#pragma once

#include "foundation/PixelRegion.h"
#include "layers/LayerStateOptions.h"
#include "layers/OwnedImage.h"
#include "layers/RenderParameters.h"
#include "uikit/SxTabLayer.h"

#include <memory>
#include <vector>

class Layer;
class LayerCallback;
class LayerManagerCallback;
class LayerSource;
class SxImageRgbaBytes;
class SxPropertySet;

/** The layer stack: index 0 is the base image layer, effect layers lie above it. It renders
    itself bottom-up through the layers' caches and saves and loads itself as a property set.

    The stack owns every layer handed to it as a std::unique_ptr; only appendBorrowedLayer puts
    in a layer that stays its caller's. Operations that take a layer out without deleting it
    hand it back as a std::unique_ptr (empty for a borrowed layer); the accessors answer
    pointers that do not own.
*/
class LayerManager : public SxTabLayerSelection
{
public:
    LayerManager();
    virtual ~LayerManager();

    LayerManager (const LayerManager&) = delete;
    LayerManager& operator= (const LayerManager&) = delete;

    void setCallback (LayerManagerCallback* newCallback) noexcept { callback = newCallback; }
    LayerManagerCallback* getCallback() const noexcept { return callback; }

    /** Where loading a stored stack takes its layers from and hands the replaced ones to; none
        (the default) makes fresh layers from the registry and deletes the replaced ones. The
        source is not owned and must outlive its use here.
    */
    void setLayerSource (LayerSource* newSource) noexcept { layerSource = newSource; }

    void setFinalRender (bool isFinal) noexcept { finalRender = isFinal; }
    bool isFinalRender() const noexcept { return finalRender; }

    virtual void setDefaultsAll();
    virtual void randomizeAll();
    virtual void randomizeLayers();
    virtual void willRenderAtSize (SxImageRgbaBytes* current, SxImageRgbaBytes* target);
    virtual void didRenderAtSize (SxImageRgbaBytes* current, SxImageRgbaBytes* rendered);

    /** Adds the layer directly above the selected layer (or its parent), else on top, and
        answers it (null for none).
    */
    Layer* insertLayer (std::unique_ptr<Layer> layer);
    virtual std::vector<Layer*> getLayers() const { return layers; }
    int getNumLayers() const noexcept { return (int) layers.size(); }
    Layer* getLayer (int index) const noexcept;

    /** The layer's index; getNumLayers() when absent; 0 for no layer. */
    virtual int findLayer (const Layer* layer) const;

    virtual void setSelected (Layer* layer, bool exclusive);
    virtual void deselect (Layer* layer, bool others);
    virtual Layer* getSelectedLayer() const;

    /** The index of the lowest selected layer; 0 when none is. */
    virtual int getSelectedIndex() const;
    virtual std::vector<Layer*> getSelectedLayers() const;

    /** The selected layer when exactly one top-level layer is selected, for the tool strip. */
    SxTabLayer* getToolStripLayer() override;
    virtual Layer* getPinnedLayer() const;
    virtual void movePinnedLayerToBottom();
    virtual bool isAnyLayerVisibleAbove (Layer* layer);
    virtual void markAllDirty();

    /** Dirties the layer and the flagged layers above it; renders the whole picture when asked. */
    virtual void layerChanged (Layer* layer, bool renderNow);

    /** Dirties the flagged layers above; true when any layer above must render. */
    virtual bool propagateChange (Layer* layer, bool renderNow);
    virtual void requestRender (const PixelRegion* region);

    // Rendering --------------------------------------------------------------------------
    /** The parameter block of the next render only, in place of the one it would build. */
    virtual void setRenderParameters (const RenderParameters& parameters);

    /** Renders bottom-up and answers the top output; it stays owned by its layer. */
    SxImageRgbaBytes* renderStack (const PixelRegion* region, bool callerFlag);

    /** Renders as renderStack and hands the picture to the caller: the top layer's buffer
        itself when it can, else a copy, so the photo of the base layer stays with its owner.
    */
    OwnedImage renderStackTakingResult (const PixelRegion* region, bool callerFlag);

    // Membership -------------------------------------------------------------------------
    /** Puts the layer on top and answers it (null for none). */
    Layer* appendLayer (std::unique_ptr<Layer> layer);

    /** Puts a layer the stack uses but never deletes on top; its owner takes it out again
        (detachLayer, which hands back nothing for it) before the layer goes away.
    */
    void appendBorrowedLayer (Layer& layer);

    /** Inserts at position index + 1 and answers the layer (null for none). */
    Layer* insertLayerAt (std::unique_ptr<Layer> layer, int index);

    /** Inserts directly below the existing layer and answers it; when that one is not here the
        new layer is deleted and the answer is null.
    */
    Layer* insertLayerBefore (std::unique_ptr<Layer> layer, Layer* existing);

    /** Reports the change, deletes the layer (a borrowed one is only taken out) and dirties above. */
    void removeLayer (Layer* layer);

    /** Swaps the layer at index 1 for the new one, which ends on top and dirty. The old layer
        is deleted when asked, else handed back (empty when it was borrowed).
    */
    std::unique_ptr<Layer> replaceFirstEffectLayer (std::unique_ptr<Layer> layer, bool deleteOld);

    /** Takes the layer out without deleting it and hands it back; empty when the stack did not
        own it (a borrowed layer, a layer not in the stack). Dropping the result deletes the
        layer, hence the warning.
    */
    [[nodiscard]] std::unique_ptr<Layer> detachLayer (Layer* layer);
    Layer* getFirstEffectLayer() const;

    /** Puts the effect layers in this order, bottom-up above the base; ownership is unchanged.
        False, and nothing changed, unless the list holds exactly the stack's effect layers. */
    bool reorderEffectLayers (const std::vector<Layer*>& bottomUp);

    // Persistence ------------------------------------------------------------------------
    void saveLayers (SxPropertySet& set, const LayerStateOptions& options);
    void loadLayers (const SxPropertySet& set, LayerCallback* layerCallback,
                     const LayerStateOptions& options, bool renderAfter);
    /** Takes every layer (or all but the base) out: deleted, or handed back bottom-up when not
        deleting (the layers the stack did not own are left out of the list).
    */
    std::vector<std::unique_ptr<Layer>> removeAllLayers (bool includeBase, bool deleteLayers);
    void saveSelectedLayers (SxPropertySet& set);

    /** Adds a layer preset on top; false, and nothing changed, when it would exceed the limit. */
    bool loadAdditionalLayers (const SxPropertySet& set, LayerCallback* layerCallback);

private:
    SxImageRgbaBytes* render (const PixelRegion* region, bool callerFlag, OwnedImage* taken);
    void dirtyFlaggedFrom (size_t lowest);
    /** Deletes a layer the stack owns once its controls are closed. */
    static void dispose (std::unique_ptr<Layer> layer);
    Layer* insertAt (size_t position, std::unique_ptr<Layer> layer);
    void placeAt (size_t position, Layer* layer);

    /** Takes the layer at the position out of the order and hands back its ownership. */
    std::unique_ptr<Layer> takeAt (size_t position);
    void loadSubLayers (Layer& layer, const SxPropertySet& set, const juce::String& countKey,
                        const juce::String& keySuffix, LayerCallback* layerCallback,
                        const LayerStateOptions& options);

    std::vector<Layer*> layers;                 // bottom-up order, owned or borrowed
    std::vector<std::unique_ptr<Layer>> owned;  // every layer of the order but the borrowed ones
    LayerManagerCallback* callback = nullptr;
    LayerSource* layerSource = nullptr;
    bool finalRender = false;
    bool lastRenderWasFinal = false;
    std::unique_ptr<RenderParameters> pendingParameters;
};
