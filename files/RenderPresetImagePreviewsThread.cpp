/*
 * Renders a small picture for each preset on a worker thread and hands it to a receiver on the
 * message thread. The constructor cuts the preview square; run filters the presets, has their
 * grain decoded and renders them in turn, sending each result in a PreviewMessage. The worker and
 * its messages share a Delivery, which can outlive the thread object and tells late messages
 * whether the receiver may still be called. isFinished compares the posted count with the handled
 * one.
 */
#include "files/RenderPresetImagePreviewsThread.h"

#include "files/PresetContainer.h"
#include "foundation/SxPropertySet.h"
#include "foundation/ParallelBands.h"
#include "layers/BlackWhite.h"
#include "layers/GrainTextureCache.h"
#include "layers/EffectStackRenderer.h"
#include "layers/Layer.h"
#include "layers/LayerStateOptions.h"

struct RenderPresetImagePreviewsThread::Delivery
{
    explicit Delivery (Receiver r) : receiver (std::move (r)) {}

    Receiver receiver;
    std::atomic<bool> open { true };
    // Messages handled so far, delivered or not; only the message thread counts them.
    int handled = 0;
};

/** Carries one finished picture; it owns the picture, so nothing it needs goes with the worker. */
class RenderPresetImagePreviewsThread::PreviewMessage : public juce::CallbackMessage
{
public:
    PreviewMessage (std::shared_ptr<Delivery> d, juce::File f, OwnedImage p)
        : delivery (std::move (d)), file (std::move (f)), picture (std::move (p)) {}

    void messageCallback() override
    {
        // Counted before delivery, and also when nothing is delivered, so the count catches up
        // with posted and the receiver already sees this message as handled.
        ++delivery->handled;
        if (delivery->open.load() && delivery->receiver != nullptr && picture != nullptr)
            delivery->receiver (file, *picture);
    }

private:
    std::shared_ptr<Delivery> delivery;
    juce::File file;
    OwnedImage picture;
};

// The square is cut here, on the caller's thread, and the worker renders from that. The thread is
// not started yet.
RenderPresetImagePreviewsThread::RenderPresetImagePreviewsThread (const SxImageRgbaBytes& workingImage,
                                                                  const Layer& effectPrototype,
                                                                  juce::Array<juce::File> presetFiles,
                                                                  juce::Array<juce::File> cachedFiles,
                                                                  Receiver receiver)
    : juce::Thread ({}),
      previewSquare (makePreviewSquare (workingImage)),
      prototype (effectPrototype),
      files (std::move (presetFiles)),
      cached (std::move (cachedFiles)),
      delivery (std::make_shared<Delivery> (std::move (receiver)))
{
}

RenderPresetImagePreviewsThread::~RenderPresetImagePreviewsThread()
{
    // Waits without a time limit, since the worker uses this object's members until it ends.
    // Messages still queued afterwards find the delivery closed.
    stopThread (-1);
    delivery->open = false;
}

bool RenderPresetImagePreviewsThread::isFinished() const
{
    // Call it on the message thread, which owns handled. The thread test comes first: once the
    // worker has ended, posted is final. With 5 posted and 3 handled this is false; before the
    // start it is true.
    return ! isThreadRunning() && delivery->handled == posted.load();
}

OwnedImage RenderPresetImagePreviewsThread::makePreviewSquare (const SxImageRgbaBytes& workingImage)
{
    OwnedImage square (workingImage.clone());
    if (square != nullptr && ! square->isEmpty())
        square->cropToRegion (PixelRegion::ofImage (previewSide, previewSide), 1);
    return square;
}

bool RenderPresetImagePreviewsThread::isLayerPresetFile (const juce::File& file)
{
    return file.hasFileExtension ("prel") || file.getParentDirectory().getFileName() == "Layer_Presets";
}

namespace
{
/** A fresh instance of the prototype's class for a worker, or nullptr. */
std::unique_ptr<Layer> makeWorkerEffect (const Layer& effectPrototype)
{
    auto effect = effectPrototype.createInstance();

    // Private from the start: the shared spotlight list belongs to the message thread.
    // A thumbnail needs the grain only at its own size.
    if (auto* blackWhite = dynamic_cast<BlackWhite*> (effect.get()))
    {
        blackWhite->setUsesPrivateSpotlights (true);
        blackWhite->setUsesReducedGrain (true);
    }
    return effect;
}

void loadPreset (Layer& effect, const juce::File& presetFile)
{
    SxPropertySet settings;
    juce::StringArray lines;
    const auto form = presetContainer::readPresetFile (presetFile, settings, lines);
    // An empty set, or a form not handled here, leaves the effect as makeWorkerEffect made it, and
    // it is still rendered.
    if ((form == presetContainer::PresetForm::binary || form == presetContainer::PresetForm::xml)
        && settings.getAllProperties().size() > 0)
    {
        LayerStateOptions options;
        options.privateSpotlights = true;
        effect.loadState (settings, options);
    }
    else if (form == presetContainer::PresetForm::text)
    {
        effect.markChanged (lines);
    }
}
} // namespace

OwnedImage RenderPresetImagePreviewsThread::renderPreset (const SxImageRgbaBytes& square, const Layer& effectPrototype,
                                                          const juce::File& presetFile)
{
    auto effect = makeWorkerEffect (effectPrototype);
    if (effect == nullptr)
        return {};

    // The stack only reads its base picture.
    EffectStackRenderer renderer (const_cast<SxImageRgbaBytes&> (square), *effect);
    // The renderer is declared after the effect it was given, so it is destroyed first. It is set
    // up before the preset is loaded, the same order as in decodeGrainTextures.
    loadPreset (*effect, presetFile);
    effect->setDirty (true);
    return renderer.render (false);
}

void RenderPresetImagePreviewsThread::decodeGrainTextures (const SxImageRgbaBytes& square, const Layer& effectPrototype,
                                                           const juce::Array<juce::File>& presetFiles)
{
    juce::StringArray names;
    for (const auto& file : presetFiles)
    {
        // A fresh effect for each file keeps one preset's parameters out of the next.
        auto effect = makeWorkerEffect (effectPrototype);
        auto* blackWhite = dynamic_cast<BlackWhite*> (effect.get());
        // Each instance comes from the same prototype, so one that is no BlackWhite settles it for
        // the whole list.
        if (blackWhite == nullptr)
            return;
        // Loaded as the render loads it, into a stack on the square.
        EffectStackRenderer renderer (const_cast<SxImageRgbaBytes&> (square), *effect);
        loadPreset (*effect, file);
        names.addIfNotAlreadyThere (blackWhite->getParameters().grainFileName);
    }
    names.removeEmptyStrings();

    const int side = std::max (square.getWidth(), square.getHeight());
    // The results are dropped; the calls prepare the cache for the renders. Names are unique by
    // now, so 40 presets sharing 3 grains cause 3 calls.
    forEachBand (names.size(), [&names, side] (int begin, int end)
    {
        for (int i = begin; i < end; ++i)
            GrainTextureCache::get (BlackWhite::grainGroup, names[i], side);
    }, 1);
}

void RenderPresetImagePreviewsThread::run()
{
    if (previewSquare == nullptr || previewSquare->isEmpty())
        return;

    juce::Array<juce::File> toRender;
    for (const auto& file : files)
    {
        const bool isCached = std::any_of (cached.begin(), cached.end(), [&file] (const juce::File& c) {
            return c.getFullPathName().equalsIgnoreCase (file.getFullPathName());
        });
        // Filtering comes before the grain step, so cached and layer presets cost no decoding.
        if (! isLayerPresetFile (file) && ! isCached)
            toRender.add (file);
    }
    decodeGrainTextures (*previewSquare, prototype, toRender);

    for (const auto& file : toRender)
    {
        if (threadShouldExit())
            return;

        auto picture = renderPreset (*previewSquare, prototype, file);

        // Asked to stop: the preset in hand is finished but not handed over.
        if (threadShouldExit())
            return;

        // A null picture is neither sent nor counted. JUCE messages are reference-counted, so the
        // queue frees this one after its callback.
        if (picture != nullptr)
        {
            (new PreviewMessage (delivery, file, std::move (picture)))->post();
            // Comes after post, so handled may briefly be ahead; isFinished is still false then
            // because the thread is running.
            ++posted;
        }
    }
}
