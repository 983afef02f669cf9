#pragma once

#include <vector>

class SxTool;

/** What the tab controllers and the tool strip use of an effect layer; the layer implements it.
    The kit sits below the layers, so it reaches them only through this. */
class SxTabLayer
{
public:
    virtual ~SxTabLayer() = default;

    /** Remembers the page the user picked by its tab. */
    virtual void setSelectedPageIndex (int index) = 0;

    /** The layer's current tool; may be null. */
    virtual SxTool* getCurrentTool() const = 0;

    /** The layer's tools, in order. */
    virtual std::vector<SxTool*> getToolList() const = 0;
};

/** What the tool strip uses of the layer stack; the layer manager implements it. */
class SxTabLayerSelection
{
public:
    virtual ~SxTabLayerSelection() = default;

    /** The first selected layer (searching sub-layers too) when exactly one top-level layer is
        selected; null otherwise. */
    virtual SxTabLayer* getToolStripLayer() = 0;
};
