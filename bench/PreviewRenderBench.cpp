// From a slider change on the message thread to the new picture in the document view, back on
// the message thread: the parameter write, the undo snapshot, the render request, the render
// thread's work, the completion message, the composition and the view's copy of the picture.

#include "app/MurovelBWAppComponent.h"
#include "bench/BenchPictures.h"
#include "layers/BlackWhite.h"
#include "layers/SpotlightEllipse.h"
#include "layers/StaticImageLayer.h"

#include <benchmark/benchmark.h>

#include <juce_gui_extra/juce_gui_extra.h>


namespace
{
/** The product's main component with a photo loaded the way the program loads one. */
struct BenchApp : MurovelBWAppComponent
{
    explicit BenchApp (int style)
    {
        registerEffectLayers();
        getLayerManager().appendLayer (std::make_unique<StaticImageLayer>());
        selectEffect (style, false);
        createDocumentView();
        getDocument()->setBounds (0, 0, 1000, 700);
        setRenderLogSink ([] (const juce::String&) {});

        OwnedImage working (new SxImageRgbaBytes (photoLikePicture (1301, 867)));
        OwnedImage source (working->clone());
        dynamic_cast<StaticImageLayer*> (getLayerManager().getLayer (0))->setSourceImage (working.get());
        setImages (std::move (source), std::move (working));

        // The settings of the render benchmark's one-spotlight, grain-on case, for comparison.
        applyBenchSettings (dynamic_cast<BlackWhite*> (getLayerManager().getFirstEffectLayer())->getParameters(), true);

        SpotlightEllipse spot;
        spot.centre = DocumentPoint::of (0.5f * 1301.0f, 0.5f * 867.0f);
        spot.radii = DocumentPoint::of (0.22f * 1301.0f, 0.3f * 867.0f);
        gSpotlightEllipses = { spot };
        renderPreview();
        waitForPreviewRender();
    }

    ~BenchApp() override { gSpotlightEllipses.clear(); }
};

void BM_SliderChangeToPictureInView (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    BenchApp app ((int) state.range (0));
    auto* effect = dynamic_cast<BlackWhite*> (app.getLayerManager().getFirstEffectLayer());
    state.SetLabel (effect->getTypeName().toStdString());

    float contrast = 0.3f;
    for (auto _ : state)
    {
        contrast = contrast > 0.6f ? 0.3f : contrast + 0.01f;
        effect->getParameters().contrast = contrast;
        app.layerChanged();
        app.getLayerManager().layerChanged (effect, true);
        app.waitForPreviewRender();
        benchmark::DoNotOptimize (app.getDocument()->getSourceImage());
    }
}
} // namespace

BENCHMARK (BM_SliderChangeToPictureInView)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (2.0);

namespace
{
/** The message thread's own share of each preview: the view copies the new picture. */
void BM_DocumentViewTakesPicture (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    GenericAppDocument view;
    view.setSize (1000, 700);
    OwnedImage first (new SxImageRgbaBytes (photoLikePicture (1301, 867)));
    OwnedImage second (first->clone());
    bool flip = false;
    for (auto _ : state)
    {
        view.setSourceImage ((flip = ! flip) ? first.get() : second.get());
        benchmark::DoNotOptimize (view.getShownView());
    }
}
} // namespace

BENCHMARK (BM_DocumentViewTakesPicture)->Unit (benchmark::kMillisecond)->UseRealTime();
