/*
 * Covers a stack of layers with a base image at index 0 and effects above it: who owns a layer,
 * how a change marks the layers above, how selection works, and how a render passes each output up
 * to the next layer. Most tests build the small fixture below, whose callback counts render
 * requests and selection changes. Many clear the dirty flags, or render once, before acting, so
 * that a later flag or render count can be put down to the call under test.
 */
#include "layers/LayerManager.h"
#include "layers/StaticImageLayer.h"
#include "layers/StackTestLayers.h"

#include <gtest/gtest.h>

using namespace stacktest;

namespace
{
/** [base over a small photo, effects...] with a recording callback. */
struct Stack
{
    // Effect i sits at stack index i + 1 and adds i + 1 to red. The photo's red is 10, so two
    // effects give 10 + 1 + 2 = 13.
    explicit Stack (int effects = 1)
    {
        stack.setCallback (&callback);
        base = appendNew<StaticImageLayer> (stack);
        base->setSourceImage (photo.get());
        for (int i = 0; i < effects; ++i)
            effectLayers.push_back (appendNew<AddRedLayer> (stack, i + 1));
    }

    // Members are destroyed in reverse order, so the stack goes before the callback and the photo
    // it points to. The layer pointers below do not own anything.
    OwnedImage photo { makePhoto() };
    RecordingCallback callback;
    LayerManager stack;
    StaticImageLayer* base = nullptr;
    std::vector<AddRedLayer*> effectLayers;
};

// Reads the red of the first pixel, which is the second byte of its four.
int redOf (const SxImageRgbaBytes* image) { return image->getPixels()[1]; }
} // namespace

TEST (LayerManager, ReplaceFirstEffectLayerDeletesOrKeepsTheOldOne)
{
    for (bool deleteOld : { true, false })
    {
        // Declared before the stack so that it outlives the layers, which write to it as they are
        // destroyed.
        std::vector<const Layer*> deleted;
        Stack s (0);
        auto* a = appendNew<WatchedLayer> (s.stack, deleted);
        auto replacement = std::make_unique<AddRedLayer>();
        auto* b = replacement.get();
        // Cleared here so that the dirty check below shows that the replacement itself marks the
        // layer.
        b->setDirty (false);
        auto old = s.stack.replaceFirstEffectLayer (std::move (replacement), deleteOld);

        EXPECT_EQ (old.get(), deleteOld ? nullptr : a) << "the kept layer is handed back";
        ASSERT_EQ (s.stack.getNumLayers(), 2);
        EXPECT_EQ (s.stack.getLayer (1), b);
        EXPECT_EQ (b->getOwner(), &s.stack);
        EXPECT_TRUE (b->isDirty());
        // Replacing marks the new layer dirty but asks for no render.
        EXPECT_EQ (s.callback.renderRequests, 0);
        EXPECT_EQ (deleted.size(), deleteOld ? 1u : 0u);
        // In the keeping case the old layer dies here; in the deleting case the pointer is already
        // null. Either way it is deleted exactly once.
        old.reset();
        EXPECT_EQ (deleted.size(), 1u);
    }

    Stack onlyBase (0);
    EXPECT_EQ (onlyBase.stack.getFirstEffectLayer(), nullptr);
    auto effect = std::make_unique<AddRedLayer>();
    auto* shown = effect.get();
    // With no effect to replace, the new layer is added above the base and nothing comes back.
    EXPECT_EQ (onlyBase.stack.replaceFirstEffectLayer (std::move (effect), true), nullptr);
    EXPECT_EQ (onlyBase.stack.getFirstEffectLayer(), shown);
}

TEST (LayerManager, DetachHandsBackOnlyWhatTheStackOwns)
{
    std::vector<const Layer*> deleted;
    // Lives outside the inner block, because the stack only refers to it and must be gone first.
    WatchedLayer borrowed (deleted);
    Layer* ownedLayer = nullptr;
    {
        Stack s (0);
        ownedLayer = appendNew<WatchedLayer> (s.stack, deleted);
        s.stack.appendBorrowedLayer (borrowed);

        auto detached = s.stack.detachLayer (ownedLayer);
        EXPECT_EQ (detached.get(), ownedLayer);
        EXPECT_EQ (s.stack.detachLayer (ownedLayer), nullptr) << "no longer in the stack";
        EXPECT_EQ (s.stack.getNumLayers(), 2);
        EXPECT_EQ (s.stack.getLayer (1), &borrowed);

        s.stack.appendLayer (std::move (detached)); // back in, owned again
        EXPECT_EQ (s.stack.getLayer (2), ownedLayer);
        EXPECT_EQ (s.stack.detachLayer (&borrowed), nullptr);
    } // the stack's destructor deletes only the layer it owns
    // The borrowed layer is still alive at this point, so its address must not be in the list.
    EXPECT_EQ (deleted, std::vector<const Layer*> { ownedLayer });
}

TEST (LayerManager, LayerChangedDirtiesFlaggedLayersAboveAndRequestsOneRender)
{
    Stack s (3);
    for (auto* layer : s.stack.getLayers())
        layer->setDirty (false);
    // This layer opts out of following changes below it, so it must stay clean although it lies
    // above the changed one.
    s.effectLayers[2]->setRerendersWhenBelowChanges (false);

    s.stack.layerChanged (s.effectLayers[1], true);
    EXPECT_FALSE (s.base->isDirty());
    EXPECT_FALSE (s.effectLayers[0]->isDirty());
    EXPECT_TRUE (s.effectLayers[1]->isDirty());
    EXPECT_FALSE (s.effectLayers[2]->isDirty());
    // One changed layer gives one request, however many layers above it are involved.
    EXPECT_EQ (s.callback.renderRequests, 1);
    EXPECT_FALSE (s.callback.lastRegionGiven);

    // A layer outside the stack dirties only itself.
    AddRedLayer outside;
    outside.setDirty (false);
    s.stack.layerChanged (&outside, false);
    EXPECT_TRUE (outside.isDirty());
    EXPECT_EQ (s.callback.renderRequests, 1);
}

TEST (LayerManager, PropagateChangeAnswersWhetherAnythingAboveMustRender)
{
    Stack s (2);
    for (auto* layer : s.stack.getLayers())
        layer->setDirty (false);
    EXPECT_FALSE (s.stack.propagateChange (s.effectLayers[1], false)); // the top: nothing above
    EXPECT_TRUE (s.stack.propagateChange (s.effectLayers[0], false));
    EXPECT_TRUE (s.effectLayers[1]->isDirty());

    s.effectLayers[1]->setDirty (false);
    s.effectLayers[1]->setRerendersWhenBelowChanges (false);
    // The answer is false because the only layer above opted out, yet passing true still sends a
    // render request. It is the only one from the three calls in this test.
    EXPECT_FALSE (s.stack.propagateChange (s.effectLayers[0], true));
    EXPECT_EQ (s.callback.renderRequests, 1);
}

TEST (LayerManager, SelectionIsExclusiveAndNotifiesOnce)
{
    Stack s (2);
    // Index 0 is reported both when nothing is selected and when the base is, so the index alone
    // cannot tell the two apart.
    EXPECT_EQ (s.stack.getSelectedIndex(), 0);
    s.stack.setSelected (s.base, true);
    EXPECT_EQ (s.stack.getSelectedIndex(), 0);

    s.stack.setSelected (s.effectLayers[0], false);
    s.stack.setSelected (s.effectLayers[1], true);
    EXPECT_FALSE (s.base->isSelected());
    EXPECT_FALSE (s.effectLayers[0]->isSelected());
    EXPECT_EQ (s.stack.getSelectedLayer(), s.effectLayers[1]);
    EXPECT_EQ (s.stack.getSelectedIndex(), 2);
    // Three calls give three notifications in total, although the last one also deselected the
    // base.
    EXPECT_EQ (s.callback.selectionChanges, 3);

    // A new layer lands directly above the selected one.
    s.stack.setSelected (s.effectLayers[0], true);
    auto* inserted = s.stack.insertLayer (std::make_unique<AddRedLayer>());
    // The selected effect is at index 1, so the new layer takes index 2 and the effect that was
    // there moves up.
    EXPECT_EQ (s.stack.findLayer (inserted), 2);
    EXPECT_EQ (s.stack.findLayer (nullptr), 0);
    AddRedLayer outside;
    // A layer that is not found gives the layer count, one past the last valid index, so check the
    // result before indexing with it.
    EXPECT_EQ (s.stack.findLayer (&outside), s.stack.getNumLayers());
}

TEST (LayerManager, ToolStripSeesTheLayerOnlyWhenExactlyOneIsSelected)
{
    Stack s (2);
    s.stack.setSelected (s.effectLayers[1], true);
    EXPECT_EQ (s.stack.getToolStripLayer(), static_cast<SxTabLayer*> (s.effectLayers[1]));

    // Set on the layer itself, past the stack's own method, which would have deselected the other
    // one.
    s.effectLayers[0]->setSelected (true); // a second selection
    EXPECT_EQ (s.stack.getToolStripLayer(), nullptr);
}

TEST (LayerManager, RemoveAllLayersModes)
{
    {
        std::vector<const Layer*> deleted;
        Stack s (0);
        auto* a = appendNew<WatchedLayer> (s.stack, deleted);
        auto* b = appendNew<WatchedLayer> (s.stack, deleted);
        s.stack.removeAllLayers (false, true);
        // The base is kept and the effects are deleted from the top down, so b comes before a.
        EXPECT_EQ (deleted, (std::vector<const Layer*> { b, a }));
        EXPECT_EQ (s.stack.getNumLayers(), 1);
    }
    {
        Stack s (2);
        // A copy, since the stack's own list is emptied by the next call.
        const auto layers = s.stack.getLayers();
        const auto taken = s.stack.removeAllLayers (true, false);
        EXPECT_EQ (s.stack.getNumLayers(), 0);
        ASSERT_EQ (taken.size(), layers.size()) << "handed back bottom-up";
        for (size_t i = 0; i < taken.size(); ++i)
            EXPECT_EQ (taken[i].get(), layers[i]);
    }
    {
        std::vector<const Layer*> deleted;
        Stack s (0);
        appendNew<WatchedLayer> (s.stack, deleted);
        s.stack.removeAllLayers (true, true);
        EXPECT_EQ (s.stack.getNumLayers(), 0);
        EXPECT_EQ (deleted.size(), 1u);
    }
}

TEST (LayerManager, RequestRenderWithoutCallbackDoesNothing)
{
    // With neither layers nor a callback, requests must be harmless and both render methods must
    // give null.
    LayerManager stack;
    stack.requestRender (nullptr);
    EXPECT_EQ (stack.renderStack (nullptr, false), nullptr);
    EXPECT_EQ (stack.renderStackTakingResult (nullptr, false), nullptr);
}

// Rendering --------------------------------------------------------------------------------

TEST (StackRendering, RendersBottomUpAndOnlyWhatChanged)
{
    Stack s (2);
    auto* out = s.stack.renderStack (nullptr, false);
    ASSERT_NE (out, nullptr);
    EXPECT_EQ (redOf (out), 10 + 1 + 2);
    // The result is the top layer's own buffer, not a copy, and it still belongs to that layer.
    EXPECT_EQ (out, s.effectLayers[1]->getOutputBuffer());

    // Nothing is dirty now, so both layers answer from their buffers and the counts stay at one.
    s.stack.renderStack (nullptr, false);
    EXPECT_EQ (s.effectLayers[0]->renders, 1);
    EXPECT_EQ (s.effectLayers[1]->renders, 1);

    // Only the top renders again, taking the lower effect's kept output as its input. A second
    // pass over its own output would add its amount twice.
    s.effectLayers[1]->setDirty (true);
    s.stack.renderStack (nullptr, false);
    EXPECT_EQ (s.effectLayers[0]->renders, 1);
    EXPECT_EQ (s.effectLayers[1]->renders, 2);
    EXPECT_EQ (redOf (s.photo.get()), 10);
}

TEST (StackRendering, HiddenLayersPassTheirInputOn)
{
    Stack s (2);
    s.effectLayers[0]->setVisible (false);
    EXPECT_EQ (redOf (s.stack.renderStack (nullptr, false)), 10 + 2);
    EXPECT_EQ (s.effectLayers[0]->renders, 0);

    Stack hidden (1);
    hidden.effectLayers[0]->setVisible (false);
    // With every effect hidden, the source photo itself comes out.
    EXPECT_EQ (hidden.stack.renderStack (nullptr, false), hidden.photo.get());

    // The photo belongs to the fixture and cannot be given away, so taking the result has to make
    // a copy here.
    auto copy = hidden.stack.renderStackTakingResult (nullptr, false);
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy.get(), hidden.photo.get());
    EXPECT_EQ (redOf (copy.get()), 10);
}

TEST (StackRendering, TakingTheResultDetachesTheTopOutput)
{
    Stack s (1);
    auto taken = s.stack.renderStackTakingResult (nullptr, false);
    ASSERT_NE (taken, nullptr);
    EXPECT_EQ (redOf (taken.get()), 11);
    EXPECT_EQ (s.effectLayers[0]->getOutputBuffer(), nullptr);

    s.stack.renderStack (nullptr, false);
    // Nothing was marked dirty, but the buffer was taken away, so the effect must render a second
    // time.
    EXPECT_EQ (s.effectLayers[0]->renders, 2);
    EXPECT_NE (s.effectLayers[0]->getOutputBuffer(), taken.get());

    Stack onlyBase (0);
    auto copy = onlyBase.stack.renderStackTakingResult (nullptr, false);
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy.get(), onlyBase.photo.get());
    EXPECT_EQ (onlyBase.stack.renderStack (nullptr, false), onlyBase.photo.get());
}

TEST (StackRendering, PendingParametersApplyToOneRenderOnly)
{
    Stack s (1);
    s.callback.scale = 1.5f;
    RenderParameters pending;
    pending.renderScale = 3.0f;
    pending.finalRender = true;
    s.stack.setRenderParameters (pending);

    s.stack.renderStack (nullptr, false);
    EXPECT_FLOAT_EQ (s.effectLayers[0]->seenScale, 3.0f);
    EXPECT_TRUE (s.effectLayers[0]->seenFinal);

    // Without this the kept output would be returned and the values seen by the previous render
    // would still stand.
    s.effectLayers[0]->setDirty (true);
    s.stack.renderStack (nullptr, false);
    // The pending parameters are used up, so the scale comes from the callback again.
    EXPECT_FLOAT_EQ (s.effectLayers[0]->seenScale, 1.5f);
    EXPECT_FALSE (s.effectLayers[0]->seenFinal);
}

TEST (StackRendering, RegionIsTheWholePhotoOrClippedToIt)
{
    Stack s (1);
    s.stack.renderStack (nullptr, false);
    // A null region stands for the whole 4 x 3 photo.
    EXPECT_EQ (s.effectLayers[0]->seenRegion, PixelRegion::ofImage (4, 3));
    EXPECT_EQ (s.effectLayers[0]->getRenderParameters().region, PixelRegion::ofImage (4, 3));

    const PixelRegion outside { -10.0f, -10.0f, 5000.0f, 5000.0f };
    s.effectLayers[0]->setDirty (true);
    s.stack.renderStack (&outside, false);
    EXPECT_EQ (s.effectLayers[0]->seenRegion, PixelRegion::ofImage (4, 3));
}

TEST (StackRendering, FinalRenderStartsFromFreshOutputsAndFreesConsumedOnes)
{
    // A full-size photo of the preview's size must not be answered from the preview caches.
    Stack two (1);
    two.stack.renderStack (nullptr, false);
    two.stack.setFinalRender (true);
    two.stack.renderStack (nullptr, false);
    EXPECT_EQ (two.effectLayers[0]->renders, 2);
    EXPECT_TRUE (two.effectLayers[0]->seenFinal);
    EXPECT_NE (two.effectLayers[0]->getOutputBuffer(), nullptr); // two layers: nothing freed

    two.stack.setFinalRender (false);
    two.stack.renderStack (nullptr, false);
    // Leaving the final mode renders once more, so the final output is not reused for a preview.
    EXPECT_EQ (two.effectLayers[0]->renders, 3);

    Stack three (2);
    three.stack.setFinalRender (true);
    EXPECT_EQ (redOf (three.stack.renderStack (nullptr, false)), 13);
    // The lower effect's output was only needed as input for the top one, so it is freed; the top
    // one is the result and stays.
    EXPECT_EQ (three.effectLayers[0]->getOutputBuffer(), nullptr);
    EXPECT_NE (three.effectLayers[1]->getOutputBuffer(), nullptr);
}

TEST (StackRendering, NewSourceSizeRendersTheEffectAgain)
{
    Stack s (1);
    s.stack.renderStack (nullptr, false);
    // Only the width differs from the first photo, 6 instead of 4, and that must be enough to
    // render again.
    OwnedImage wider (makePhoto (6, 3));
    s.base->setSourceImage (wider.get());
    EXPECT_EQ (s.stack.renderStack (nullptr, false)->getWidth(), 6);
    EXPECT_EQ (s.effectLayers[0]->renders, 2);
}
