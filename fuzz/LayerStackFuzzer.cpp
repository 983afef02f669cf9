// Stored layer stacks (the XML property set an undo step or a project keeps), loaded into a
// stack over a small photo with the three styles registered.

#include "platform/OutsideXml.h"
#include "layers/LayerManager.h"
#include "layers/LayerManagerCallback.h"
#include "layers/LayerRegistry.h"
#include "layers/StaticImageLayer.h"
#include "tools/ToolSupport.h"

namespace
{
struct QuietCallback : LayerManagerCallback
{
    void layersNeedRender (bool, const PixelRegion*) override {}
    float getRenderScale() override { return 1.0f; }
    void selectionChanged() override {}
};

struct Prototypes
{
    Prototypes()
    {
        for (const auto& name : toolsupport::styleNames())
        {
            styles.push_back (toolsupport::createStyle (name));
            registerLayerPrototype (styles.back().get());
        }
    }
    std::vector<std::unique_ptr<BlackWhite>> styles;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static Prototypes prototypes;
    static SxImageRgbaBytes photo (8, 6);

    const auto xml = outsideXml::parse (data, size);
    if (xml == nullptr)
        return 0;
    SxPropertySet set;
    set.restoreFromXml (*xml);

    QuietCallback callback;
    LayerManager stack;
    stack.setCallback (&callback);
    auto base = std::make_unique<StaticImageLayer>();
    base->setSourceImage (&photo);
    stack.appendLayer (std::move (base));
    stack.loadLayers (set, nullptr, {}, false);
    return 0;
}
