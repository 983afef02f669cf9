#pragma once

#include "foundation/SxPropertySet.h"

#include <array>

/** The undo store: the last five recorded snapshots of the effect settings, the slot of the
    state now shown and the highest slot redo may reach. Snapshots hold settings, never pixels.
*/
class SxUndo
{
public:
    static constexpr int slotCount = 5;

    SxUndo();
    virtual ~SxUndo();

    /** Empties every slot and sets the index to -1; top keeps its value. */
    void reset();

    /** Records a copy of the snapshot after the current slot, dropping the oldest when all
        five are in use and whatever lay above the current slot. */
    void push (const SxPropertySet& snapshot);

    int getIndex() const noexcept { return index; }
    int getTop() const noexcept { return top; }
    void setIndex (int newIndex) noexcept { index = newIndex; }
    const SxPropertySet& getSlot (int slot) const;

private:
    std::array<SxPropertySet, slotCount> snapshots;
    int index = -1;
    int top = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxUndo)
};
