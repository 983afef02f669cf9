/*
 * Puts one effect above a photo layer in a stack of its own and renders the pair on request. The
 * stack borrows both layers and asks this object for the scale.
 */
#include "layers/EffectStackRenderer.h"

#include "foundation/SxImageRgbaBytes.h"

#include <algorithm>

EffectStackRenderer::EffectStackRenderer (SxImageRgbaBytes& photoToRender, Layer& effectToRender)
    : photo (photoToRender), effect (effectToRender)
{
    base.setSourceImage (&photo);
    stack.setCallback (this);
    stack.appendBorrowedLayer (base);
    stack.appendBorrowedLayer (effect);
}

EffectStackRenderer::~EffectStackRenderer()
{
    // Both layers are only lent to the stack: take them out before they go.
    stack.removeAllLayers (true, false);
    effect.setOwner (nullptr);
}

float EffectStackRenderer::renderScaleFor (const SxImageRgbaBytes& image) noexcept
{
    // A photo of 3000 x 2000 gives 3000 / 1024, about 2.93.
    return (float) std::max (image.getWidth(), image.getHeight()) / 1024.0f;
}

OwnedImage EffectStackRenderer::render (bool finalRender)
{
    stack.setFinalRender (finalRender);
    // Otherwise a clean layer could answer from its cached output.
    stack.markAllDirty();
    return stack.renderStackTakingResult (nullptr, false);
}
