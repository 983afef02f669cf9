/*
 * Keeps the snapshots in a fixed array; push() ends any redo by setting top to the slot it fills.
 */
#include "app/SxUndo.h"

SxUndo::SxUndo() = default;
SxUndo::~SxUndo() = default;

void SxUndo::reset()
{
    for (auto& slot : snapshots)
        slot = SxPropertySet();
    index = -1;
}

void SxUndo::push (const SxPropertySet& snapshot)
{
    const int old = index;
    index = old + 1;

    // At index 4, slots 1 to 4 move down to 0 to 3, and slot 4 takes the new snapshot.
    if (old >= slotCount - 1)
    {
        index = slotCount - 1;
        for (int i = 1; i < slotCount; ++i)
            snapshots[(size_t) i - 1] = snapshots[(size_t) i];
    }

    top = index;
    snapshots[(size_t) index] = snapshot;
}

const SxPropertySet& SxUndo::getSlot (int slot) const
{
    static const SxPropertySet none;
    return slot >= 0 && slot < slotCount ? snapshots[(size_t) slot] : none;
}
