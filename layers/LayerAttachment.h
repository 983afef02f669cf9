#pragma once

#include "layers/LayerStateOptions.h"
#include "layers/RenderParameters.h"

namespace juce { class Component; }
class SxImageRgbaBytes;
class SxPropertySet;

/** An add-on a layer owns that extends its controls, state and render; the layer calls each of
    its attachments, in order, at the matching points of its own operations.
*/
class LayerAttachment
{
public:
    virtual ~LayerAttachment() = default;

    virtual void refreshControls() {}
    virtual void controlChanged (juce::Component* /*control*/) {}
    virtual void buildToolControls() {}
    virtual void loadState (const SxPropertySet& /*set*/, const LayerStateOptions& /*options*/) {}
    virtual void saveState (SxPropertySet& /*set*/, const LayerStateOptions& /*options*/) {}
    virtual void imageChanged (SxImageRgbaBytes* /*image*/, bool /*flag*/) {}
    virtual void closeControls() {}
    virtual void willRenderAtSize (SxImageRgbaBytes* /*current*/, SxImageRgbaBytes* /*target*/) {}
    virtual void didRenderAtSize (SxImageRgbaBytes* /*current*/, SxImageRgbaBytes* /*rendered*/) {}
    virtual void render (RenderParameters& /*parameters*/) {}
};
