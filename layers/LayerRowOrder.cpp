/*
 * Turns row heights and drag positions into a drop index or a new row order, with no state between
 * calls.
 */
#include "layers/LayerRowOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace layerroworder
{
int findDropIndex (const std::vector<int>& totalHeights, int draggedIndex, int draggedCentre)
{
    int result = draggedIndex;
    int best = 10000;
    int top = 0;
    // Walks from the last index down because that row is drawn at y 0. With heights 40, 40, 40 the
    // centres are 21, 62 and 103 for rows 2, 1 and 0, so a dragged centre of 70 gives row 1.
    for (int i = (int) totalHeights.size(); --i >= 0;)
    {
        const int height = totalHeights[(size_t) i];
        const int distance = std::abs (top + height / 2 + 1 - draggedCentre);
        if (distance < best)
        {
            best = distance;
            result = i;
        }
        top += height + 1;
    }
    return result;
}

std::vector<size_t> gatherSelected (const std::vector<bool>& selectedTopDown, int pressedTop,
                                    int selectedAboveHeight, int pressedTotalHeight)
{
    long n = 0;
    // Half a row is added before dividing, so n changes at the middle of a slot: pressedTop 90,
    // selectedAboveHeight 40 and height 40 give 70 / 40, truncated to 1.
    if (pressedTotalHeight > 0)
        n = (long) std::trunc (((double) (pressedTop - selectedAboveHeight) + pressedTotalHeight / 2)
                               / (double) pressedTotalHeight);

    std::vector<size_t> unselected, selected;
    for (size_t i = 0; i < selectedTopDown.size(); ++i)
        (selectedTopDown[i] ? selected : unselected).push_back (i);

    // A negative n means no row goes before the selection.
    const size_t before = n > 0 ? std::min ((size_t) n, unselected.size()) : 0;
    std::vector<size_t> order (unselected.begin(), unselected.begin() + (std::ptrdiff_t) before);
    order.insert (order.end(), selected.begin(), selected.end());
    order.insert (order.end(), unselected.begin() + (std::ptrdiff_t) before, unselected.end());
    return order;
}
} // namespace layerroworder
