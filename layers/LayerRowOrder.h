#pragma once

#include <cstddef>
#include <vector>

/** The arithmetic of reordering the layers panel's rows, apart from any component. Rows are
    listed by index (row 0 shows the lowest effect layer); the top row is drawn first, at y 0,
    and each row takes its total height plus one pixel.
*/
namespace layerroworder
{
/** The index of the row whose slot centre lies nearest to the dragged row's centre (ties go to
    the upper slot); the dragged row's own index when no slot is nearer than 10000 pixels. */
int findDropIndex (const std::vector<int>& totalHeights, int draggedIndex, int draggedCentre);

/** The order, top row first, that gathers the selected rows around the pressed one: the first
    n unselected rows, every selected row, then the remaining unselected rows, where n counts how
    many unselected slots lie above the pressed row's place. selectedTopDown lists the rows from
    the top down; the result holds positions in that list. */
std::vector<size_t> gatherSelected (const std::vector<bool>& selectedTopDown, int pressedTop,
                                    int selectedAboveHeight, int pressedTotalHeight);
} // namespace layerroworder
