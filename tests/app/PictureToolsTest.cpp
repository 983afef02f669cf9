/*
 * Drives the picture tools with injected pointer, pinch and key events and checks what they leave
 * in the view, the spotlight list and the render log. The pan and spotlight tool tests put one
 * tool on a bare view through ToolWindow, whose events run from the window peer to the view and on
 * to the tool; EllipseToolFixture adds a callback that holds the list and counts change reports.
 * The last test repeats the spotlight drag in the full program window with real renders. Keyboard
 * modifiers, the global spotlight list and XDG_DATA_HOME are process-wide, so the code that
 * changes them sets them up itself.
 */
#include "AppTestSupport.h"

#include "app/GenericAppDocument.h"
#include "app/SxEllipseTool.h"
#include "app/SxPanTool.h"
#include "layers/SpotlightEditing.h"
#include "layers/SxEllipseToolCallback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace apptest;

namespace
{
/** A view with a 400 x 300 picture at scale 1, alone on the desktop, with real pointer events
    injected through its peer. */
struct ToolWindow
{
    // The view gets a raw pointer to this picture, so the picture is declared before the view and
    // outlives it on destruction.
    ToolWindow() : picture (makePhoto (400, 300))
    {
        view.setBounds (30, 30, 600, 450);
        view.addToDesktop (0);
        view.setVisible (true);
        // With scale 1 and both offsets 0, a picture pixel and a view pixel have the same
        // coordinates, so tests can use one set of numbers for presses and for spotlight centres.
        view.setSourceImage (picture.get());
        view.setScale (1.0f);
        view.setOffsetX (0.0f);
        view.setOffsetY (0.0f);
    }
    ~ToolWindow()
    {
        view.removeFromDesktop();
        // The modifiers belong to the process, so a Shift left over from the last event would
        // reach the next test.
        juce::ModifierKeys::currentModifiers = {};
    }

    // Links the two in both directions: the view sends its pointer events to the tool, and the
    // tool knows which view to act on. Selecting comes last, when both links are in place.
    void use (SxTool& tool)
    {
        view.setCurrentTool (&tool);
        tool.setDocument (&view);
        tool.setSelected (true);
    }

    // Injects one pointer state. The peer derives the kind of event from the change in button
    // state: up to down is a press, down again at another place is a drag, down to up is a
    // release.
    void event (juce::Point<int> where, bool down, bool shift = false)
    {
        // Mouse events take the keyboard's modifiers from the process-wide state.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (shift ? juce::ModifierKeys::shiftModifier : 0);
        const int mods = (down ? juce::ModifierKeys::leftButtonModifier : 0) | (shift ? juce::ModifierKeys::shiftModifier : 0);
        // The time advances by step before it is used, so no two events carry the same time.
        view.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where.toFloat(),
                                          juce::ModifierKeys (mods), juce::MouseInputSource::defaultPressure,
                                          juce::MouseInputSource::defaultOrientation, time += step, {}, 0);
    }

    /** Press at a, drag through the points, release at the last. */
    void drag (std::initializer_list<juce::Point<int>> points, bool shift = false)
    {
        // The list needs at least one point, because the first is read without a check. One point
        // gives a press and a release; { a, b } gives a press at a, a drag to b and a release at
        // b.
        auto it = points.begin();
        event (*it, true, shift);
        juce::Point<int> last = *it;
        for (++it; it != points.end(); ++it)
            event (last = *it, true, shift);
        // Releasing where the last drag ended adds no movement of its own.
        event (last, false, shift);
    }

    void click (juce::Point<int> where)
    {
        event (where, true);
        event (where, false);
    }

    OwnedImage picture;
    GenericAppDocument view;
    // The injected clock starts at the real time and then runs on its own, independent of how long
    // the test takes.
    juce::int64 time = juce::Time::currentTimeMillis();

    /** Milliseconds between injected events: apart enough that presses never pair up. */
    int step = 1000;
};

// Plays the part of the effect that owns the spotlights. The list is handed out by reference, so
// the tool edits it in place and a test can read or replace it between events; changes counts the
// reports that would lead to a render.
struct SpotlightEffect : SxEllipseToolCallback
{
    void ellipsesChanged() override { ++changes; }
    SpotlightList& getEllipses() override { return list; }

    SpotlightList list;
    int changes = 0;
};

// Builds a spotlight from centre and radii; the angle keeps its default, which the handle tests
// rely on as upright.
SpotlightEllipse spotlight (float cx, float cy, float rx, float ry, bool selected)
{
    SpotlightEllipse e;
    e.centre = DocumentPoint::of (cx, cy);
    e.radii = DocumentPoint::of (rx, ry);
    e.selected = selected;
    return e;
}

struct EllipseToolFixture : ::testing::Test
{
    EllipseToolFixture()
    {
        // The callback goes in before the tool is selected, so the tool has its list from the
        // first event on.
        tool.setCallback (&effect);
        w.use (tool);
    }

    // Members are destroyed in reverse order, so the tool goes first, while the view and the
    // effect it points to are still alive.
    ToolWindow w;
    SpotlightEffect effect;
    SxEllipseTool tool { "ellipseTool", {}, {}, {} };
};

// Keeps the reported values in order, so a test sees repeated reports as well as the last state.
struct CountingCallback : SxToolCallback
{
    void toolSelectionChanged (SxTool*, bool selected) override { reports.push_back (selected); }
    std::vector<bool> reports;
};

// Comparing two juce::Image objects asks whether they share the same pixel data, not whether the
// pixels match. Checks against these images therefore tell which of its images the tool handed
// out.
juce::Image plainImage (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    image.clear (image.getBounds(), colour);
    return image;
}
} // namespace

// Tool base --------------------------------------------------------------------------------

TEST (SxTool, SelectionTellsBothCallbacksSwapsImagesAndLeavesTheView)
{
    const auto normal = plainImage (juce::Colours::red), over = plainImage (juce::Colours::green),
               down = plainImage (juce::Colours::blue);
    SxTool tool ("someTool", normal, over, down);
    CountingCallback first, second;
    tool.setToolCallback (&first);
    tool.setSecondToolCallback (&second);
    EXPECT_EQ (tool.getName(), "someTool");
    EXPECT_EQ (tool.getNormalImage(), normal);

    tool.setSelected (true);
    // Selecting an already selected tool is not filtered out, so a callback has to cope with
    // hearing the same value twice.
    tool.setSelected (true);
    EXPECT_EQ (first.reports, (std::vector<bool> { true, true })) << "the same value is still told";
    EXPECT_EQ (second.reports, first.reports);
    // While selected, the tool shows its down image for both the normal and the over state, so
    // hovering does not change its look.
    EXPECT_EQ (tool.getNormalImage(), down);
    EXPECT_EQ (tool.getOverImage(), down);

    // Deselecting a tool that is not the view's current one keeps the view's tool, sets the arrow.
    GenericAppDocument view;
    SxTool other ("otherTool");
    view.setCurrentTool (&other);
    tool.setDocument (&view);
    // A cursor other than the arrow is set first, so the check below cannot pass on the default.
    view.setMouseCursor (juce::MouseCursor::CrosshairCursor);
    tool.setSelected (false);
    EXPECT_EQ (view.getToolViewCurrentTool(), &other);
    EXPECT_EQ (view.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    EXPECT_EQ (tool.getNormalImage(), normal);
    EXPECT_EQ (tool.getOverImage(), over);

    // Deselecting the view's current tool clears it.
    view.setCurrentTool (&tool);
    // Here the tool is also the view's current one, unlike above, and deselecting it has to empty
    // the view's pointer.
    tool.setSelected (true);
    tool.setSelected (false);
    EXPECT_EQ (view.getToolViewCurrentTool(), nullptr);

    // A tool that goes leaves no dangling current tool behind.
    auto gone = std::make_unique<SxTool> ("goneTool");
    // The tool is destroyed without being deselected first, so its destruction alone must clear
    // the view's raw pointer.
    gone->setDocument (&view);
    view.setCurrentTool (gone.get());
    gone.reset();
    EXPECT_EQ (view.getToolViewCurrentTool(), nullptr);
}

// The reverse of the case above: the view dies first, and the tool must drop its pointer so that
// later calls do not reach freed memory.
TEST (SxTool, AViewThatGoesIsForgottenByItsTools)
{
    SxTool tool ("someTool");
    auto view = std::make_unique<GenericAppDocument>();
    view->setCurrentTool (&tool);
    tool.setDocument (view.get());
    tool.setSelected (true);
    EXPECT_EQ (tool.getDocument(), view.get());

    view.reset();
    EXPECT_EQ (tool.getDocument(), nullptr);
    tool.setSelected (false); // reaches no view
    tool.repaintDocument();
    // The selected state still changes without a view; losing the view does not freeze the tool.
    EXPECT_FALSE (tool.isSelected());
}

TEST (SxTool, ClickingSelectsThroughTheMainComponentAndClickingAgainSelectsNone)
{
    // The tool is given neither a view nor a pointer to the app, yet its click must reach the
    // app's current tool.
    TestApp app;
    SxTool tool ("someTool");
    tool.toolClicked();
    EXPECT_EQ (app.getCurrentTool(), &tool);
    EXPECT_TRUE (tool.isSelected());
    // The direct call above takes effect at once, whereas triggerClick posts a message, so the
    // message loop has to run before the result can be seen.
    tool.triggerClick(); // delivered as a message
    EXPECT_TRUE (apptest::pumpUntil ([&app] { return app.getCurrentTool() == nullptr; }));
    EXPECT_FALSE (tool.isSelected());
}

TEST (SxTool, ALayerDeletingItsToolsClearsTheCurrentToolOnlyWhenItWasOne)
{
    TestApp app;
    app.createDocumentView();
    auto* document = app.getDocument();
    SxTool outside ("outside");
    auto* current = new SxTool ("current");
    auto* other = new SxTool ("other");
    // A SafePointer turns null when its component is deleted, which lets the test prove the
    // deletion without touching freed memory.
    const juce::Component::SafePointer<SxTool> watchedCurrent (current), watchedOther (other);
    Layer layer;

    // The layer deletes the tools added to it, hence the plain new above. In this first round its
    // tool is not the current one, so the deletion must leave the current tool alone.
    layer.addTool (other);
    app.selectTool (&outside);
    layer.deleteTools();
    EXPECT_EQ (watchedOther.getComponent(), nullptr);
    EXPECT_EQ (app.getCurrentTool(), &outside) << "a tool of someone else stays current";
    EXPECT_EQ (document->getToolViewCurrentTool(), &outside);

    // Second round: the layer's tool is current in both the app and the view, and both must let go
    // of it when it is deleted.
    layer.addTool (current);
    app.selectTool (current);
    ASSERT_EQ (document->getToolViewCurrentTool(), current);
    layer.deleteTools();
    EXPECT_EQ (watchedCurrent.getComponent(), nullptr);
    EXPECT_EQ (app.getCurrentTool(), nullptr);
    EXPECT_EQ (document->getToolViewCurrentTool(), nullptr);
    EXPECT_FALSE (layer.hasTools());
}

// Spotlight tool ------------------------------------------------------------------------------

TEST (SpotlightEditing, AddStopsAtTheMaximumAndRemoveKeepsTheLastUnlessForced)
{
    SpotlightList list;
    // The last argument is the maximum. The spotlights are passed in as unselected, yet adding
    // selects the new one and deselects the others; a refused add leaves the list as it was.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (SpotlightEditing::add (list, spotlight ((float) i, 0, 50, 50, false), 4));
    EXPECT_FALSE (SpotlightEditing::add (list, spotlight (9, 0, 50, 50, false), 4));
    ASSERT_EQ (list.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (list[i].selected, i == 3) << "only the newest is selected";

    // Number 3 is still selected from the adding, so now two of four go at once. Those with
    // centres 0 and 2 remain, and the first of them becomes selected so that there is again one to
    // work on.
    list[1].selected = true;
    EXPECT_TRUE (SpotlightEditing::removeSelected (list, false));
    ASSERT_EQ (list.size(), 2u);
    EXPECT_EQ (list[0].centre.x, 0.0f);
    EXPECT_EQ (list[1].centre.x, 2.0f);
    EXPECT_TRUE (list[0].selected);

    // The one left is selected. Without force it stays, because the list would become empty; with
    // force it goes. On an empty list even force has nothing to remove and returns false.
    list.resize (1);
    EXPECT_FALSE (SpotlightEditing::removeSelected (list, false));
    EXPECT_EQ (list.size(), 1u);
    EXPECT_TRUE (SpotlightEditing::removeSelected (list, true));
    EXPECT_TRUE (list.empty());
    EXPECT_FALSE (SpotlightEditing::removeSelected (list, true));
}

// The tool passes edits on to its callback's list, and the callback hears of an edit when the list
// really changed. A needless report would cost a render.
TEST_F (EllipseToolFixture, AddAndRemoveReportOnlyWhatChanged)
{
    for (int i = 0; i < 5; ++i)
        tool.addEllipse (spotlight (100, 100, 50, 50, false));
    EXPECT_EQ (effect.list.size(), 4u);
    EXPECT_EQ (effect.changes, 4) << "the fifth changes nothing and does not call back";

    // Sets up a single selected spotlight by hand and restarts the count, so the unforced removal
    // is refused and the forced one is reported once.
    effect.list.resize (1);
    effect.list[0].selected = true;
    effect.changes = 0;
    tool.removeSelectedEllipses (false);
    EXPECT_EQ (effect.changes, 0);
    tool.removeSelectedEllipses (true);
    EXPECT_TRUE (effect.list.empty());
    EXPECT_EQ (effect.changes, 1);
}

// A press takes the closest of the handles and the centre if it is under 30 px away; a press
// inside but far from them all moves the spotlight.
TEST_F (EllipseToolFixture, PressGrabsTheNearestHandleWithinThirtyPixelsTiesToTheFirst)
{
    // Upright spotlight at (200, 150), radii 100 x 40: top handle (200, 110), right (300, 150),
    // bottom (200, 190), left (100, 150), in view pixels at scale 1.
    effect.list = { spotlight (200, 150, 100, 40, true) };
    updateEllipseRotation (effect.list[0]);
    const auto top = ellipseHandlePosition (effect.list[0], 0);
    ASSERT_NEAR (std::abs (top.y - 150.0f), 40.0f, 1e-3f);
    // Rounding matters here: a handle at 109.9999 must count as 110, or the 29 and 30 px cases
    // would shift by one. The side points from the centre towards the top handle, -1 for upwards,
    // so the presses follow wherever the handle really is.
    const int topY = (int) std::lround (top.y), side = topY < 150 ? -1 : 1;

    struct Case { juce::Point<int> press; int mode; const char* what; };
    // With the top handle at y 110 the first three presses are at y 81, 80 and 130. At 81 the
    // distance is 29 and the handle is taken, at 80 it is 30 and nothing is. At 130 both the
    // handle and the centre are 20 away, and the handle wins because it comes first. The press at
    // (160, 150) is 40 from the centre and 60 from the left handle, so it counts as plain inside.
    const Case cases[] = {
        { { 200, topY + side * 29 }, SxEllipseTool::topHandle, "outside the ellipse, 29 px beyond the top handle" },
        { { 200, topY + side * 30 }, SxEllipseTool::nothing, "exactly 30 px away" },
        { { 200, 150 + side * 20 }, SxEllipseTool::topHandle, "as near the top handle as the centre" },
        { { 320, 150 }, SxEllipseTool::rightHandle, "beside the right handle" },
        { { 160, 150 }, SxEllipseTool::moveCentre, "inside, away from the handles" },
        { { 200, 150 }, SxEllipseTool::moveCentre, "on the centre" },
    };
    for (const auto& c : cases)
    {
        w.event (c.press, true);
        // The mode is read between press and release, while the gesture is still going on.
        EXPECT_EQ (tool.getDragMode(), c.mode) << c.what;
        w.event (c.press, false);
        // Gives the next case a selected spotlight, whatever this press did to the selection.
        effect.list[0].selected = true;
    }
    EXPECT_EQ (effect.changes, 0) << "presses without a drag change nothing";
}

// The first press in another spotlight is spent on selecting it, and the rest of that gesture is
// ignored. Moving it takes a second gesture.
TEST_F (EllipseToolFixture, PressInAnUnselectedSpotlightSelectsItWithoutRendering)
{
    effect.list = { spotlight (100, 100, 40, 40, true), spotlight (300, 200, 40, 40, false) };
    w.drag ({ { 300, 200 }, { 310, 210 } });
    // The mode outlasts the release, so it can still be read after the whole drag.
    EXPECT_EQ (tool.getDragMode(), SxEllipseTool::selectionChanged);
    EXPECT_FALSE (effect.list[0].selected);
    EXPECT_TRUE (effect.list[1].selected);
    EXPECT_EQ (effect.list[1].centre.x, 300.0f) << "selecting does not move it";
    // Selection is not part of the picture, so the effect gets no report.
    EXPECT_EQ (effect.changes, 0);
}

TEST_F (EllipseToolFixture, ClickOutsideTogglesTheOutlinesAndADragOutsideShowsThem)
{
    // The presses at (350, 250) are about 291 px from this centre, far outside the radius of 40
    // and the reach of the handles.
    effect.list = { spotlight (100, 100, 40, 40, true) };
    w.click ({ 350, 250 });
    EXPECT_TRUE (tool.areOutlinesHidden());
    w.click ({ 350, 250 });
    EXPECT_FALSE (tool.areOutlinesHidden());
    // Hides the outlines once more, so that the drag has something to bring back.
    w.click ({ 350, 250 });
    w.drag ({ { 350, 250 }, { 370, 270 } });
    EXPECT_FALSE (tool.areOutlinesHidden());

    w.click ({ 350, 250 });
    // Deselecting and selecting resets the hidden state, so a user who returns to the tool finds
    // the spotlights again.
    tool.setSelected (false);
    tool.setSelected (true);
    EXPECT_FALSE (tool.areOutlinesHidden()) << "selecting the tool again shows them";
    EXPECT_EQ (effect.changes, 0);
}

// The list follows the pointer during the drag, but the report waits for the release, so a long
// drag costs one render.
TEST_F (EllipseToolFixture, DraggingTheCentreMovesItAndReportsOnceOnRelease)
{
    effect.list = { spotlight (200, 150, 100, 60, true) };
    // The press is 30 left of and 10 above the centre, and the centre keeps that distance instead
    // of jumping to the pointer. From (170, 140) to (230, 170) is a move of (60, 30), which takes
    // the centre from (200, 150) to (260, 180).
    w.event ({ 170, 140 }, true);
    w.event ({ 190, 150 }, true);
    w.event ({ 230, 170 }, true);
    EXPECT_EQ (effect.list[0].centre.x, 260.0f);
    EXPECT_EQ (effect.list[0].centre.y, 180.0f);
    EXPECT_EQ (effect.changes, 0) << "no render while dragging";
    w.event ({ 230, 170 }, false);
    EXPECT_EQ (effect.changes, 1);

    // A drag that ends where it began reports nothing.
    w.drag ({ { 260, 180 }, { 280, 200 }, { 260, 180 } });
    // The centre is back where this drag found it, so the count stays at 1 although the list
    // changed on the way.
    EXPECT_EQ (effect.list[0].centre.x, 260.0f);
    EXPECT_EQ (effect.changes, 1);
}

// A dragged handle sets two things: the angle from its direction as seen from the centre, and its
// radius from its distance. At short distances the direction still counts but the radius is kept,
// so a spotlight cannot shrink to nothing.
TEST_F (EllipseToolFixture, HandlesTurnByTheirDirectionFromTheCentreAndResizeBeyondTwentyPixels)
{
    const float pi = 3.14159265358979f;
    struct Case
    {
        juce::Point<int> grab, to;
        bool shift;
        double angle;
        float rx, ry;
        const char* what;
    };
    // The spotlight starts upright at (200, 150) with radii 100 x 50.
    const Case cases[] = {
        { { 300, 150 }, { 200, 230 }, false, (double) (pi / 2.0f), 80.0f, 50.0f, "right handle straight down: a quarter turn" },
        { { 300, 150 }, { 330, 150 }, false, 0.0, 130.0f, 50.0f, "right handle outwards" },
        { { 300, 150 }, { 210, 150 }, false, 0.0, 100.0f, 50.0f, "10 px from the centre: radius kept" },
        { { 300, 150 }, { 190, 150 }, false, (double) pi, 100.0f, 50.0f,
          "right handle across the centre turns half round" },
        { { 300, 150 }, { 350, 150 }, true, 0.0, 150.0f, 75.0f, "Shift scales the other radius with it" },
        { { 300, 150 }, { 215, 150 }, true, 0.0, 100.0f, 50.0f, "Shift within 20 px leaves both radii" },
    };

    for (const auto& c : cases)
    {
        // Starts afresh, because the previous case has turned or resized the spotlight.
        effect.list = { spotlight (200, 150, 100, 50, true) };
        effect.changes = 0;
        w.drag ({ c.grab, c.to }, c.shift);
        const auto& e = effect.list[0];
        // Comparing cosine and sine makes angles a full turn apart equal, so pi and -pi both count
        // as half round.
        EXPECT_NEAR (std::cos (e.angle), std::cos (c.angle), 1e-6) << c.what;
        EXPECT_NEAR (std::sin (e.angle), std::sin (c.angle), 1e-6) << c.what;
        EXPECT_NEAR (e.radii.x, c.rx, 1e-3f) << c.what;
        EXPECT_NEAR (e.radii.y, c.ry, 1e-3f) << c.what;
        EXPECT_TRUE (std::isfinite (e.radii.x) && std::isfinite (e.radii.y)) << c.what;
    }

    // The top handle dragged straight right: atan2 takes the x difference first, so g = pi/2
    // and the stored angle is -pi/2.
    effect.list = { spotlight (200, 150, 100, 50, true) };
    updateEllipseRotation (effect.list[0]);
    const auto top = ellipseHandlePosition (effect.list[0], 0);
    w.drag ({ { (int) std::lround (top.x), (int) std::lround (top.y) }, { 280, 150 } });
    EXPECT_EQ (tool.getDragMode(), SxEllipseTool::topHandle);
    // The angle is compared directly this time, because its sign is the point. The pointer ends 80
    // px from the centre, which gives the y radius below.
    EXPECT_NEAR (effect.list[0].angle, -pi / 2.0, 1e-6);
    EXPECT_NEAR (effect.list[0].radii.y, 80.0f, 1e-3f);
}

// With no spotlight to find, a drag must neither create one nor report a change.
TEST_F (EllipseToolFixture, PressOnAnEmptyListDoesNothing)
{
    w.drag ({ { 100, 100 }, { 150, 150 } });
    EXPECT_TRUE (effect.list.empty());
    EXPECT_EQ (effect.changes, 0);
    EXPECT_EQ (tool.getDragMode(), SxEllipseTool::nothing);
}

// Pan tool ------------------------------------------------------------------------------------

TEST (SxPanTool, DragMovesThePictureOnlyPastEightPixelsAndNeverFromTheEdge)
{
    ToolWindow w;
    SxPanTool tool ("panTool", {}, {}, {});
    w.use (tool);

    // The threshold decides when a pan starts but is not taken off the distance: 8 px give 0, 9 px
    // give 9. Once panning, the other axis follows freely, so the 5 px down count although they
    // are below the threshold.
    w.event ({ 100, 100 }, true);
    w.event ({ 108, 100 }, true);
    EXPECT_EQ (w.view.getOffsetX(), 0.0f) << "8 px do not pan";
    w.event ({ 109, 100 }, true);
    EXPECT_EQ (w.view.getOffsetX(), 9.0f) << "then the full distance from the press";
    w.event ({ 119, 105 }, true);
    EXPECT_EQ (w.view.getOffsetX(), 19.0f);
    EXPECT_EQ (w.view.getOffsetY(), 5.0f);
    w.event ({ 119, 105 }, false);

    // A press on the view's left edge counts as no gesture.
    w.drag ({ { 0, 100 }, { 50, 120 } });
    // The drag would have added 50 and 20; the offsets stay where the first pan left them.
    EXPECT_EQ (w.view.getOffsetX(), 19.0f);
    EXPECT_EQ (w.view.getOffsetY(), 5.0f);
}

// Two fits are involved. fitToView leaves a margin of 5 percent, so this picture gets 0.95 * 1.5 =
// 1.425, while the tool's own fitFactor uses 0.85 * 1.5 = 1.275.
TEST (SxPanTool, DoubleClickZoomsToTwiceTheFitAndBackToTheFit)
{
    ToolWindow w;
    SxPanTool tool ("panTool", {}, {}, {});
    w.use (tool);
    w.view.fitToView (false);
    const float fitted = w.view.getScale();
    const float f = SxPanTool::fitFactor (600.0f, 450.0f, 400.0f, 300.0f);
    ASSERT_NEAR (fitted, 0.95f * 1.5f, 1e-5f);
    EXPECT_NEAR (f, 0.85f * 1.5f, 1e-5f);

    auto doubleClick = [&w] (juce::Point<int> at)
    {
        // The jump of a second keeps this pair apart from earlier clicks. The four events then
        // follow 20 ms apart, 60 ms from first to last, close enough to count as a double click.
        w.time += 1000;
        w.step = 20;
        w.event (at, true);
        w.event (at, false);
        w.event (at, true);
        w.event (at, false);
        w.step = 1000;
        // The zoom is animated, so the scale is final once the animation has ended.
        ASSERT_TRUE (pumpUntil ([&w] { return ! w.view.isZoomAnimating(); }));
    };

    // Starts at the tool's fit, so the first double click goes to 2 * 1.275 = 2.55. The second
    // goes back to the view's 1.425, not to 1.275.
    w.view.setScale (f);
    doubleClick ({ 300, 225 });
    EXPECT_NEAR (w.view.getScale(), 2.0f * f, 1e-4f) << "near the fit: twice the fit";
    doubleClick ({ 300, 225 });
    EXPECT_NEAR (w.view.getScale(), fitted, 1e-4f) << "zoomed in: fitted again";
}

TEST (SxPanTool, PinchZoomsToTheScaleItAsksForWithinItsRangeAndCanZoomOut)
{
    // The framework makes no touch sources on Linux, so two fingers cannot be injected; the
    // pinch arrives the way a touchpad reports it, as one magnify gesture through the peer.
    ToolWindow w;
    SxPanTool tool ("panTool", {}, {}, {});
    w.use (tool);
    auto pinch = [&w] (float factor)
    {
        w.view.getPeer()->handleMagnifyGesture (juce::MouseInputSource::InputSourceType::mouse, { 300.0f, 225.0f },
                                                w.time += 1000, factor, 0);
    };

    const auto centre = DocumentPoint::of (300.0f, 225.0f);
    // Remembers the picture point under the middle of the view before zooming; it must still be
    // there afterwards.
    const auto underCentre = w.view.viewToImage (centre);
    pinch (1.5f);
    EXPECT_FLOAT_EQ (w.view.getScale(), 1.5f) << "the scale asked for, not the next zoom step";
    EXPECT_NEAR (w.view.imageToView (underCentre).x, centre.x, 0.01f) << "zoomed about the view centre";
    EXPECT_NEAR (w.view.imageToView (underCentre).y, centre.y, 0.01f);

    // The factors apply to the current scale one after another, so the order matters: 1.5 * 0.5 =
    // 0.75, and 0.75 * 10 stops at the upper limit of 3. The factor 0.001 stops at the lower limit
    // of 0.125, and zero, negative and NaN factors leave that standing. The last row, 0.125 * 4 =
    // 0.5, shows that the scale is still usable after the NaN.
    const struct { float factor, scale; } steps[] = {
        { 0.5f, 0.75f }, { 1.0f, 0.75f }, { 10.0f, 3.0f }, { 1.2f, 3.0f }, { 0.001f, 0.125f }, { 0.5f, 0.125f },
        { 0.0f, 0.125f }, { -2.0f, 0.125f }, { std::numeric_limits<float>::quiet_NaN(), 0.125f }, { 4.0f, 0.5f },
    };
    for (const auto& step : steps)
    {
        pinch (step.factor);
        EXPECT_FLOAT_EQ (w.view.getScale(), step.scale) << "factor " << step.factor;
    }

    // A deselected tool receives nothing.
    tool.setSelected (false);
    pinch (2.0f);
    // A tool that still listened would have doubled the scale to 1.
    EXPECT_FLOAT_EQ (w.view.getScale(), 0.5f);
}

// In the program's window -------------------------------------------------------------------

#include "app/TovaMainWindow.h"
#include "app/MurovelBWAppComponent.h"

#include <cstdlib>

#include "support/XKeyboard.h"

namespace
{
/** Real key presses sent to the window with the keyboard focus; the space bar waits 100 ms. */
struct XKeyboard : testsupport::XKeyboard
{
    // Press and release are separate calls, so a test can hold the key down and act meanwhile.
    void space (bool down) { key (testsupport::XKeyboard::space, down, 100); }
};
} // namespace

// Follows one spotlight through the whole program: button clicks, the list, a drag in the view,
// the render that results and the tool switch by key. The steps build on each other, so their
// order matters.
TEST (PictureToolsWindow, SpotlightDragInTheWindowRendersOnceAndSpaceBarSwitchesTools)
{
    testsupport::TemporaryFolder folder;
    // The value is copied into a String at once, because setenv may invalidate the pointer that
    // getenv returns.
    const juce::String previous (std::getenv ("XDG_DATA_HOME"));
    setenv ("XDG_DATA_HOME", folder.get().getFullPathName().toRawUTF8(), 1);
    {
        // The window lives in this inner block, so it is destroyed before the variable gets its
        // earlier value back.
        auto window = std::make_unique<TovaMainWindow> ([] { return new MurovelBWAppComponent(); });
        auto* app = window->getAppComponent();
        juce::StringArray renders;
        app->setRenderLogSink ([&renders] (const juce::String& line) { renders.add (line); });

        const auto file = folder.get().getChildFile ("photo.png");
        {
            juce::Image picture (juce::Image::ARGB, 320, 200, true);
            juce::Graphics g (picture);
            // A gradient makes the pixels differ from place to place, so moving the spotlight
            // shows up in the rendered bytes.
            g.setGradientFill (juce::ColourGradient (juce::Colours::orange, 0, 0, juce::Colours::teal, 320, 200, false));
            g.fillAll();
            // The stream is closed at the end of this block, which writes out its buffer before
            // the file is loaded below.
            juce::FileOutputStream out (file);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
        }
        ASSERT_TRUE (app->loadImageFile (file, true));
        // Both conditions are needed: before the first render has started, the program could
        // already look free.
        ASSERT_TRUE (pumpUntil ([&] { return ! renders.isEmpty() && ! app->isRenderBusy(); }));

        auto* tool = dynamic_cast<SxEllipseTool*> (app->getLayerManager().getFirstEffectLayer()->getTool());
        ASSERT_NE (tool, nullptr) << "the effect's row holds the spotlight tool";
        EXPECT_EQ (tool->getName(), "ellipseTool");
        EXPECT_EQ (tool->getTooltip(), "Show or hide the spotlight(s) placed on the image.");
        EXPECT_EQ (tool->getWidth(), 60);
        EXPECT_EQ (tool->getHeight(), 27);
        // At its place, or further right where the label before it needs the room for its text.
        auto* label = dynamic_cast<juce::Label*> (testsupport::findDescendantNamed (*tool->getParentComponent(), "Spotlight"));
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (tool->getY(), 0);
        // The text width is cut to whole pixels before the sum. A label at x 5 with a text of 30
        // and borders of 10 would give 46, which beats 43 and pushes the tool to the right.
        EXPECT_EQ (tool->getX(), std::max (43, label->getX() + 1 + (int) label->getFont().getStringWidthFloat (label->getText())
                                                    + label->getBorderSize().getLeftAndRight()));
        auto* peer = window->getPeer();
        juce::int64 t = juce::Time::currentTimeMillis();
        auto send = [peer, &t] (juce::Component& on, juce::Point<float> at, bool down)
        {
            // The peer expects positions relative to its own component, so the point is converted
            // from the component the event is meant for.
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peer->getComponent().getLocalPoint (&on, at),
                                    juce::ModifierKeys (down ? juce::ModifierKeys::leftButtonModifier : 0),
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, t += 1000, {}, 0);
        };
        // A change renders, and the interface takes no input until the render is done.
        auto settle = [&] { ASSERT_TRUE (waitUntilIdle (*app)); };
        // The press and release go in together the moment the interface is idle (as in
        // clickWhenIdle; these carry their own times, a second apart, so clicks never pair up).
        auto clickAndWait = [&] (juce::Component& button)
        {
            ASSERT_TRUE (waitUntilIdle (*app));
            send (button, { 25.0f, 13.0f }, true);
            send (button, { 25.0f, 13.0f }, false);
            settle();
        };

        // The tool's button is clicked like any button; clicking it again selects no tool.
        app->selectTool (app->getPanTool());
        clickAndWait (*tool);
        EXPECT_EQ (app->getCurrentTool(), tool);
        clickAndWait (*tool);
        EXPECT_EQ (app->getCurrentTool(), nullptr);
        clickAndWait (*tool);
        ASSERT_EQ (app->getCurrentTool(), tool);

        // The row's buttons add spotlights up to four and delete the selected one.
        auto* row = tool->getParentComponent();
        // Found by name among the row's children; a pointer that stays null is caught by the
        // assertion after the loop.
        juce::Component* add = nullptr;
        juce::Component* remove = nullptr;
        for (auto* child : row->getChildren())
        {
            if (child->getName() == "addEllipseTool")
                add = child;
            if (child->getName() == "removeEllipseTool")
                remove = child;
        }
        ASSERT_TRUE (add != nullptr && remove != nullptr);
        // The list is global and is emptied here behind the row's back, so the controls have to be
        // refreshed to notice it.
        gSpotlightEllipses.clear();
        app->getLayerManager().getFirstEffectLayer()->refreshControls();
        EXPECT_FALSE (remove->isEnabled());
        // The fifth click finds the button disabled at four spotlights and adds nothing.
        for (int i = 0; i < 5; ++i)
            clickAndWait (*add);
        EXPECT_EQ (gSpotlightEllipses.size(), 4u);
        EXPECT_FALSE (add->isEnabled());
        // A removal leaves another spotlight selected, so three clicks in a row can take the list
        // from 4 to 1.
        for (int i = 0; i < 3; ++i)
            clickAndWait (*remove);
        ASSERT_EQ (gSpotlightEllipses.size(), 1u);
        EXPECT_TRUE (gSpotlightEllipses[0].selected);
        EXPECT_TRUE (add->isEnabled());
        settle();

        auto* view = app->getDocument();
        // A reference into the list, so it shows the drag as it happens. It holds as long as
        // nothing is added or removed, and the drag does neither.
        auto& spot = gSpotlightEllipses[0];
        const auto centre = view->imageToView (spot.centre);
        const auto before = spot.centre;
        const int rendersBefore = renders.size();
        // A deep copy, kept for comparison because the result will have changed by the end of the
        // drag.
        OwnedImage pictureBefore (app->getRenderResult()->clone());

        // Close to the centre but not on it, so the drag moves the spotlight rather than a handle.
        const juce::Point<float> press ((float) (int) centre.x + 5.0f, (float) (int) centre.y + 5.0f);
        send (*view, press, true);
        send (*view, press + juce::Point<float> (20.0f, 10.0f), true);
        send (*view, press + juce::Point<float> (40.0f, 20.0f), true);
        // Waiting for the program to become idle gives a wrongly started render the time to appear
        // in the log.
        settle();
        EXPECT_EQ (renders.size(), rendersBefore) << "no render while dragging";
        send (*view, press + juce::Point<float> (40.0f, 20.0f), false);
        ASSERT_TRUE (pumpUntil ([&] { return renders.size() > rendersBefore && app->isIdle(); }));
        EXPECT_EQ (renders.size(), rendersBefore + 1);
        // The drag is in view pixels and the centre in picture pixels, hence the division. At
        // scale 2, 40 view pixels would be 20 picture pixels, with half a pixel of tolerance.
        EXPECT_NEAR (spot.centre.x - before.x, 40.0f / view->getScale(), 1.0f / view->getScale());
        EXPECT_NEAR (spot.centre.y - before.y, 20.0f / view->getScale(), 1.0f / view->getScale());
        EXPECT_FALSE (sameBytes (*pictureBefore, *app->getRenderResult())) << "the picture follows the spotlight";

        // The space bar holds the pan tool; the spotlight tool comes back unless it has gone.
        XKeyboard keyboard;
        if (! keyboard.available())
            GTEST_SKIP() << "no X test extension for real key presses";
        // Real key presses go to the focused window, and inside it to the focused component, so
        // both have to be set.
        keyboard.focus (*peer);
        view->grabKeyboardFocus();
        // Key events reach the window asynchronously: wait for each to arrive.
        keyboard.space (true);
        // The result of the wait is left aside; after a timeout the check below fails and shows
        // which tool was current.
        pumpUntil ([&] { return app->getCurrentTool() == app->getPanTool(); });
        EXPECT_EQ (app->getCurrentTool(), app->getPanTool());
        EXPECT_TRUE (app->isSpaceBarPanning());
        keyboard.space (false);
        pumpUntil ([&] { return app->getCurrentTool() == tool; });
        EXPECT_EQ (app->getCurrentTool(), tool);
        EXPECT_FALSE (app->isSpaceBarPanning());

        // Switching effects while space is held deletes the remembered tool: the pan tool stays.
        keyboard.space (true);
        pumpUntil ([&] { return app->getCurrentTool() == app->getPanTool(); });
        ASSERT_EQ (app->getCurrentTool(), app->getPanTool());
        // The spotlight tool is gone after this call, so its pointer must not be used any more;
        // the checks that follow compare with the pan tool.
        app->selectEffect (1, false);
        settle();
        // Gives the view the keyboard focus again, so that the release of the key reaches it.
        view->grabKeyboardFocus();
        keyboard.space (false);
        // Waits for the panning flag, because the current tool is expected to stay the same and
        // cannot signal the release.
        pumpUntil ([&] { return ! app->isSpaceBarPanning(); });
        EXPECT_EQ (app->getCurrentTool(), app->getPanTool());
        EXPECT_FALSE (app->isSpaceBarPanning());
    }
    // A variable that was not set comes back as an empty one, which the XDG rules treat alike.
    setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
}
