#include "AppTestSupport.h"

#include "layers/EffectStackRenderer.h"
#include "layers/MurovelBlackWhite.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace apptest;

// Preset thumbnails render on a worker with a stack and spotlights of their own while the
// preview renders on the render thread: the two share only read-only data.
TEST (RenderThreads, PreviewWhilePrivateStackRenders)
{
    TestApp app;
    app.createDocumentView();
    app.loadPhoto (1000, 700);
    SpotlightEllipse spot;
    spot.centre = DocumentPoint::of (500.0f, 300.0f);
    spot.radii = DocumentPoint::of (200.0f, 150.0f);
    spot.innerRatio = 0.325;
    gSpotlightEllipses = { spot };

    auto thumbnailPhoto = makePhoto (300, 200);
    MurovelBlackWhite thumbnailEffect;
    SxPropertySet preset;
    app.effect()->saveState (preset, {});
    LayerStateOptions privateOptions;
    privateOptions.privateSpotlights = true;
    thumbnailEffect.loadState (preset, privateOptions);

    std::atomic<bool> previewsDone { false };
    std::vector<OwnedImage> thumbnails;
    std::thread worker ([&]
    {
        EffectStackRenderer renderer (*thumbnailPhoto, thumbnailEffect);
        while (! previewsDone.load() || thumbnails.size() < 2)
            thumbnails.push_back (renderer.render (false));
    });
    // The worker is stopped and joined however the test leaves (a failed wait included).
    const auto stopWorker = [&] { previewsDone = true; if (worker.joinable()) worker.join(); };
    struct JoinOnExit { std::function<void()> stop; ~JoinOnExit() { stop(); } } joinOnExit { stopWorker };

    for (int i = 0; i < 4; ++i)
    {
        app.effect()->randomize();
        app.getLayerManager().layerChanged (app.effect(), true);
        // Generous: under ThreadSanitizer on a busy machine a preview beside the spinning worker is slow.
        ASSERT_TRUE (pumpUntil ([&app] { return ! GenericAppComponent::isPreviewRendering() && ! app.isRenderBusy(); }, 120000));
        EXPECT_EQ (app.getDocument()->getSourceImage(), app.effect()->getOutputBuffer());
    }
    stopWorker();

    ASSERT_GE (thumbnails.size(), 2u);
    for (const auto& thumbnail : thumbnails)
    {
        ASSERT_NE (thumbnail, nullptr);
        EXPECT_EQ (thumbnail->getWidth(), 300);
    }
    EXPECT_EQ (gSpotlightEllipses.size(), 1u);
}
