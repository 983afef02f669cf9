#pragma once

/** How a layer or a stack writes and reads its state. */
struct LayerStateOptions
{
    /** Each layer's set is kept as a child set instead of XML text (undo snapshots). */
    bool nested = false;

    /** An effect keeps its own spotlight list and leaves its controls alone (preset previews). */
    bool privateSpotlights = false;

    /** Set while one layer copies another; no layer reads it. */
    bool copying = false;
};
