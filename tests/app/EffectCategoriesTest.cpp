/*
 * Checks how the product groups its effects, picks one by name, index or chance, and records the
 * change. A category holds prototype layers, while the effect in use is a separate layer that the
 * effect stack keeps for its prototype, so the tests go from one to the other through getLayerFor.
 * The tests that render load a photo and wait for rendering to settle before they count renders or
 * undo steps; otherwise work left over from the load would be counted too.
 */
#include "AppTestSupport.h"

#include "layers/BlackWhite.h"
#include "layers/LayerRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace apptest;

namespace
{
// Waits for preview renders as well as the main one and passes on what pumpUntil reports, so
// callers assert it.
bool settle (TestApp& app)
{
    return pumpUntil ([&app] { return ! GenericAppComponent::isPreviewRendering() && ! app.isRenderBusy(); });
}
} // namespace

TEST (EffectCategories, OneProductCategoryWithTheThreeEffectsInOrder)
{
    TestApp app;
    ASSERT_EQ (app.getCategories().size(), 1u);
    EXPECT_EQ (app.getCurrentCategoryName(), "Murovel Zezor & Vurud");
    EXPECT_EQ (app.getCategoryNames(), juce::StringArray ("Murovel Zezor & Vurud"));
    EXPECT_EQ (app.getCurrentCategoryIndex(), 0);

    const auto category = app.getCurrentCategory();
    ASSERT_EQ (category.effects.size(), 3u);
    const char* names[] = { "Zezor & Vurud", "Murovel B&W", "Infrared" };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (category.effects[i]->getTypeName(), names[i]);
        EXPECT_EQ (createLayerFromClassName (category.effects[i]->getClassName())->getTypeName(), names[i])
            << "registered, so stored stacks can make it again";
    }

    EXPECT_EQ (app.getCurrentCategoryIcon().getWidth(), 128);
    EXPECT_EQ (app.getCurrentCategoryIcon().getHeight(), 128);
    EXPECT_EQ (app.getCategoryIcons().size(), 1);
    EXPECT_EQ (app.effect(), app.getEffectLayers().getLayerFor (*category.effects[0]));
    EXPECT_NE (app.effect(), category.effects[0]) << "the prototype stays out of the stack";
}

TEST (EffectCategories, SelectionByNameIgnoresCaseAndIndicesAreLimited)
{
    TestApp app;
    // Effect 2 is asked for, but the category is already current, so the call changes nothing and
    // the first effect stays in use.
    app.selectCategoryByName ("mUROVEL zezor & VURUD", 2, false);
    EXPECT_EQ (app.getCurrentCategoryIndex(), 0);
    EXPECT_FALSE (app.settings->containsKey ("LastCategory")) << "the current category: nothing written";
    EXPECT_EQ (app.effect()->getTypeName(), "Zezor & Vurud");

    auto* other = app.keepPrototype (std::make_unique<BlackWhite>());
    app.addCategory ("Other", {});
    // Takes no category: the prototype goes into the one just added, which has also become
    // current.
    app.addEffectToCategory (other);
    EXPECT_EQ (app.getCurrentCategoryIndex(), 1);

    // This time the category does change, so its index is written to the settings and effect 1,
    // the second in the list, comes into use.
    app.selectCategoryByName ("murovel zezor & vurud", 1, false);
    EXPECT_EQ (app.getCurrentCategoryIndex(), 0);
    EXPECT_EQ (app.settings->getIntValue ("LastCategory", -1), 0);
    EXPECT_EQ (app.effect()->getTypeName(), "Murovel B&W");

    app.selectCategoryByName ("no such category", 0, false);
    EXPECT_EQ (app.getCurrentCategoryIndex(), 0) << "no match selects the first";

    // With two categories, index 7 is limited to 1, the last.
    app.setCategory (7, 0, false);
    EXPECT_EQ (app.getCurrentCategoryIndex(), 1);
    EXPECT_EQ (app.settings->getIntValue ("LastCategory", -1), 1);
    EXPECT_EQ (app.effect(), app.getEffectLayers().getLayerFor (*other));
}

TEST (EffectCategories, RandomEffectIndexCoversTheCategory)
{
    TestApp app;
    std::set<int> seen;
    // If the effects are equally likely, 200 draws miss one of them with a chance of about 3 *
    // (2/3)^200, below 1e-34, so the check on the set does not fail by bad luck.
    for (int i = 0; i < 200; ++i)
    {
        const int index = app.getRandomEffectIndex();
        ASSERT_GE (index, 0);
        ASSERT_LT (index, 3);
        seen.insert (index);
    }
    EXPECT_EQ (seen.size(), 3u);
}

TEST (EffectCategories, RandomisingRendersOnceAndRecordsOneUndoStep)
{
    TestApp app;
    app.loadPhoto (900, 600);
    ASSERT_TRUE (settle (app));

    const auto& effects = app.getCurrentCategory().effects;
    for (int round = 0; round < 2; ++round)
    {
        // Cleared once rendering has settled, so the count below belongs to this round alone.
        app.log.clear();
        const int index = app.getUndo().getIndex();
        SxPropertySet before;
        app.effect()->saveState (before, {});

        if (round == 0)
            app.randomizeAll();
        else
            app.randomizeCurrentEffect();
        ASSERT_TRUE (settle (app));

        EXPECT_EQ (app.log.size(), 1) << round;
        EXPECT_EQ (app.getUndo().getIndex(), index + 1) << round;
        // Randomising may switch to another effect, so the check accepts the stack layer of any
        // prototype in the category.
        EXPECT_TRUE (std::any_of (effects.begin(), effects.end(), [&app] (Layer* prototype)
                                  { return app.getEffectLayers().getLayerFor (*prototype) == app.effect(); }));
        SxPropertySet after;
        app.effect()->saveState (after, {});
        EXPECT_NE (before.getAllProperties(), after.getAllProperties());
        EXPECT_EQ (app.getRenderResult(), app.effect()->getOutputBuffer());
    }
    EXPECT_TRUE (app.isTimerRunning (GenericAppComponent::presetPreviewTimerId));
}

TEST (EffectCategories, PickingAnEffectTabRecordsOneUndoStep)
{
    TestApp app;
    app.loadPhoto (900, 600);
    ASSERT_TRUE (settle (app));
    app.effectSelected (1);
    EXPECT_EQ (app.effect()->getTypeName(), "Murovel B&W");
    // Read before rendering settles: the undo step is recorded by the pick itself and does not
    // wait for the picture.
    EXPECT_EQ (app.getUndo().getIndex(), 1);
    EXPECT_TRUE (app.isTimerRunning (GenericAppComponent::presetPreviewTimerId));
    ASSERT_TRUE (settle (app));
}
