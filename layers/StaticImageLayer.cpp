/*
 * Passes its source photo on as its output without rendering. The region is clipped through the
 * reference, so the caller sees the change; without a photo it stays as it was.
 */
#include "layers/StaticImageLayer.h"

std::unique_ptr<Layer> StaticImageLayer::createInstance() const
{
    return std::make_unique<StaticImageLayer>();
}

SxImageRgbaBytes* StaticImageLayer::getOutput (RenderParameters& parameters)
{
    setDirty (false);
    if (sourceImage != nullptr)
        clipRectangle (parameters.region, PixelRegion::ofImage (sourceImage->getWidth(), sourceImage->getHeight()));
    return sourceImage;
}
