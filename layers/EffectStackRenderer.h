#pragma once

#include "layers/LayerManager.h"
#include "layers/LayerManagerCallback.h"
#include "layers/StaticImageLayer.h"

/** A stack of its own for one effect over one photo, rendered at the scale of the photo's
    longer side / 1024: for the command-line tools, the benchmarks and the tests. The photo and
    the effect stay with the caller; the effect belongs to this stack while the renderer lives.
*/
class EffectStackRenderer : private LayerManagerCallback
{
public:
    EffectStackRenderer (SxImageRgbaBytes& photo, Layer& effect);
    ~EffectStackRenderer() override;

    EffectStackRenderer (const EffectStackRenderer&) = delete;
    EffectStackRenderer& operator= (const EffectStackRenderer&) = delete;

    /** Renders the stack again and hands the picture over; none when the effect gave none. */
    OwnedImage render (bool finalRender);

    LayerManager& getStack() noexcept { return stack; }

    /** The longer side / 1024, as every render of the stack uses it. */
    static float renderScaleFor (const SxImageRgbaBytes& photo) noexcept;

private:
    float getRenderScale() override { return renderScaleFor (photo); }

    SxImageRgbaBytes& photo;
    Layer& effect;
    StaticImageLayer base;
    LayerManager stack;
};
