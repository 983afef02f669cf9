/*
 * Gets embedded picture bytes as an image through the shared ImageCache.
 */
#include "uikit/KitArt.h"

#include "foundation/ImageCache.h"

namespace kitart
{
juce::Image load (const unsigned char* bytes, int size)
{
    return ImageCache::getFromMemory (bytes, size);
}
} // namespace kitart
