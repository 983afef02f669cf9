#pragma once

#include "layers/Layer.h"

/** A layer nested inside an effect layer, shown as a line under the effect's row in the layers
    panel and stored with it. Sub-layer styles are registered as prototypes of their own
    (registerSubLayerPrototype); the panel offers each registered style.
*/
class SubLayer : public Layer
{
public:
    SubLayer() = default;

    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<SubLayer>(); }

    /** The sub-layer was added, shown or hidden: the layer holding it and every layer above
        that follows changes below render again. Nothing happens outside a stack. */
    virtual void subLayerChanged();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubLayer)
};
