/*
 * Turns presses and drags on the picture into edits of the spotlight list reached through
 * callback. mouseDown chooses a drag mode and copies the grabbed spotlight; mouseDrag writes
 * straight into the list and repaints; mouseUp compares with the copy and calls ellipsesChanged
 * when something differs. A second finger hands the gesture to the SxTool base class, and editing
 * stays off until no pointer is pressed. Pointer positions are in view coordinates, centres and
 * radii in image coordinates, so values are converted before they are mixed.
 */
#include "app/SxEllipseTool.h"

#include "app/GenericAppDocument.h"
#include "app/ToolMousePoint.h"
#include "layers/SpotlightEditing.h"
#include "layers/SxEllipseToolCallback.h"

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

// The selected flag is not compared, so a change of selection alone does not count as an edit.
bool differs (const SpotlightEllipse& a, const SpotlightEllipse& b)
{
    return a.centre.x != b.centre.x || a.centre.y != b.centre.y || a.radii.x != b.radii.x || a.radii.y != b.radii.y
           || a.angle != b.angle;
}
} // namespace

SxEllipseTool::SxEllipseTool (const juce::String& name, const juce::Image& normal, const juce::Image& over,
                              const juce::Image& down)
    : SxTool (name, normal, over, down)
{
    dragCopy.centre = DocumentPoint::of (0.0f, 0.0f);
    dragCopy.radii = DocumentPoint::of (0.0f, 0.0f);
}

void SxEllipseTool::addEllipse (const SpotlightEllipse& spotlight)
{
    if (callback != nullptr && SpotlightEditing::add (callback->getEllipses(), spotlight, maximumCount))
        callback->ellipsesChanged();
}

void SxEllipseTool::removeSelectedEllipses (bool force)
{
    if (callback != nullptr && SpotlightEditing::removeSelected (callback->getEllipses(), force))
        callback->ellipsesChanged();
}

void SxEllipseTool::setSelected (bool shouldBeSelected)
{
    // A change either way brings hidden outlines back; repeating the same state leaves them as
    // they are.
    if (shouldBeSelected != isSelected())
        outlinesHidden = false;
    SxTool::setSelected (shouldBeSelected);
}

// With nothing selected the first spotlight is edited. The result points into the list, so it must
// not be kept while the list changes.
SpotlightEllipse* SxEllipseTool::editedSpotlight()
{
    if (callback == nullptr)
        return nullptr;

    auto& list = callback->getEllipses();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->selected)
            return &*it;
    return list.empty() ? nullptr : &list.front();
}

void SxEllipseTool::mouseDown (const juce::MouseEvent& event)
{
    auto* view = GenericAppDocument::forToolEvent (*this, event);
    if (view == nullptr || callback == nullptr)
    {
        SxTool::mouseDown (event);
        return;
    }

    const auto pressedCount = view->getPressedMouseEvents().size();
    if (pressedCount == 2)
    {
        // Set here and cleared at the last release, so the finger left over from a two-finger
        // gesture cannot start or continue a drag.
        twoFingerGesture = true;
        SxTool::mouseDown (event);
        return;
    }
    if (pressedCount != 1 || twoFingerGesture)
        return;

    pressing = true;
    pointerMoved = false;
    auto& list = callback->getEllipses();
    pressPoint = viewPointOf (event);
    // Unless a later step sets another mode, the release may treat this press as a click that
    // toggles the outlines.
    dragMode = nothing;
    if (list.empty())
        return;

    const auto pressInImage = view->viewToImage (pressPoint);

    for (auto& spotlight : list)
    {
        if (! spotlight.selected)
        {
            dragMode = nothing;
            continue;
        }

        // mouseUp compares with this copy, so it must be taken before the drag writes anything.
        // The rotation is refreshed because resizeAndTurn stores the angle alone.
        dragCopy = spotlight;
        updateEllipseRotation (spotlight);

        // Top, right, bottom, left, centre: the nearest within reach wins, ties to the first.
        static constexpr int modes[] = { topHandle, rightHandle, bottomHandle, leftHandle, moveCentre };
        float nearest = 0.0f;
        int nearestIndex = -1;
        for (int i = 0; i < 5; ++i)
        {
            const auto point = view->imageToView (i < 4 ? ellipseHandlePosition (spotlight, i) : spotlight.centre);
            const float distance = ellipseDistance (point, pressPoint);
            if (distance < grabDistance && (nearestIndex < 0 || distance < nearest))
            {
                nearest = distance;
                nearestIndex = i;
            }
        }

        // The index cannot serve as the mode itself: index 4 stands for moveCentre, whose value is
        // 5.
        if (nearestIndex >= 0)
            dragMode = modes[nearestIndex];
        else
            dragMode = isInsideEllipse (spotlight, pressInImage) ? (int) moveCentre : (int) nothing;

        // Keeps the centre from jumping to the pointer. With the centre at (100, 100) and a press
        // at (110, 95) the offset is (-10, 5), so dragging to (150, 120) puts the centre at (140,
        // 125).
        centreOffset = DocumentPoint::of (spotlight.centre.x - pressInImage.x, spotlight.centre.y - pressInImage.y);
        if (dragMode != nothing)
            return;
    }

    for (auto& spotlight : list)
    {
        updateEllipseRotation (spotlight);
        if (! isInsideEllipse (spotlight, pressInImage))
            continue;

        // Leaves this spotlight as the single selected one. selectionChanged stops this press from
        // dragging and its release from toggling the outlines.
        for (auto& other : list)
            if (&other != &spotlight && other.selected)
            {
                other.selected = false;
                dragMode = selectionChanged;
            }
        spotlight.selected = true;
        dragCopy = spotlight;
        return;
    }
}

void SxEllipseTool::resizeAndTurn (SpotlightEllipse& e, const juce::MouseEvent& event)
{
    auto* view = GenericAppDocument::of (getDocument());
    const auto p = viewPointOf (event);
    const auto c = view->imageToView (e.centre);
    // x comes first, so g is measured from the y axis. Level with the centre on its right, g is pi
    // / 2 and a dragged right handle gives angle 0; on its left, g is -pi / 2 and a dragged left
    // handle gives 2 pi, which is no turn either.
    const float g = std::atan2 (p.x - c.x, p.y - c.y);
    const bool vertical = dragMode == topHandle || dragMode == bottomHandle;
    const float length = ellipseDistance (view->viewToImage (p), e.centre);

    double angle;
    if (vertical)
        angle = dragMode == topHandle ? (double) -g : pi - (double) g;
    else
    {
        const double h = pi / 2.0 - (double) g;
        angle = (double) (float) (dragMode == rightHandle ? h : h + pi);
    }

    // The dragged radius follows only beyond the minimum; Shift scales the other radius by
    // the same ratio, so it never collapses when the dragged one does not move.
    float& dragged = vertical ? e.radii.y : e.radii.x;
    float& other = vertical ? e.radii.x : e.radii.y;
    // A length of 20 or less still turns the spotlight but leaves both radii alone. With radii 50
    // and 30, dragging the 50 out to 100 with Shift gives a ratio of 2 and makes the other 60.
    if (length > minimumRadius)
    {
        const float previous = dragged;
        dragged = length;
        if (event.mods.isShiftDown() && previous > 0.0f)
            other = std::max (1.0f, other * (length / previous));
    }

    e.angle = angle;
}

void SxEllipseTool::mouseDrag (const juce::MouseEvent& event)
{
    auto* view = GenericAppDocument::forToolEvent (*this, event);
    if (view == nullptr || callback == nullptr)
    {
        SxTool::mouseDrag (event);
        return;
    }

    const auto pressedCount = view->getPressedMouseEvents().size();
    if (pressedCount == 2)
    {
        SxTool::mouseDrag (event);
        return;
    }
    if (pressedCount != 1 || twoFingerGesture || ! pressing)
        return;

    // Stays set for the whole press, so moving away and back to the start is still not a click.
    if (event.getPosition() != event.getMouseDownPosition())
        pointerMoved = true;

    auto* e = editedSpotlight();
    if (dragMode == nothing || dragMode == selectionChanged || e == nullptr)
    {
        repaintDocument();
        return;
    }

    if (dragMode == moveCentre)
    {
        const auto p = viewPointOf (event);
        auto centre = view->viewToImage (p);
        centre.x += centreOffset.x;
        centre.y += centreOffset.y;
        e->centre = centre;
        pressPoint = p;
    }
    else
    {
        resizeAndTurn (*e, event);
    }
    repaintDocument();
}

void SxEllipseTool::mouseUp (const juce::MouseEvent& event)
{
    auto* view = GenericAppDocument::forToolEvent (*this, event);
    if (view == nullptr || callback == nullptr)
    {
        SxTool::mouseUp (event);
        return;
    }

    const auto stillPressed = view->getPressedMouseEvents().size();
    if (stillPressed == 1)
    {
        SxTool::mouseUp (event);
    }
    else if (stillPressed == 0 && ! twoFingerGesture && pressing)
    {
        // A click is a press the pointer never moved from, however long it was held.
        const bool click = ! pointerMoved && event.getPosition() == event.getMouseDownPosition();
        // A click that hit nothing toggles the outlines; any other release that gets here shows
        // them.
        outlinesHidden = dragMode == nothing && click ? ! outlinesHidden : false;
        repaintDocument();

        if (dragMode != nothing && dragMode != selectionChanged)
        {
            if (auto* e = editedSpotlight(); e != nullptr && differs (*e, dragCopy))
                callback->ellipsesChanged();
            pressPoint = DocumentPoint();
        }
    }

    pressing = false;
    if (stillPressed == 0)
        twoFingerGesture = false;
}

void SxEllipseTool::paintOverlay (juce::Graphics& g, const PixelRegion&)
{
    auto* view = GenericAppDocument::of (getDocument());
    if (outlinesHidden || view == nullptr || callback == nullptr || callback->getEllipses().empty())
        return;

    auto& list = callback->getEllipses();
    const juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::mitered;
    const juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::butt;

    for (const auto& spotlight : list)
    {
        // The ellipse is built unturned, because addEllipse needs an axis-parallel box, and is
        // then turned in view coordinates around its centre.
        auto upright = spotlight;
        upright.angle = 0.0;
        updateEllipseRotation (upright);
        const auto top = view->imageToView (ellipseHandlePosition (upright, 0));
        const auto right = view->imageToView (ellipseHandlePosition (upright, 1));
        const auto bottom = view->imageToView (ellipseHandlePosition (upright, 2));
        const auto left = view->imageToView (ellipseHandlePosition (upright, 3));
        const auto centre = view->imageToView (spotlight.centre);

        juce::Path outline;
        outline.addEllipse (juce::Rectangle<float>::leftTopRightBottom (std::min (left.x, right.x), std::min (top.y, bottom.y),
                                                                        std::max (left.x, right.x), std::max (top.y, bottom.y)));
        outline.applyTransform (juce::AffineTransform::rotation ((float) spotlight.angle, centre.x, centre.y));

        g.setColour (juce::Colour ((juce::uint8) 128, (juce::uint8) 128, (juce::uint8) 128, (juce::uint8) 150));
        // The 3 px grey line under the 2 px white one leaves half a pixel of grey on both sides.
        g.strokePath (outline, juce::PathStrokeType (3.0f, joint, cap));
        g.setColour (juce::Colour ((juce::uint8) 255, (juce::uint8) 255, (juce::uint8) 255, (juce::uint8) 150));
        g.strokePath (outline, juce::PathStrokeType (2.0f, joint, cap));
    }

    // Handles come after the outlines so that no outline crosses them. Looping by value keeps the
    // rotation update out of the list.
    for (auto spotlight : list)
    {
        if (! spotlight.selected)
            continue;

        updateEllipseRotation (spotlight);
        DocumentPoint points[5];
        for (int i = 0; i < 4; ++i)
            points[i] = view->imageToView (ellipseHandlePosition (spotlight, i));
        points[4] = view->imageToView (spotlight.centre);

        // Grey discs for the five points come first and the white ones after, so where handles
        // overlap no grey disc covers a white one. Diameters 16 and 14 leave a 1 px ring.
        for (const auto& p : points)
        {
            g.setColour (juce::Colour (128, 128, 128));
            g.fillEllipse (p.x - 8.0f, p.y - 8.0f, 16.0f, 16.0f);
        }
        for (const auto& p : points)
        {
            g.setColour (juce::Colours::white);
            g.fillEllipse (p.x - 7.0f, p.y - 7.0f, 14.0f, 14.0f);
        }
    }
}
