#pragma once

// The picture reference type lives with the image containers; layers and the application name
// it through this header.
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
