/*
 * Tests a single layer outside any stack: its saved state, its kept output, the tools, presets and
 * controls attached to it, and the class name it reports. Helpers for class names and property
 * text are checked alongside, as is the base layer that passes a photo on. Several tests depend on
 * lifetimes, so they watch components through pointers that turn null once the component is
 * deleted.
 */
#include "foundation/ClassName.h"
#include "foundation/ProductServices.h"
#include "layers/Layer.h"
#include "layers/PropertySetText.h"
#include "layers/StaticImageLayer.h"
#include "uikit/SxMainTabComponent.h"
#include "uikit/SxTool.h"
#include "layers/StackTestLayers.h"

#include <gtest/gtest.h>

using namespace stacktest;

namespace scoped
{
// Shares its short name with an effect class but sits in a namespace, to show that the reported
// class name drops the scope.
class BlackWhite : public Layer {};
} // namespace scoped

TEST (Layer, DisplayNameFallsBackToTypeNameAndStateKeysHaveDefaults)
{
    Layer layer;
    EXPECT_EQ (layer.getDisplayName(), "Layer");

    SxPropertySet set;
    set.setStringValue ("layerName", "X");
    set.setStringValue ("visible", "0");
    RenderParameters p;
    layer.getOutput (p); // clears the dirty flag
    layer.loadState (set, {});
    EXPECT_EQ (layer.getDisplayName(), "X");
    EXPECT_FALSE (layer.isVisible());
    // The set holds no opacity, so the default of 1 is used.
    EXPECT_FLOAT_EQ (layer.getOpacity(), 1.0f);
    EXPECT_TRUE (layer.isDirty());

    // Loading an empty set goes back to the defaults and does not keep what the earlier load set.
    layer.loadState (SxPropertySet(), {});
    EXPECT_TRUE (layer.isVisible());
    EXPECT_EQ (layer.getDisplayName(), "Layer");
}

TEST (Layer, SavedStateReadsBack)
{
    Layer layer;
    layer.setName ("Mine");
    layer.setOpacity (0.25f);
    layer.setVisible (false);
    SxPropertySet set;
    layer.saveState (set, {});
    EXPECT_EQ (set.getValue ("visible"), "0");

    Layer copy;
    copy.loadState (set, {});
    EXPECT_EQ (copy.getName(), "Mine");
    EXPECT_FLOAT_EQ (copy.getOpacity(), 0.25f);
    EXPECT_FALSE (copy.isVisible());
}

TEST (Layer, OutputIsCachedUntilDirtyOrInputSizeChanges)
{
    OwnedImage small (makePhoto (4, 3)), large (makePhoto (5, 3));
    AddRedLayer layer;
    RenderParameters p;
    p.inputImage = small.get();

    auto* first = layer.getOutput (p);
    // The same pointer and an unchanged render count show that the kept output was handed out.
    EXPECT_EQ (layer.getOutput (p), first);
    EXPECT_EQ (layer.renders, 1);
    EXPECT_FALSE (layer.isDirty());

    layer.setDirty (true);
    layer.getOutput (p);
    EXPECT_EQ (layer.renders, 2);

    // The layer is clean at this point, so the change in width from 4 to 5 alone must trigger the
    // third render.
    p.inputImage = large.get();
    ASSERT_NE (layer.getOutput (p), nullptr);
    EXPECT_EQ (layer.renders, 3);
    EXPECT_EQ (layer.getOutputBuffer()->getWidth(), 5);
}

TEST (Layer, RemovingTheOnlyToolLeavesNoneAndTheFirstToolStaysCurrent)
{
    // These tools live on the stack, while a layer deletes the tools still registered with it.
    // Both must therefore be removed before the layer goes.
    SxTool first ("first"), second ("second");
    Layer layer;
    layer.addTool (&first);
    layer.addTool (&second);
    EXPECT_EQ (layer.getCurrentTool(), &first);
    layer.removeTool (&first);
    EXPECT_EQ (layer.getCurrentTool(), &second);
    layer.removeTool (&second);
    EXPECT_EQ (layer.getCurrentTool(), nullptr);
    EXPECT_FALSE (layer.hasTools());
}

TEST (Layer, GoingDeletesEachRegisteredToolOnceAndSkipsToolsDeletedBefore)
{
    auto layer = std::make_unique<Layer>();
    juce::Component row;
    auto* kept = new SxTool ("kept");
    auto* twice = new SxTool ("twice");
    auto* inRow = new SxTool ("inRow");
    row.addAndMakeVisible (inRow);
    // These turn null when a tool is deleted, so they can be checked after the layer is gone
    // without touching freed memory.
    const juce::Component::SafePointer<SxTool> watched[] = { kept, twice, inRow };

    layer->addTool (kept);
    layer->addTool (twice);
    // Registering a tool twice lists it twice, so the layer must take care to delete it only once.
    layer->addTool (twice);
    layer->addTool (inRow);

    // The row holding a tool may go first: the layer then no longer lists it.
    row.deleteAllChildren();
    EXPECT_EQ (layer->getToolList(), (std::vector<SxTool*> { kept, twice, twice }));

    layer.reset();
    for (const auto& tool : watched)
        EXPECT_EQ (tool.getComponent(), nullptr);
}

TEST (Layer, HasEffectPresetsNeedsTwoFiles)
{
    Layer layer;
    const auto folder = layer.getEffectPresetFolder();
    // Files left by an earlier run would count as presets, so the folder is emptied first.
    folder.deleteRecursively();
    EXPECT_FALSE (layer.hasEffectPresets());

    const char bytes[] = "preset";
    layer.installEmbeddedPreset ("a.pre", bytes, sizeof (bytes), {});
    EXPECT_FALSE (layer.hasEffectPresets());
    layer.installEmbeddedPreset ("b.pre", bytes, sizeof (bytes), {});
    EXPECT_TRUE (layer.hasEffectPresets());

    // Installing again replaces the file instead of appending to it.
    layer.installEmbeddedPreset ("a.pre", bytes, sizeof (bytes), {});
    // The array includes its closing zero, so the size is 7 bytes; appending would have given 14.
    EXPECT_EQ (folder.getChildFile ("a.pre").getSize(), (juce::int64) sizeof (bytes));
    folder.deleteRecursively();
}

TEST (Layer, DeletingALayerClosesItsControlsFirst)
{
    struct ClosingAttachment : LayerAttachment
    {
        explicit ClosingAttachment (bool& flag) : closed (flag) {}
        void closeControls() override { closed = true; }
        // A reference to the test's own flag, because the attachment is already destroyed when the
        // flag is read.
        bool& closed;
    };

    bool closed = false;
    juce::Component::SafePointer<juce::Component> watchedPage;
    {
        Layer layer;
        layer.addControl (std::make_unique<ClosingAttachment> (closed));
        layer.buildControls();
        // Watched while the layer still exists, so that its deletion together with the layer can
        // be seen afterwards.
        watchedPage = layer.getControlPages().front();
    }
    EXPECT_TRUE (closed);
    EXPECT_EQ (watchedPage.getComponent(), nullptr);
}

TEST (Layer, CopyFromTakesStateButNotSelection)
{
    AddRedLayer source (7);
    source.setName ("Source");
    source.setSelected (true);
    AddRedLayer copy;
    copy.copyFrom (source);
    EXPECT_EQ (copy.amount, 7);
    // The copy takes over the name and the amount, but its selection stays its own, and it is
    // marked dirty so that it renders with the new state.
    EXPECT_EQ (copy.getName(), "Source");
    EXPECT_FALSE (copy.isSelected());
    EXPECT_TRUE (copy.isDirty());
}

TEST (ClassName, ComesFromTheDemangledTypeWithoutScope)
{
    // In these encoded names a number gives the length of the identifier after it, so 10 covers
    // BlackWhite. The N and E enclose a scoped name, of which only the last part is kept. Text
    // that cannot be decoded comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        { "10BlackWhite", "BlackWhite" },
        { "17MurovelBlackWhite", "MurovelBlackWhite" },
        { "15MurovelInfrared", "MurovelInfrared" },
        { "16StaticImageLayer", "StaticImageLayer" },
        { "N6scoped10BlackWhiteE", "BlackWhite" },
        { "not a type", "not a type" },
    };
    for (const auto& [typeName, expected] : cases)
        EXPECT_EQ (classNameFromTypeName (typeName), expected) << typeName;

    scoped::BlackWhite layer;
    EXPECT_EQ (layer.getClassName(), "BlackWhite");
    EXPECT_EQ (StaticImageLayer().getClassName(), "StaticImageLayer");
    EXPECT_EQ (AddRedLayer().getClassName(), "AddRedLayer");
}

TEST (PropertySetText, IsOneLineWithDeclarationAndReadsBack)
{
    SxPropertySet set;
    set.setStringValue ("a", "1 < 2");
    const auto text = xmlTextOf (set);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE (text.containsChar ('\n'));

    SxPropertySet back;
    ASSERT_TRUE (restoreFromXmlText (back, text));
    // The less-than sign has a meaning of its own in XML, so this value only survives if it is
    // escaped on writing and restored on reading.
    EXPECT_EQ (back.getValue ("a"), "1 < 2");

    SxPropertySet untouched;
    // Text cut off in the middle and empty text are both reported as failures.
    EXPECT_FALSE (restoreFromXmlText (untouched, "<plist><dict"));
    EXPECT_FALSE (restoreFromXmlText (untouched, ""));
}

TEST (StaticImageLayer, HandsOverTheSourceAndClipsTheRegion)
{
    OwnedImage photo (makePhoto (1301, 867));
    StaticImageLayer base;
    base.setSourceImage (photo.get());
    RenderParameters p;
    p.region = { -10.0f, -10.0f, 5000.0f, 5000.0f };
    // The layer returns the very photo it was given, and it clips the region in the caller's
    // parameters in place.
    EXPECT_EQ (base.getOutput (p), photo.get());
    // The far edges end one below the photo's size: 1301 x 867 gives 1300 and 866.
    EXPECT_EQ (p.region, (PixelRegion { 0.0f, 0.0f, 1300.0f, 866.0f }));
    EXPECT_FALSE (base.isDirty());
}
