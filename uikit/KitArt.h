#pragma once

#include <juce_graphics/juce_graphics.h>

/** The kit's embedded pictures (PNG bytes drawn at build time by tools/KitArtGenerator.cpp). */
namespace kitart
{
extern const unsigned char sliderThumb[];
extern const int sliderThumbSize;

/** Every kit picture is loaded through here, from the shared image cache (decoded once). */
juce::Image load (const unsigned char* bytes, int size);
} // namespace kitart
