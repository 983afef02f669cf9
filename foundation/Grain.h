#pragma once

#include "foundation/PixelRegion.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

/** Lays film grain over a picture: red, green and blue move by (grain - 127) x strength,
    clamped to 0 ... 255; alpha is untouched.

    The grain is read at the picture's coordinates. Without a grain, a procedural one of the
    picture's size is made from seed, grain size and grain scale. Only pixels inside the
    region (nullptr: the whole picture), clipped to the picture, and inside the overlap of
    picture and grain change (see PreparedOperation.h).
*/
void applyGrain (SxImageRgbaBytes& picture, const SxImageAlphaByte* grain, int seed, const PixelRegion* region,
                 float grainSize, float grainScale, float strength);

/** Fills the whole image with value noise, its rows split over the shared worker threads;
    the bytes are the same as one fillValueNoise with offset 0.
*/
void generateGrainNoise (SxImageAlphaByte& image, int seed, float grainSize, float grainScale);

/** Fills the image with value noise, row r taking the noise of row r + verticalOffset. The
    noise cell shrinks with grainSize / 15 x grainScale; a size or scale that is not positive
    leaves the image as it is.
*/
void fillValueNoise (SxImageAlphaByte& image, int seed, float verticalOffset, float grainSize, float grainScale);

/** The centred part of a textureWidth x textureHeight grain texture that has the aspect ratio
    of a width x height picture, as copyAlphaRegion's source region (left, top, and the far
    edges one past the last pixel). Resampling only that part to the picture scales both axes
    alike, so a round grain stays round on any picture. Sizes that are not positive give an
    empty region.
*/
PixelRegion centredGrainRegion (int textureWidth, int textureHeight, int width, int height) noexcept;

/** Fills the whole destination with the texture's centred part of the destination's aspect
    ratio, resampled with copyAlphaRegion's mode (1 for full-size renders, 3 for previews).
*/
void fitGrainTexture (SxImageAlphaByte& destination, const SxImageAlphaByte& texture, int mode);
