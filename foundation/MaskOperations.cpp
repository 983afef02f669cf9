/*
 * Runs the maskRow steps over whole masks: a PreparedOperation supplies the rows and width, and
 * the first mask is changed in place.
 */
#include "foundation/MaskOperations.h"

#include "foundation/PreparedOperation.h"

void uniteMasks (SxImageAlphaByte& lit, const SxImageAlphaByte& other)
{
    const PreparedOperation<SxImageAlphaByte> prepared (lit, other, InPlace::direct);
    const int width = prepared.width();
    forEachRowOf (prepared.area(),
                  [&] (int y) { maskRow::unite (lit.getRowPointer (y), other.getRowPointer (y), width); });
}

void invertMask (SxImageAlphaByte& mask)
{
    // The mask is both destination and source, so the overlap is the mask itself.
    const PreparedOperation<SxImageAlphaByte> prepared (mask, mask, InPlace::direct);
    const int width = prepared.width();
    forEachRowOf (prepared.area(), [&] (int y) { maskRow::invert (mask.getRowPointer (y), width); });
}
