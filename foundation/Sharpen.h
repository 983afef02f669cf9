#pragma once

#include "foundation/SxImageRgbaBytes.h"

#include <cstdint>
#include <vector>

/** Unsharp masks on colour images: destination := source + amount x (source - blur of source),
    each of the four bytes (alpha included) on its own, clamped to 0 .. 255, over the overlap
    of destination and source (see PreparedOperation.h); they may be the same image.
*/

/** Subtracts a separable Gaussian blur: a sampled kernel below sigma 10, three box passes
    (the usual three-box approximation) from sigma 10 on.
*/
void applyGaussianSharpen (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double sigma, double amount);

/** Subtracts a box blur of half-width trunc(1.75 x radius + 0.5). */
void applyClarity (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius, double amount);

/** One box pass over a line of 4-byte pixels (input and output distinct): each output byte is
    the rounded average, (sum + e div 2) div e, of the e window positions inside the line. An
    odd box is centred; an even one reaches one further right with offset -1 (or 0) and one
    further left with offset +1. A box of 1 or less copies the line.
*/
void boxBlurLine (int boxSize, int offset, const uint8_t* input, uint8_t* output, int length);

/** One convolution pass over a line of 4-byte pixels (input and output distinct), double
    precision; where the kernel is cut by the line's ends the result is divided by the sum of
    the taps used.
*/
void convolveLine (const double* kernel, int kernelLength, const uint8_t* input, uint8_t* output, int length);

/** The normalised sampled kernel of the sharpen below sigma 10 (standard deviation |sigma| + 1). */
std::vector<double> sampledGaussianKernel (double sigma);

/** The box size of the three box passes that stand in for a Gaussian of this sigma. */
int gaussianBoxSize (double sigma);
