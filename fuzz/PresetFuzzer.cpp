// Preset files, read as the renderer reads them and loaded into each of the three styles.

#include "fuzz/FuzzSupport.h"
#include "layers/EffectStackRenderer.h"
#include "tools/ToolSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static SxImageRgbaBytes photo (8, 6);

    const auto file = fuzzsupport::fileWith ("fuzz.pre", data, size);
    SxPropertySet preset;
    if (! toolsupport::readPresetFile (file, preset))
        return 0;

    LayerStateOptions options;
    options.privateSpotlights = true;
    for (const auto& name : toolsupport::styleNames())
    {
        auto effect = toolsupport::createStyle (name);
        EffectStackRenderer renderer (photo, *effect);
        effect->loadState (preset, options);
    }
    return 0;
}
