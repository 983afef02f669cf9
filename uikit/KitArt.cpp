#include "uikit/KitArt.h"

namespace kitart
{
juce::Image load (const unsigned char* bytes, int size)
{
    return juce::ImageCache::getFromMemory (bytes, size);
}
} // namespace kitart
