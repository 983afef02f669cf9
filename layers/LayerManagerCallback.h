#pragma once

#include "foundation/PixelRegion.h"

/** How the layer stack reports to its owner. */
class LayerManagerCallback
{
public:
    virtual ~LayerManagerCallback() = default;

    /** The stack changed and wants a render of the region (nullptr: the whole picture). */
    virtual void layersNeedRender (bool /*showActivity*/, const PixelRegion* /*region*/) {}
    virtual void requestRender (bool /*showActivity*/, const PixelRegion* /*region*/) {}
    virtual float getRenderScale() { return 1.0f; }
    virtual void selectionChanged() {}
};
