/*
 * Saves layer stacks to property sets and loads them back, checking which layer objects survive,
 * which are rebuilt and how often a render is requested. The fixture places a base image at index
 * 0, so effect layers start at index 1 and the stored count leaves the base out. Loading either
 * refreshes the active layer in place, when an undo snapshot matches the selection, or replaces
 * the effect layers through the registry or a layer source. Later tests feed damaged or oversized
 * input, which must leave the stack within its limits.
 */
#include "layers/EffectLayerPool.h"
#include "layers/LayerHost.h"
#include "layers/LayerManager.h"
#include "layers/PropertySetText.h"
#include "layers/StaticImageLayer.h"
#include "layers/StackTestLayers.h"

#include <gtest/gtest.h>

using namespace stacktest;

namespace
{
// Appending and selecting layers raises no render request, so the counts the tests read from the
// callback come from loading.
struct PersistedStack
{
    PersistedStack()
    {
        stack.setCallback (&callback);
        appendNew<StaticImageLayer> (stack)->setSourceImage (photo.get());
    }

    AddRedLayer* add (std::unique_ptr<AddRedLayer> layer)
    {
        // The plain pointer is taken before the move, because the stack owns the layer afterwards.
        // It stays usable until a load replaces that layer.
        auto* added = layer.get();
        stack.appendLayer (std::move (layer));
        return added;
    }

    // Members are destroyed in reverse order, so the stack goes first, while the callback, the
    // prototypes and the photo it was given still exist. Moving the stack up would break that.
    OwnedImage photo { makePhoto() };
    RegisteredPrototypes prototypes;
    RecordingCallback callback;
    LayerManager stack;
};

SxPropertySet setWith (std::initializer_list<std::pair<const char*, juce::String>> pairs)
{
    SxPropertySet set;
    for (const auto& [key, value] : pairs)
        set.setStringValue (key, value);
    return set;
}

// Builds the same XML text that a saved stack keeps under an effect dictionary key, so tests can
// write stored layers by hand.
juce::String effectText (int amount)
{
    SxPropertySet state;
    state.setIntValue ("amount", amount);
    return xmlTextOf (state);
}
} // namespace

TEST (StackPersistence, SavesTheStackKeys)
{
    PersistedStack s;
    auto* effect = s.add (std::make_unique<AddRedLayer> (5));
    s.stack.setSelected (effect, true);

    SxPropertySet set;
    s.stack.saveLayers (set, {});
    // The base image is not counted, and the effect layer's keys carry its stack index, 1.
    EXPECT_EQ (set.getValue ("LayerCount"), "1");
    EXPECT_EQ (set.getValue ("SelectedLayer"), "1");
    EXPECT_EQ (set.getValue ("ClassName1"), "AddRedLayer");
    EXPECT_EQ (set.getValue ("SubLayerCount1"), "0");
    EXPECT_TRUE (set.getValue ("EffectDictionary1").startsWith ("<?xml"));

    SxPropertySet nested;
    // With the first option on, the layer's state is stored as a child set instead of XML text
    // under the same key.
    s.stack.saveLayers (nested, { true, false, false });
    EXPECT_EQ (nested.getChildSet ("EffectDictionary1").getValue ("amount"), "5");
}

TEST (StackPersistence, SlowPathRebuildsTheStack)
{
    PersistedStack source;
    source.add (std::make_unique<AddRedLayer> (3));
    auto* top = source.add (std::make_unique<OtherLayer>());
    top->amount = 4;
    source.stack.setSelected (source.stack.getLayer (1), true);
    SxPropertySet set;
    source.stack.saveLayers (set, {});

    PersistedStack target;
    // A layer that must vanish: if loading added to the stack instead of replacing its effects,
    // the count below would be 4 and not 3.
    target.add (std::make_unique<AddRedLayer> (9));
    target.stack.loadLayers (set, nullptr, {}, true);
    ASSERT_EQ (target.stack.getNumLayers(), 3);
    EXPECT_EQ (target.stack.getLayer (1)->getClassName(), "AddRedLayer");
    // OtherLayer derives from AddRedLayer, so the cast below would succeed for both classes. The
    // class name is what proves that the right one was created.
    EXPECT_EQ (target.stack.getLayer (2)->getClassName(), "OtherLayer");
    EXPECT_EQ (dynamic_cast<AddRedLayer*> (target.stack.getLayer (2))->amount, 4);
    EXPECT_EQ (target.stack.getSelectedIndex(), 1);
    EXPECT_EQ (target.stack.getLayer (1)->getOwner(), &target.stack);
    EXPECT_EQ (target.callback.renderRequests, 1);
    EXPECT_NE (target.stack.getLayer (1), &target.prototypes.addRed);
}

TEST (StackPersistence, UnknownClassesAreSkipped)
{
    PersistedStack s;
    s.stack.loadLayers (setWith ({ { "LayerCount", "1" }, { "ClassName1", "Nobody" } }), nullptr, {}, true);
    // The base image stays, nothing is selected, and a render is still requested because the
    // visible stack may have changed.
    EXPECT_EQ (s.stack.getNumLayers(), 1);
    EXPECT_EQ (s.stack.getSelectedLayer(), nullptr);
    EXPECT_EQ (s.callback.renderRequests, 1);
}

TEST (StackPersistence, UndoFastPathReloadsOnlyTheActiveLayer)
{
    PersistedStack s;
    auto* lower = s.add (std::make_unique<AddRedLayer> (1));
    auto* upper = s.add (std::make_unique<AddRedLayer> (2));
    s.stack.setSelected (upper, true);

    SxPropertySet snapshot;
    s.stack.saveLayers (snapshot, { true, false, false });
    // The snapshot names layer 2 as the one being undone. It matches the current selection, which
    // is the condition for reloading in place.
    snapshot.setIntValue ("ActiveUndoLayer", 2);
    upper->amount = 50;
    lower->amount = 60;
    // Rendering first gives the lower layer an output buffer. The check after the load then shows
    // that this cached result was kept, so work below the active layer need not be repeated.
    s.stack.renderStack (nullptr, false);
    const int lowerLoads = lower->loads;

    s.stack.loadLayers (snapshot, nullptr, { true, false, false }, false);
    EXPECT_EQ (s.stack.getLayer (1), lower);
    EXPECT_EQ (s.stack.getLayer (2), upper);
    EXPECT_EQ (upper->amount, 2);
    // The edit made after the snapshot survives, which together with the unchanged load count
    // shows that the lower layer was not touched.
    EXPECT_EQ (lower->amount, 60);
    EXPECT_EQ (lower->loads, lowerLoads);
    EXPECT_NE (lower->getOutputBuffer(), nullptr);
    EXPECT_EQ (s.callback.renderRequests, 1);
    EXPECT_TRUE (s.callback.lastShowActivity);

    // Another selection takes the slow path: new objects, which have not rendered yet.
    s.stack.setSelected (lower, true);
    // The snapshot still says 2 while layer 1 is selected, so the stack is rebuilt. The earlier
    // layer pointers are not used from here on; the new layer is fetched by index.
    s.stack.loadLayers (snapshot, nullptr, { true, false, false }, false);
    auto* reloaded = dynamic_cast<AddRedLayer*> (s.stack.getLayer (2));
    ASSERT_NE (reloaded, nullptr);
    EXPECT_EQ (reloaded->renders, 0);
    EXPECT_EQ (reloaded->amount, 2);
}

TEST (StackPersistence, ALayerSourceSuppliesTheLayersAndTakesBackTheReplacedOnes)
{
    PersistedStack s;
    EffectLayerPool pool;
    pool.addPrototype (s.prototypes.addRed);
    pool.addPrototype (s.prototypes.other);
    auto* addRedWorking = pool.getLayerFor (s.prototypes.addRed);
    auto* otherWorking = pool.getLayerFor (s.prototypes.other);
    s.stack.setLayerSource (&pool);
    // Taking the layer moves it out of the pool and into the stack, which leaves the AddRedLayer
    // as the one still parked.
    s.stack.appendLayer (pool.take (s.prototypes.other));

    // The shown layer goes back to the pool; the stored class's parked layer is loaded.
    s.stack.loadLayers (setWith ({ { "LayerCount", "1" }, { "ClassName1", "AddRedLayer" },
                                   { "EffectDictionary1", effectText (8) } }),
                        nullptr, {}, false);
    ASSERT_EQ (s.stack.getNumLayers(), 2);
    EXPECT_EQ (s.stack.getLayer (1), addRedWorking);
    EXPECT_EQ (addRedWorking->getOwner(), &s.stack);
    EXPECT_EQ (static_cast<AddRedLayer*> (addRedWorking)->amount, 8);
    // The taken layer is held by a temporary and is gone at the end of this statement, so the
    // pointer must not be used after it.
    EXPECT_EQ (pool.take (s.prototypes.other).get(), otherWorking) << "parked again";
    EXPECT_EQ (s.prototypes.addRed.amount, 1) << "the prototype is never loaded into";

    // Two layers of one class: the second is a fresh one, as the pool has only one.
    s.stack.loadLayers (setWith ({ { "LayerCount", "2" }, { "ClassName1", "AddRedLayer" },
                                   { "EffectDictionary1", effectText (3) }, { "ClassName2", "AddRedLayer" },
                                   { "EffectDictionary2", effectText (4) } }),
                        nullptr, {}, false);
    ASSERT_EQ (s.stack.getNumLayers(), 3);
    // The shown layer has to return to the pool before the stored ones are taken. In the opposite
    // order the pool would be empty and layer 1 would be a new object.
    EXPECT_EQ (s.stack.getLayer (1), addRedWorking);
    EXPECT_NE (s.stack.getLayer (2), addRedWorking);
    EXPECT_EQ (static_cast<AddRedLayer*> (s.stack.getLayer (2))->amount, 4);
}

TEST (StackPersistence, HostileStoredSetsStayWithinBounds)
{
    // Expected counts include the base image, so 1 means that no effect was loaded and 3 means
    // both were. Selections out of range at either end, 99 and -3, land on the top layer, index 2.
    const struct
    {
        const char* layerCount;
        const char* selected;
        int expectedLayers;
        int expectedSelected;
    } cases[] = {
        { "-5", "1", 1, 0 },
        { "2147483647", "1", 3, 1 },   // only the layers the keys name
        { "2", "99", 3, 2 },           // beyond the top selects the top
        { "2", "-3", 3, 2 },
    };

    for (const auto& c : cases)
    {
        PersistedStack s;
        // Layer 1 has a dictionary that cannot be parsed, and layer 2 claims 2147483647 sub-layers
        // but names one. Sub-layer keys count from 0, unlike the layer keys, which count from 1.
        auto set = setWith ({ { "LayerCount", c.layerCount }, { "SelectedLayer", c.selected },
                              { "ClassName1", "AddRedLayer" }, { "EffectDictionary1", "<plist" },
                              { "ClassName2", "OtherLayer" }, { "SubLayerCount2", "2147483647" },
                              { "SubLayerClassName2Sub0", "AddRedLayer" },
                              { "SubLayerEffectDictionary2Sub0", effectText (3) } });
        s.stack.loadLayers (set, nullptr, {}, false);
        EXPECT_EQ (s.stack.getNumLayers(), c.expectedLayers) << c.layerCount;
        EXPECT_EQ (s.stack.getSelectedIndex(), c.expectedSelected) << c.layerCount << " " << c.selected;
        if (s.stack.getNumLayers() == 3)
        {
            EXPECT_EQ (s.stack.getLayer (2)->getSubLayers().size(), 1u);
            EXPECT_EQ (dynamic_cast<AddRedLayer*> (s.stack.getLayer (1))->amount, 1); // unparsable: defaults
        }
    }

    // Never more than the layer limit, whatever the keys.
    PersistedStack many;
    SxPropertySet set;
    // The 40 has to be above the host's limit, otherwise the loop would never reach it and the
    // expected count would not match.
    set.setIntValue ("LayerCount", 40);
    for (int i = 1; i <= 40; ++i)
        set.setStringValue ("ClassName" + juce::String (i), "AddRedLayer");
    many.stack.loadLayers (set, nullptr, {}, false);
    EXPECT_EQ (many.stack.getNumLayers(), 1 + LayerHost::get().getMaxLayers());
}

TEST (StackPersistence, StoredTextThatHungOrOverranTheParserIsRefused)
{
    // Nesting this deep would exhaust the call stack of a parser that recurses once per element,
    // so the text has to be refused before that point.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    // The refused texts are a UTF-8 lead byte with nothing after it, a character reference that
    // breaks off, the deep nesting, and an entity that points to an external file.
    const struct
    {
        std::string text;
        bool parses;
    } cases[] = {
        { "<plist><?x?>b</plist>", true }, // well-formed, and once an endless loop
        { "<plist>\xf4", false },
        { "<s>&#x", false },
        { deep, false },
        { "<!DOCTYPE p [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><plist><dict><key>k</key>"
          "<string>&e;</string></dict></plist>", false },
    };
    for (const auto& c : cases)
    {
        SxPropertySet set;
        set.setStringValue ("kept", "yes");
        EXPECT_EQ (restoreFromXmlText (set, juce::String::fromUTF8 (c.text.data(), (int) c.text.size())), c.parses)
            << c.text.substr (0, 30);
        // A refusal leaves the set as it was, so callers keep their earlier properties when stored
        // text turns out to be unreadable.
        if (! c.parses)
            EXPECT_EQ (set.getValue ("kept"), "yes");
    }
}

TEST (StackPersistence, LayerPresetsRoundTripAndRespectTheLimit)
{
    PersistedStack source;
    source.add (std::make_unique<AddRedLayer> (2));
    auto* chosen = source.add (std::make_unique<OtherLayer>());
    chosen->amount = 6;
    source.stack.setSelected (chosen, true);
    SxPropertySet preset;
    source.stack.saveSelectedLayers (preset);
    EXPECT_EQ (preset.getValue ("LayerCount"), "1");
    // Presets number their layers from 0, whereas a saved stack starts at 1. The two kinds of set
    // are therefore not interchangeable.
    EXPECT_EQ (preset.getValue ("ClassName0"), "OtherLayer");

    PersistedStack target;
    target.add (std::make_unique<AddRedLayer> (1));
    ASSERT_TRUE (target.stack.loadAdditionalLayers (preset, nullptr));
    // Preset layers are added on top of what is there: base, existing effect, then the loaded
    // layer, which arrives selected.
    ASSERT_EQ (target.stack.getNumLayers(), 3);
    EXPECT_EQ (dynamic_cast<AddRedLayer*> (target.stack.getLayer (2))->amount, 6);
    EXPECT_TRUE (target.stack.getLayer (2)->isSelected());
    EXPECT_EQ (target.callback.renderRequests, 1);

    PersistedStack full;
    for (int i = 0; i < LayerHost::get().getMaxLayers(); ++i)
        full.add (std::make_unique<AddRedLayer>());
    EXPECT_FALSE (full.stack.loadAdditionalLayers (preset, nullptr));
    // The huge count would wrap around if it were simply added to the current number of layers,
    // and could then appear to fit.
    EXPECT_FALSE (full.stack.loadAdditionalLayers (setWith ({ { "LayerCount", "2147483647" } }), nullptr));
    EXPECT_EQ (full.stack.getNumLayers(), 1 + LayerHost::get().getMaxLayers());
    // A refused preset changes nothing, so it must not trigger a render either.
    EXPECT_EQ (full.callback.renderRequests, 0);
}

TEST (LayerRegistry, CreatesFreshInstancesByExactClassName)
{
    RegisteredPrototypes prototypes;
    prototypes.addRed.amount = 42;
    auto created = createLayerFromClassName ("AddRedLayer");
    ASSERT_NE (created, nullptr);
    EXPECT_NE (created.get(), &prototypes.addRed);
    // The prototype's 42 is not carried over. The new layer comes from the default constructor,
    // whose amount is 1, so it starts with default settings.
    EXPECT_EQ (dynamic_cast<AddRedLayer*> (created.get())->amount, 1);
    EXPECT_EQ (createLayerFromClassName ("addredlayer"), nullptr);
    EXPECT_EQ (createLayerFromClassName (""), nullptr);
}
