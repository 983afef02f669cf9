#pragma once

#include <memory>

class Layer;
class SxPopoverComboBox;

/** What the layers panel asks of its owner, the main component. */
class LayerControllerDelegate
{
public:
    virtual ~LayerControllerDelegate() = default;

    /** A new layer cloned from the prototype, ready for the stack; none by default. */
    virtual std::unique_ptr<Layer> createLayerFromPrototype (Layer* /*prototype*/);

    /** Shows the layer's controls; null when not exactly one layer is selected. */
    virtual void layerSelected (Layer* layer) = 0;

    /** One item per effect style, in the order addLayerFromMenu counts them. */
    virtual void fillAddLayerMenu (SxPopoverComboBox& box) = 0;

    /** Creates the layer for that item and adds it through the panel. */
    virtual void addLayerFromMenu (SxPopoverComboBox& box, int index) = 0;

    /** Asks for a name and saves the selected layers as a layer preset. */
    virtual void showSaveLayerPresetDialog() = 0;
};

/** Told when a row was added or selected (its layer) or removed (null). */
class LayerControllerListener
{
public:
    virtual ~LayerControllerListener() = default;
    virtual void layersChanged (Layer* layer) = 0;
};
