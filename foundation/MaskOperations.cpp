#include "foundation/MaskOperations.h"

#include "foundation/RegionPixels.h"

#include <algorithm>

void uniteMasks (SxImageAlphaByte& lit, const SxImageAlphaByte& other)
{
    const int width = std::min (lit.getWidth(), other.getWidth());
    const int height = std::min (lit.getHeight(), other.getHeight());
    if (lit.isEmpty() || other.isEmpty())
        return;

    forEachRowOf (PixelSpan { 0, 0, width, height },
                  [&] (int y) { maskRow::unite (lit.getRowPointer (y), other.getRowPointer (y), width); });
}

void invertMask (SxImageAlphaByte& mask)
{
    if (mask.isEmpty())
        return;

    const int width = mask.getWidth();
    forEachRowOf (PixelSpan { 0, 0, width, mask.getHeight() },
                  [&] (int y) { maskRow::invert (mask.getRowPointer (y), width); });
}
