// A preset folder as the preset strip reads it: the pictures beside the presets listed and
// sorted, the one named as the preset decoded, else the preset's own embedded thumbnail; the
// result drawn at the strip's size.
//
// Input: a 4-byte little-endian length, that many bytes of picture file, the rest the preset.

#include "files/PresetContainer.h"
#include "files/PresetFileOrder.h"
#include "fuzz/FuzzSupport.h"

#include <juce_graphics/juce_graphics.h>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const size_t pictureSize = std::min<size_t> (size - 4, (size_t) (data[0] | data[1] << 8 | data[2] << 16) | ((size_t) data[3] << 24));
    const auto folder = fuzzsupport::processFolder().getChildFile ("presets");
    folder.createDirectory();
    fuzzsupport::fileWith ("presets/A 01.jpg", data + 4, pictureSize);
    const auto preset = fuzzsupport::fileWith ("presets/A 01.pre", data + 4 + pictureSize, size - 4 - pictureSize);

    auto pictures = folder.findChildFiles (juce::File::findFiles, false, "*.jpg");
    presetFileOrder::sortFiles (pictures);
    const auto image = presetContainer::findThumbnail (preset, pictures);
    if (image.isValid())
    {
        juce::Image shown (juce::Image::ARGB, 76, 76, true);
        juce::Graphics g (shown);
        g.drawImageWithin (image, 0, 0, 76, 76, juce::RectanglePlacement::centred);
    }
    return 0;
}
