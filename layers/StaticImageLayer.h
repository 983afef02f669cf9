#pragma once

#include "layers/Layer.h"

/** The base of every stack: hands the photo it points to, unchanged and uncopied, to the
    layers above. The photo belongs to whoever set it; the layer never frees it.
*/
class StaticImageLayer : public Layer
{
public:
    StaticImageLayer() = default;

    std::unique_ptr<Layer> createInstance() const override;

    /** Clips the block's region to the source in place and answers the source itself. */
    SxImageRgbaBytes* getOutput (RenderParameters& parameters) override;

    void setSourceImage (SxImageRgbaBytes* image) noexcept { sourceImage = image; }
    SxImageRgbaBytes* getSourceImage() const noexcept { return sourceImage; }

private:
    SxImageRgbaBytes* sourceImage = nullptr;
};
