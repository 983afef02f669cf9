#pragma once

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/LayerManagerCallback.h"
#include "layers/LayerRegistry.h"

#include <vector>

namespace stacktest
{
/** An effect that writes its input plus a fixed amount into every red byte, so that a
    picture shows which layers it went through, and counts its renders.
*/
class AddRedLayer : public Layer
{
public:
    explicit AddRedLayer (int amountToAdd = 1) : amount (amountToAdd) {}

    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<AddRedLayer>(); }

    void render (RenderParameters& parameters) override
    {
        ++renders;
        seenRegion = parameters.region;
        seenFinal = parameters.finalRender;
        seenScale = parameters.renderScale;
        Layer::render (parameters);
        if (outputBuffer == nullptr || parameters.inputImage == nullptr)
            return;
        outputBuffer->copyPixelsFrom (*parameters.inputImage);
        auto* bytes = outputBuffer->getPixels();
        for (size_t i = 0; i < outputBuffer->getByteCount(); i += 4)
            bytes[i + 1] = (uint8_t) (bytes[i + 1] + amount);
    }

    void saveState (SxPropertySet& set, const LayerStateOptions& options) override
    {
        Layer::saveState (set, options);
        set.setIntValue ("amount", amount);
    }

    void loadState (const SxPropertySet& set, const LayerStateOptions& options) override
    {
        Layer::loadState (set, options);
        amount = set.getIntValue ("amount", 1);
        ++loads;
    }

    int amount;
    int renders = 0;
    int loads = 0;
    PixelRegion seenRegion;
    bool seenFinal = false;
    float seenScale = 0.0f;
};

/** A second effect class, to tell classes apart in stored stacks. */
class OtherLayer : public AddRedLayer
{
public:
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<OtherLayer>(); }
};

/** A layer that records its own deletion. */
class WatchedLayer : public AddRedLayer
{
public:
    explicit WatchedLayer (std::vector<const Layer*>& deletedLayers) : deleted (deletedLayers) {}
    ~WatchedLayer() override { deleted.push_back (this); }

private:
    std::vector<const Layer*>& deleted;
};

/** Records what the stack reports. */
struct RecordingCallback : LayerManagerCallback
{
    void layersNeedRender (bool showActivity, const PixelRegion* region) override
    {
        ++renderRequests;
        lastShowActivity = showActivity;
        lastRegionGiven = region != nullptr;
    }
    float getRenderScale() override { return scale; }
    void selectionChanged() override { ++selectionChanges; }

    int renderRequests = 0;
    bool lastShowActivity = false;
    bool lastRegionGiven = false;
    int selectionChanges = 0;
    float scale = 1.0f;
};

/** Registers prototypes for one test and takes them out again. */
class RegisteredPrototypes
{
public:
    RegisteredPrototypes()
    {
        registerLayerPrototype (&addRed);
        registerLayerPrototype (&other);
    }
    ~RegisteredPrototypes()
    {
        LayerRegistry::unregisterPrototype (&addRed);
        LayerRegistry::unregisterPrototype (&other);
    }

    AddRedLayer addRed;
    OtherLayer other;
};

/** Hands a new layer to the stack and answers it. */
template <typename LayerType, typename... Args>
LayerType* appendNew (LayerManager& stack, Args&&... args)
{
    auto layer = std::make_unique<LayerType> (std::forward<Args> (args)...);
    auto* added = layer.get();
    stack.appendLayer (std::move (layer));
    return added;
}

/** A small photo whose red bytes are 10. */
inline OwnedImage makePhoto (int width = 4, int height = 3)
{
    auto photo = makeImage<SxImageRgbaBytes> (width, height);
    photo->fill (argb::pack (255, 10, 20, 30));
    return photo;
}
} // namespace stacktest
