/*
 * Checks undo at two levels: the SxUndo store alone, fed small numbered property sets, and the
 * whole component, where edits, undo and redo go through real renders. Loading a photo records the
 * first state, so index 0 is the loaded picture and an edit adds a state above it. Component tests
 * compare settings as text taken before and after the steps. Renders finish outside the call that
 * starts them, so a step must settle before its result is read.
 */
#include "AppTestSupport.h"

#include <gtest/gtest.h>

using namespace apptest;

namespace
{
// A state told apart by its one value, so a test can see which push a slot holds.
SxPropertySet numbered (int n)
{
    SxPropertySet set;
    set.setIntValue ("n", n);
    return set;
}

/** A main component with a photo whose renders are waited for after every step. */
struct UndoApp : TestApp
{
    UndoApp() { loadPhoto (900, 600); settle(); }

    // Both conditions must clear, the preview and the render; a timeout fails the test but does
    // not stop it.
    void settle() { EXPECT_TRUE (pumpUntil ([this] { return ! isPreviewRendering() && ! isRenderBusy(); })); }

    /** A slider change as the effect reports it: the stack renders, an undo step is recorded. */
    void edit()
    {
        effect()->randomize();
        getLayerManager().layerChanged (effect(), true);
        layerChanged();
        settle();
    }

    /** The effect's name and stored settings, one "key=value" line each. */
    juce::String state()
    {
        SxPropertySet set;
        effect()->saveState (set, {});
        // The type name is added so that two effects with equal settings still give different
        // text.
        set.setStringValue ("effect", effect()->getTypeName());
        const auto& all = set.getAllProperties();
        juce::StringArray lines;
        for (int i = 0; i < all.size(); ++i)
            lines.add (all.getAllKeys()[i] + "=" + all.getAllValues()[i]);
        // Sorted, so the order in which keys were stored cannot make equal states differ.
        lines.sort (false);
        return lines.joinIntoString ("\n");
    }

    void undoAndSettle() { undo(); settle(); }
    void redoAndSettle() { redo(); settle(); }
};
} // namespace

TEST (SxUndo, KeepsTheLastFiveAndCutsRedoOnANewState)
{
    SxUndo store;
    EXPECT_EQ (store.getIndex(), -1);

    // n pushes from empty: index and top, and the oldest state still kept.
    const struct { int pushes, index, oldest; } cases[] = { { 1, 0, 1 }, { 3, 2, 1 }, { 5, 4, 1 }, { 6, 4, 2 }, { 9, 4, 5 } };
    // With 9 pushes the five slots hold 5 to 9: index and top stay at 4 and slot 0 holds 5.
    for (const auto& t : cases)
    {
        SxUndo s;
        for (int i = 1; i <= t.pushes; ++i)
            s.push (numbered (i));
        EXPECT_EQ (s.getIndex(), t.index) << t.pushes;
        EXPECT_EQ (s.getTop(), t.index) << t.pushes;
        EXPECT_EQ (s.getSlot (0).getIntValue ("n"), t.oldest) << t.pushes;
        EXPECT_EQ (s.getSlot (t.index).getIntValue ("n"), t.pushes) << t.pushes;
    }

    // A push after going back discards what lay above.
    for (int i = 1; i <= 4; ++i)
        store.push (numbered (i));
    // Index 1 keeps states 1 and 2; the push lands in slot 2, replacing 3, and top falls from 3 to
    // 2, which cuts off 4.
    store.setIndex (1);
    store.push (numbered (9));
    EXPECT_EQ (store.getIndex(), 2);
    EXPECT_EQ (store.getTop(), 2);
    EXPECT_EQ (store.getSlot (2).getIntValue ("n"), 9);

    // A recorded state is a copy: changing the original later changes nothing.
    auto original = numbered (5);
    store.push (original);
    original.setIntValue ("n", 6);
    EXPECT_EQ (store.getSlot (3).getIntValue ("n"), 5);

    // Reset empties the slots and sets the index to -1 but leaves top at 3, so top alone does not
    // tell whether states exist.
    store.reset();
    EXPECT_EQ (store.getIndex(), -1);
    EXPECT_EQ (store.getTop(), 3) << "the next push sets top";
    EXPECT_EQ (store.getSlot (0).getAllProperties().size(), 0);
}

TEST (Undo, ThreeEditsUndoneRestoreTheLoadedSettings)
{
    UndoApp app;
    const auto loaded = app.state();
    for (int i = 0; i < 3; ++i)
        app.edit();
    // Without a real change, the comparison after the undos would pass for nothing.
    ASSERT_NE (app.state(), loaded);

    for (int i = 0; i < 3; ++i)
        app.undoAndSettle();
    EXPECT_EQ (app.state(), loaded);
    EXPECT_EQ (app.getUndo().getIndex(), 0);

    app.log.clear();
    app.undoAndSettle();
    EXPECT_EQ (app.state(), loaded);
    EXPECT_EQ (app.getUndo().getIndex(), 0);
    EXPECT_TRUE (app.log.isEmpty()) << "nothing to restore, nothing rendered";

    // The shown picture is the restored settings' picture.
    app.redoAndSettle();
    app.undoAndSettle();
    EXPECT_EQ (app.getRenderResult(), app.effect()->getOutputBuffer());
}

TEST (Undo, SixEditsKeepTheLastFiveStates)
{
    UndoApp app;
    std::vector<juce::String> states { app.state() };
    for (int i = 0; i < 6; ++i)
    {
        app.edit();
        states.push_back (app.state());
    }

    // Seven states were recorded and five kept, states[2] to states[6], so four undos go from
    // index 4 to 0 and a fifth changes nothing.
    for (int i = 0; i < 4; ++i)
        app.undoAndSettle();
    EXPECT_EQ (app.state(), states[2]);
    app.undoAndSettle();
    EXPECT_EQ (app.state(), states[2]);

    // Four redos reach the top; the two extra must do nothing.
    for (int i = 0; i < 6; ++i)
        app.redoAndSettle();
    EXPECT_EQ (app.state(), states[6]);
    EXPECT_EQ (app.getUndo().getIndex(), 4);
}

TEST (Undo, AnEditAfterUndoEndsRedo)
{
    UndoApp app;
    for (int i = 0; i < 3; ++i)
        app.edit();
    const auto third = app.state();
    app.undoAndSettle();
    app.redoAndSettle();
    EXPECT_EQ (app.state(), third);

    // Two undos go from index 3 to 1, so the edit becomes index 2 and the new top, leaving nothing
    // to redo.
    app.undoAndSettle();
    app.undoAndSettle();
    app.edit();
    const auto edited = app.state();
    app.redoAndSettle();
    EXPECT_EQ (app.state(), edited);
    EXPECT_EQ (app.getUndo().getIndex(), app.getUndo().getTop());
}

TEST (Undo, SwitchingTheEffectIsUndone)
{
    UndoApp app;
    auto* first = app.effect();
    ASSERT_EQ (first->getTypeName(), "Zezor & Vurud");
    const auto before = app.state();

    app.effectSelected (2);
    app.settle();
    ASSERT_EQ (app.effect()->getTypeName(), "Infrared");
    const auto infrared = app.state();

    app.undoAndSettle();
    // Compares pointers: undo brings back the same effect object, not merely one of its type.
    EXPECT_EQ (app.effect(), first);
    EXPECT_EQ (app.state(), before);
    app.redoAndSettle();
    EXPECT_EQ (app.state(), infrared);
}

TEST (Undo, CountersOfAFreshPhoto)
{
    UndoApp app;
    EXPECT_EQ (app.settings->getIntValue ("freshProjectUndoCount"), 1);
    // The default is the opposite of the expected value, so a missing key fails too.
    EXPECT_TRUE (app.settings->getBoolValue ("freshProject", false));
    app.edit();
    EXPECT_EQ (app.settings->getIntValue ("freshProjectUndoCount"), 2);
    EXPECT_FALSE (app.settings->getBoolValue ("freshProject", true));
}

TEST (Undo, NothingWithoutAPhoto)
{
    TestApp app;
    // A value that loading or one edit would not leave, so any write to the counter shows.
    app.settings->setValue ("freshProjectUndoCount", 7);
    app.pushUndoSnapshot();
    app.undo();
    app.redo();
    EXPECT_EQ (app.getUndo().getIndex(), -1);
    EXPECT_EQ (app.settings->getIntValue ("freshProjectUndoCount"), 7);
    EXPECT_FALSE (app.isRenderBusy());
}

TEST (Undo, SnapshotOfALargePhotoHoldsSettingsOnly)
{
    TestApp app;
    app.loadPhoto (6000, 4000);
    const auto& snapshot = app.getUndo().getSlot (0);
    EXPECT_GT (snapshot.getAllProperties().size(), 5);
    EXPECT_EQ (snapshot.getNumImages(), 0);
    EXPECT_EQ (snapshot.getNumAlphaImages(), 0);
    EXPECT_LT (snapshot.createXml()->toString().length(), 8000);
    // One reference means that the snapshot does not hold on to the source picture either.
    EXPECT_EQ (app.getSourceImage()->getReferenceCount(), 1);
}
