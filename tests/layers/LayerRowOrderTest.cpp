#include "layers/LayerManager.h"
#include "layers/LayerRowOrder.h"
#include "layers/StaticImageLayer.h"

#include "StackTestLayers.h"

#include <gtest/gtest.h>

using layerroworder::findDropIndex;
using layerroworder::gatherSelected;

TEST (LayerRowOrder, DropIndexIsTheNearestSlotCountedFromTheTop)
{
    // Three rows of 41: slot tops 0, 42, 84 from the top row (index 2) down; centres 21, 63, 105.
    const std::vector<int> rows { 41, 41, 41 };
    const struct { int dragged, centre, expected; } cases[] = {
        { 2, 21, 2 },   // still on its own slot
        { 2, 41, 2 },   // short of half way
        { 2, 42, 2 },   // exactly between two centres: the upper slot wins
        { 2, 43, 1 },   // past half way
        { 2, 63, 1 },
        { 2, 200, 0 },  // beyond the bottom
        { 0, -500, 2 }, // far above the top
        { 0, 104, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (findDropIndex (rows, c.dragged, c.centre), c.expected) << c.dragged << " at " << c.centre;

    // Taller rows (a sub-layer line) move the slots below them.
    EXPECT_EQ (findDropIndex ({ 41, 67, 41 }, 2, 76), 1);
    EXPECT_EQ (findDropIndex ({ 41, 67, 41 }, 2, 112), 0);

    // No slot nearer than 10000 pixels leaves the row where it is; no rows at all likewise.
    EXPECT_EQ (findDropIndex ({ 41 }, 0, 20000), 0);
    EXPECT_EQ (findDropIndex ({}, 3, 10), 3);
}

TEST (LayerRowOrder, SelectedRowsGatherWhereThePressedRowIs)
{
    // Five rows listed top-down; s = selected. Results are positions in that list.
    const struct { std::vector<bool> selected; int pressedTop, aboveHeight, height; std::vector<size_t> expected; } cases[] = {
        // Two selected rows with an unselected one between, pressed near the top: gathered first.
        { { true, false, true, false, false }, 0, 0, 42, { 0, 2, 1, 3, 4 } },
        // The same pressed two slots down (one selected row of 41 above it): one unselected row first.
        { { true, false, true, false, false }, 84, 41, 42, { 1, 0, 2, 3, 4 } },
        // Dragged to the bottom: every unselected row first.
        { { false, true, false, true, false }, 400, 0, 42, { 0, 2, 4, 1, 3 } },
        // Above the list (negative n): the selected rows lead.
        { { false, false, true, true, false }, -90, 0, 42, { 2, 3, 0, 1, 4 } },
        // Half a slot rounds to the next one.
        { { false, false, true, true, false }, 21, 0, 42, { 0, 2, 3, 1, 4 } },
        { { false, false, true, true, false }, 20, 0, 42, { 2, 3, 0, 1, 4 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (gatherSelected (c.selected, c.pressedTop, c.aboveHeight, c.height), c.expected) << c.pressedTop;

    EXPECT_TRUE (gatherSelected ({}, 0, 0, 42).empty());
    EXPECT_EQ (gatherSelected ({ false, true }, 100, 0, 0), (std::vector<size_t> { 1, 0 })) << "no height, no slots";
}

TEST (LayerRowOrder, StackTakesTheRowsOrderOnlyForItsOwnEffectLayers)
{
    LayerManager stack;
    auto* base = stacktest::appendNew<StaticImageLayer> (stack);
    auto* a = stacktest::appendNew<stacktest::AddRedLayer> (stack, 1);
    auto* b = stacktest::appendNew<stacktest::AddRedLayer> (stack, 2);
    auto* c = stacktest::appendNew<stacktest::AddRedLayer> (stack, 3);

    EXPECT_TRUE (stack.reorderEffectLayers ({ c, a, b }));
    EXPECT_EQ (stack.getLayers(), (std::vector<Layer*> { base, c, a, b }));

    stacktest::AddRedLayer stranger;
    EXPECT_FALSE (stack.reorderEffectLayers ({ a, b }));
    EXPECT_FALSE (stack.reorderEffectLayers ({ a, b, &stranger }));
    EXPECT_FALSE (stack.reorderEffectLayers ({ a, a, b }));
    EXPECT_EQ (stack.getLayers(), (std::vector<Layer*> { base, c, a, b }));
}
