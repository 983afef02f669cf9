// The main window's art: top-bar icons, panel chevrons, the top bar's shadow, the pan tool's
// plates and the application icon. Drawn at twice the size at which the window shows them.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace mainart
{
// Namespace-scope constants have internal linkage in C++, so each source that includes this header
// gets its own copy and no duplicate definition arises at link time.
const juce::Colour ink (222, 224, 226);
const juce::Colour accent (81, 196, 212);

// The final argument clears the pixels to fully transparent. Whatever a picture leaves unpainted
// stays see-through, which the icons rely on because they paint no background.
inline juce::Image canvas (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

// Round caps extend half the stroke width past a path's end points, so end points must stay at
// least that far from the canvas edge. In drawCrop a 3.5 stroke starting at y = 6 reaches up to
// 4.25.
inline juce::PathStrokeType stroke (float width)
{
    return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

/** A framed landscape: the photo button and the before/after button. */
inline juce::Image drawPictureFrame()
{
    auto image = canvas (62, 52);
    juce::Graphics g (image);
    g.setColour (ink);
    g.drawRoundedRectangle (9.0f, 9.0f, 44.0f, 34.0f, 3.0f, 3.0f);
    juce::Path hills;
    // The frame's line is centred on its rectangle, so its inner edges lie at 10.5, 51.5 and 41.5.
    // The hills span 13 to 49 and end at 39, which leaves the same 2.5 gap at the left, right and
    // bottom.
    hills.startNewSubPath (13.0f, 39.0f);
    hills.lineTo (25.0f, 25.0f);
    hills.lineTo (33.0f, 33.0f);
    hills.lineTo (39.0f, 28.0f);
    hills.lineTo (49.0f, 39.0f);
    hills.closeSubPath();
    g.fillPath (hills);
    g.fillEllipse (39.0f, 14.0f, 7.0f, 7.0f);
    return image;
}

inline juce::Image drawSaveTray()
{
    auto image = canvas (64, 52);
    juce::Graphics g (image);
    g.setColour (ink);
    juce::Path tray;
    // The sub-path is left open so that the tray has no top edge for the arrow to cross.
    tray.startNewSubPath (12.0f, 30.0f);
    tray.lineTo (12.0f, 42.0f);
    tray.lineTo (52.0f, 42.0f);
    tray.lineTo (52.0f, 30.0f);
    g.strokePath (tray, stroke (3.5f));
    juce::Path arrow;
    arrow.startNewSubPath (32.0f, 8.0f);
    arrow.lineTo (32.0f, 33.0f);
    // The head's point repeats the shaft's end at (32, 33), so the two must move together. With
    // the rounded stroke the tip reaches 34.75, clear of the tray's floor, whose upper edge is at
    // 40.25.
    arrow.startNewSubPath (22.0f, 23.0f);
    arrow.lineTo (32.0f, 33.0f);
    arrow.lineTo (42.0f, 23.0f);
    g.strokePath (arrow, stroke (3.5f));
    return image;
}

inline juce::Image drawCrop()
{
    auto image = canvas (56, 52);
    juce::Graphics g (image);
    g.setColour (ink);
    juce::Path marks;
    // Two L-shaped lines cross at (16, 16) and (40, 36), enclosing a 24 by 20 opening measured
    // between line centres.
    marks.startNewSubPath (16.0f, 6.0f);
    marks.lineTo (16.0f, 36.0f);
    marks.lineTo (46.0f, 36.0f);
    marks.startNewSubPath (6.0f, 16.0f);
    marks.lineTo (40.0f, 16.0f);
    marks.lineTo (40.0f, 46.0f);
    g.strokePath (marks, stroke (3.5f));
    return image;
}

inline juce::Image drawMagnifier (bool plus)
{
    auto image = canvas (52, 52);
    juce::Graphics g (image);
    g.setColour (ink);
    g.drawEllipse (8.0f, 8.0f, 26.0f, 26.0f, 3.5f);
    juce::Path handle;
    // The lens is centred on (21, 21) with its line between radii 11.25 and 14.75. The handle
    // starts about 14.1 from that centre, so it joins the ring, and its 2.5 cap stops short of the
    // glass.
    handle.startNewSubPath (31.0f, 31.0f);
    handle.lineTo (44.0f, 44.0f);
    g.strokePath (handle, stroke (5.0f));
    juce::Path sign;
    sign.startNewSubPath (15.0f, 21.0f);
    sign.lineTo (27.0f, 21.0f);
    if (plus)
    {
        // A new sub-path is needed here, since continuing from (27, 21) would add a slanting line
        // to the sign.
        sign.startNewSubPath (21.0f, 15.0f);
        sign.lineTo (21.0f, 27.0f);
    }
    g.strokePath (sign, stroke (3.0f));
    return image;
}

/** A curved arrow turning back to the left (undo) or, mirrored, to the right (redo). */
inline juce::Image drawCurvedArrow (bool mirrored)
{
    auto image = canvas (62, 52);
    juce::Graphics g (image);
    g.setColour (ink);
    juce::Path arc;
    arc.startNewSubPath (16.0f, 22.0f);
    arc.cubicTo (28.0f, 10.0f, 50.0f, 14.0f, 48.0f, 40.0f);
    juce::Path head;
    head.addTriangle (8.0f, 24.0f, 22.0f, 12.0f, 24.0f, 30.0f);
    juce::Path whole;
    whole.addPath (head);
    juce::Path stroked;
    // Converting the arc to an outline lets the shaft and the head share one path, so a single
    // transform mirrors both and a single fill paints them. The arc starts inside the head, which
    // hides its round cap.
    stroke (4.0f).createStrokedPath (stroked, arc);
    whole.addPath (stroked);
    // Scaling about x = 31, half the canvas width, maps x to 62 - x: the arrow's tip moves from 8
    // to 54 and the picture stays within the canvas.
    if (mirrored)
        whole.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, 31.0f, 26.0f));
    g.fillPath (whole);
    return image;
}

// The canvas and ring have the same measurements as in drawEmblem, so the two icons match in size
// and position; change them together.
inline juce::Image drawInfo()
{
    auto image = canvas (88, 68);
    juce::Graphics g (image);
    g.setColour (ink);
    g.drawEllipse (24.0f, 14.0f, 40.0f, 40.0f, 3.5f);
    g.fillEllipse (41.0f, 21.0f, 6.0f, 6.0f);
    g.fillRoundedRectangle (41.0f, 31.0f, 6.0f, 16.0f, 2.0f);
    return image;
}

inline juce::Image drawEmblem()
{
    auto image = canvas (88, 68);
    juce::Graphics g (image);
    g.setColour (ink);
    g.drawEllipse (24.0f, 14.0f, 40.0f, 40.0f, 3.5f);
    g.setColour (accent);
    // The discs share the ring's centre, (44, 34), and are painted from large to small because
    // each later fill covers what lies beneath it.
    g.fillEllipse (33.0f, 23.0f, 22.0f, 22.0f);
    g.setColour (ink);
    g.fillEllipse (40.0f, 30.0f, 8.0f, 8.0f);
    return image;
}

inline juce::Image drawDice()
{
    auto image = canvas (74, 52);
    juce::Graphics g (image);
    // Pips are given relative to the box's top-left corner before rotation. Body and pips use the
    // same turn about the box's centre, so the pips keep their places on the tilted die. Angles
    // are in radians, and a negative one turns anticlockwise.
    auto die = [&g] (juce::Rectangle<float> box, float angle, std::initializer_list<juce::Point<float>> pips)
    {
        const auto turn = juce::AffineTransform::rotation (angle, box.getCentreX(), box.getCentreY());
        juce::Path body;
        body.addRoundedRectangle (box, 5.0f);
        g.setColour (ink);
        g.fillPath (body, turn);
        g.setColour (juce::Colour (52, 52, 52));
        for (auto pip : pips)
        {
            juce::Path dot;
            // Subtracting half the dot's width puts its centre on the pip: (7, 7) in the box at
            // (8, 14) gives a centre of (15, 21) before the turn.
            dot.addEllipse (box.getX() + pip.x - 2.5f, box.getY() + pip.y - 2.5f, 5.0f, 5.0f);
            g.fillPath (dot, turn);
        }
    };
    die ({ 8.0f, 14.0f, 26.0f, 26.0f }, -0.25f, { { 7.0f, 7.0f }, { 13.0f, 13.0f }, { 19.0f, 19.0f } });
    die ({ 38.0f, 10.0f, 26.0f, 26.0f }, 0.2f, { { 7.0f, 7.0f }, { 19.0f, 7.0f }, { 7.0f, 19.0f }, { 19.0f, 19.0f } });
    return image;
}

inline juce::Image drawChevron (bool pointsLeft)
{
    auto image = canvas (82, 60);
    juce::Graphics g (image);
    juce::Path chevron;
    chevron.startNewSubPath (47.0f, 16.0f);
    chevron.lineTo (33.0f, 30.0f);
    chevron.lineTo (47.0f, 44.0f);
    // The mirror axis is the middle of the 82-wide canvas, so the point moves from x = 33 to x =
    // 49.
    if (! pointsLeft)
        chevron.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, 41.0f, 30.0f));
    g.setColour (ink);
    g.strokePath (chevron, stroke (5.0f));
    return image;
}

inline juce::Image drawTopBarShadow()
{
    auto image = canvas (82, 16);
    juce::Graphics g (image);
    // The fade ends at y = 16, the canvas height, so the shadow dies out without a visible lower
    // edge. Keep the two numbers equal.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.55f), 0.0f, 0.0f,
                                             juce::Colours::transparentBlack, 0.0f, 16.0f, false));
    g.fillAll();
    return image;
}

/** The pan tool: four arrows from the centre, on a plate that darkens when pressed. */
inline juce::Image drawPanTool (juce::Colour plate, juce::Colour arrows)
{
    auto image = canvas (102, 60);
    juce::Graphics g (image);
    // A transparent plate means arrows alone, as pictures() requests for the normal state.
    if (! plate.isTransparent())
    {
        g.setColour (plate);
        g.fillRoundedRectangle (2.0f, 2.0f, 98.0f, 56.0f, 10.0f);
    }
    g.setColour (arrows);
    juce::Path cross;
    cross.startNewSubPath (51.0f, 12.0f);
    cross.lineTo (51.0f, 48.0f);
    cross.startNewSubPath (33.0f, 30.0f);
    cross.lineTo (69.0f, 30.0f);
    g.strokePath (cross, stroke (3.0f));
    juce::Path heads;
    // Each head's tip lies 22 from the centre at (51, 30), while the shafts with their caps reach
    // only 19.5, so the heads cover the rounded ends.
    heads.addTriangle (51.0f, 8.0f, 45.0f, 16.0f, 57.0f, 16.0f);
    heads.addTriangle (51.0f, 52.0f, 45.0f, 44.0f, 57.0f, 44.0f);
    heads.addTriangle (29.0f, 30.0f, 37.0f, 24.0f, 37.0f, 36.0f);
    heads.addTriangle (73.0f, 30.0f, 65.0f, 24.0f, 65.0f, 36.0f);
    g.fillPath (heads);
    return image;
}

/** The application icon: a dark rounded square holding a black-and-white landscape under a
    turquoise spotlight ring. */
inline juce::Image drawApplicationIcon (int size)
{
    auto image = canvas (size, size);
    juce::Graphics g (image);
    // Positions and thicknesses are fractions of the size, so the 256 and 512 icons have the same
    // composition. The ring's line, for example, is 8.96 thick at 256 and 17.92 at 512.
    const float s = (float) size;
    const juce::Rectangle<float> tile (s * 0.06f, s * 0.06f, s * 0.88f, s * 0.88f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (74, 74, 76), 0.0f, tile.getY(),
                                             juce::Colour (28, 28, 30), 0.0f, tile.getBottom(), false));
    g.fillRoundedRectangle (tile, s * 0.16f);

    juce::Path hills;
    hills.startNewSubPath (tile.getX(), s * 0.74f);
    hills.lineTo (s * 0.36f, s * 0.46f);
    hills.lineTo (s * 0.52f, s * 0.60f);
    hills.lineTo (s * 0.66f, s * 0.50f);
    hills.lineTo (tile.getRight(), s * 0.74f);
    hills.lineTo (tile.getRight(), s * 0.80f);
    hills.lineTo (tile.getX(), s * 0.80f);
    hills.closeSubPath();
    // The gradient runs from the highest peak at 0.46 to the base at 0.80, so the hills use its
    // full range; move these limits if the outline changes.
    g.setGradientFill (juce::ColourGradient (juce::Colour (236, 236, 236), 0.0f, s * 0.46f,
                                             juce::Colour (120, 120, 120), 0.0f, s * 0.80f, false));
    g.fillPath (hills);
    g.setColour (juce::Colour (250, 250, 250));
    g.fillEllipse (s * 0.62f, s * 0.20f, s * 0.14f, s * 0.14f);

    g.setColour (accent);
    // The ring is drawn last because it overlaps both the hills and the small disc, and must lie
    // over them.
    g.drawEllipse (s * 0.20f, s * 0.24f, s * 0.60f, s * 0.42f, s * 0.035f);
    return image;
}

// The generator appends these entries to its own table and writes each name as an array
// identifier, plus a second one ending in Size. Names must therefore be valid C++ identifiers,
// unique across both tables, and renaming one changes the generated symbols. Every call draws all
// the pictures again.
inline std::vector<std::pair<const char*, juce::Image>> pictures()
{
    return {
        { "mainPhotoIcon", drawPictureFrame() },
        { "mainSaveIcon", drawSaveTray() },
        { "mainCropIcon", drawCrop() },
        { "mainZoomInIcon", drawMagnifier (true) },
        { "mainZoomOutIcon", drawMagnifier (false) },
        { "mainUndoIcon", drawCurvedArrow (false) },
        { "mainRedoIcon", drawCurvedArrow (true) },
        { "mainInfoIcon", drawInfo() },
        { "mainProductsIcon", drawEmblem() },
        { "mainRandomizeIcon", drawDice() },
        { "panelChevronRight", drawChevron (false) },
        { "panelChevronLeft", drawChevron (true) },
        { "topBarShadow", drawTopBarShadow() },
        { "panToolNormal", drawPanTool (juce::Colours::transparentBlack, ink) },
        { "panToolOver", drawPanTool (juce::Colour (70, 70, 72), juce::Colours::white) },
        { "panToolDown", drawPanTool (juce::Colour (46, 46, 48), accent) },
        { "applicationIcon512", drawApplicationIcon (512) },
    };
}
} // namespace mainart
