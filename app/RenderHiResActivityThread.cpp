/*
 * Holds three jobs that run on an activity window's worker: the full-size render, saving a preset
 * and saving a project. Each keeps what it needs from its constructor, and run() passes the work
 * to the main component or the layer stack.
 */
#include "app/RenderHiResActivityThread.h"

#include "app/GenericAppComponent.h"
#include "layers/StaticImageLayer.h"

namespace
{
constexpr int jobTimeoutMs = 10000;

// Null when the bottom layer is of another kind, which callers have to allow for.
StaticImageLayer* baseLayerOf (LayerManager& stack)
{
    return dynamic_cast<StaticImageLayer*> (stack.getLayer (0));
}
} // namespace

RenderHiResActivityThread::RenderHiResActivityThread (GenericAppComponent& owner, LayerManager& stackToRender,
                                                      bool shouldRerenderPreview)
    : ThreadedActivityWindow ("Rendering...", jobTimeoutMs),
      component (owner),
      stack (stackToRender),
      rerenderPreview (shouldRerenderPreview)
{
}

// Stops the job while this class's members still exist, since run() reads them; the other two
// destructors do the same.
RenderHiResActivityThread::~RenderHiResActivityThread()
{
    stopJob();
}

void RenderHiResActivityThread::run()
{
    component.setFullResolutionResult (stack.renderStackTakingResult (nullptr, false));

    auto* base = baseLayerOf (stack);
    // The base layer's source image has to be read here, before the preview branch replaces it
    // with the working image.
    stack.didRenderAtSize (component.getWorkingImage(), base != nullptr ? base->getSourceImage() : nullptr);

    if (rerenderPreview)
    {
        // Final mode is switched off and the working image put in before rendering, so this pass
        // yields the preview.
        stack.setFinalRender (false);
        if (base != nullptr)
            base->setSourceImage (component.getWorkingImage());
        component.setRenderResult (stack.renderStack (nullptr, false));
    }
}

SavePresetActivityWindow::SavePresetActivityWindow (GenericAppComponent* owner, const juce::String& name, bool isLayerPreset)
    : ThreadedActivityWindow ("Saving Preset...", jobTimeoutMs),
      component (owner),
      presetName (name),
      layerPreset (isLayerPreset)
{
}

SavePresetActivityWindow::~SavePresetActivityWindow()
{
    stopJob();
}

// Works from the job's own copy of the name; without a component it does nothing.
void SavePresetActivityWindow::run()
{
    if (component != nullptr)
        component->savePreset (presetName, layerPreset);
}

SaveProjectActivityWindow::SaveProjectActivityWindow (GenericAppComponent* owner, const juce::File& file)
    : ThreadedActivityWindow ("Saving Project...", jobTimeoutMs),
      component (owner),
      projectFile (file)
{
}

SaveProjectActivityWindow::~SaveProjectActivityWindow()
{
    stopJob();
}

void SaveProjectActivityWindow::run()
{
    if (component != nullptr)
        component->saveProject (projectFile);
}
