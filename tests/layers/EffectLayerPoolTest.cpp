/*
 * Checks a pool that clones a working layer for an added prototype, lends it out through a unique
 * pointer and takes it back with its state kept. The prototype must be added before the pool can
 * find its layer, and a lent layer that is not given back is destroyed with its pointer.
 */
#include "layers/EffectLayerPool.h"
#include "layers/StackTestLayers.h"

#include <gtest/gtest.h>

using namespace stacktest;

TEST (EffectLayerPool, LendsOneWorkingLayerPerPrototypeAndKeepsItWhileParked)
{
    AddRedLayer prototype (7);
    EffectLayerPool pool;
    pool.addPrototype (prototype);
    pool.addPrototype (prototype);

    auto* working = pool.getLayerFor (prototype);
    ASSERT_NE (working, nullptr);
    EXPECT_NE (working, &prototype) << "a clone, never the prototype";
    // Sharing the class is not enough here: this temporary was never added.
    EXPECT_EQ (pool.getLayerFor (AddRedLayer()), nullptr);

    auto lent = pool.take (prototype);
    EXPECT_EQ (lent.get(), working);
    EXPECT_EQ (pool.take (prototype), nullptr) << "lent out already";
    EXPECT_EQ (pool.getLayerFor (prototype), working) << "still its working layer while lent";

    static_cast<AddRedLayer&> (*lent).amount = 5;
    pool.giveBack (std::move (lent));
    // The taken pointer is a temporary, so the layer is deleted when this statement ends.
    EXPECT_EQ (static_cast<AddRedLayer*> (pool.take (prototype).get())->amount, 5);

    int visits = 0;
    pool.forEachLayer ([&visits] (Layer&) { ++visits; });
    EXPECT_EQ (visits, 1) << "the layer deleted above is made again, once";
}

TEST (EffectLayerPool, DeletesWhatItDidNotLendAndLendsByClassName)
{
    std::vector<const Layer*> deleted;
    AddRedLayer prototype;
    EffectLayerPool pool;
    pool.addPrototype (prototype);

    auto stranger = std::make_unique<WatchedLayer> (deleted);
    const Layer* strangerAddress = stranger.get();
    // The pool never lent this layer, so giving it back destroys it at once.
    pool.giveBack (std::move (stranger));
    EXPECT_EQ (deleted, std::vector<const Layer*> { strangerAddress });

    EXPECT_EQ (pool.takeLayer ("NoSuchLayer"), nullptr);
    auto* working = pool.getLayerFor (prototype);
    EXPECT_EQ (pool.takeLayer ("AddRedLayer").get(), working);
}
