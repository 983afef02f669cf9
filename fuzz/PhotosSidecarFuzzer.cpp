// ".photosData" files handed over by the photo library: read, loaded into each of the three
// styles, written back and read again to the same pairs.

#include "files/PhotosSidecar.h"
#include "fuzz/FuzzSupport.h"
#include "layers/EffectStackRenderer.h"
#include "tools/ToolSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static SxImageRgbaBytes photo (8, 6);

    juce::MemoryInputStream stream (data, size, false);
    SxPropertySet settings;
    if (! photosSidecar::read (stream, settings))
        return 0;

    for (const auto& name : toolsupport::styleNames())
    {
        auto effect = toolsupport::createStyle (name);
        EffectStackRenderer renderer (photo, *effect);
        effect->loadState (settings, {});
    }

    const auto file = fuzzsupport::processFolder().getChildFile ("fuzz.photosData");
    if (photosSidecar::write (file, settings).failed())
        __builtin_trap();
    SxPropertySet again;
    if (! photosSidecar::read (file, again) || ! (again.getAllProperties() == settings.getAllProperties()))
        __builtin_trap();
    return 0;
}
