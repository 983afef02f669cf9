/*
 * Turns presses, drags and pinches into pans and zooms of the document view that the event belongs
 * to. mouseDown stores a starting point, mouseDrag moves the view by the step since that point and
 * stores it afresh, and mouseUp settles the zoom and clears the gesture. lastX and lastY double as
 * the gesture flag, so a drag does nothing until mouseDown has set them. Where no view is found,
 * these three handlers pass the event on to SxTool.
 */
#include "app/SxPanTool.h"

#include "app/GenericAppDocument.h"
#include "app/ToolMousePoint.h"
#include "layers/SpotlightEllipse.h"

#include <cmath>

SxPanTool::SxPanTool (const juce::String& name, const juce::Image& normal, const juce::Image& over,
                      const juce::Image& down)
    : SxTool (name, normal, over, down)
{
}

// The smaller ratio wins, so the picture fits both ways: a 1000 x 800 view and a 2000 x 1000
// picture give min (0.425, 0.68) = 0.425. The picture's sides are divisors and must be above zero,
// which mouseUp checks first.
float SxPanTool::fitFactor (float viewWidth, float viewHeight, float pictureWidth, float pictureHeight) noexcept
{
    const auto across = (float) (0.85 * (double) viewWidth / (double) pictureWidth);
    const float down = 0.85f * viewHeight / pictureHeight;
    return std::min (across, down);
}

void SxPanTool::mouseDown (const juce::MouseEvent& event)
{
    auto* view = GenericAppDocument::forToolEvent (*this, event);
    if (view == nullptr)
    {
        SxTool::mouseDown (event);
        return;
    }

    lastX = lastY = 0;
    const auto pressed = view->getPressedMouseEvents();
    if (pressed.size() == 2)
    {
        lastX = (pressed[0].x + pressed[1].x) / 2;
        lastY = (pressed[0].y + pressed[1].y) / 2;
        pinchDistance = ellipseDistance (viewPointOf (pressed[0]), viewPointOf (pressed[1]));
    }
    else if (pressed.size() == 1 && onePointerPanning)
    {
        lastX = event.x;
        lastY = event.y;
    }
}

void SxPanTool::mouseDrag (const juce::MouseEvent& event)
{
    auto* view = GenericAppDocument::forToolEvent (*this, event);
    if (view == nullptr)
    {
        SxTool::mouseDrag (event);
        return;
    }

    if (! gestureUnderWay())
        return;

    const auto pressed = view->getPressedMouseEvents();
    // Once the threshold is passed, `panning` keeps the drag alive even when the pointer comes
    // back near its start.
    if (onePointerPanning && pressed.size() == 1 && (event.getDistanceFromDragStart() > panThreshold || panning))
    {
        panning = true;
        auto delta = DocumentPoint::of ((float) (event.x - lastX), (float) (event.y - lastY));
        view->panBy (delta);
        lastX = event.x;
        lastY = event.y;
        return;
    }

    if (pressed.size() != 2 || event.source.getIndex() != 0)
        return;

    const float distance = ellipseDistance (viewPointOf (pressed[0]), viewPointOf (pressed[1]));
    // Two fingers that started on one spot give no ratio to zoom by; the next move does.
    if (pinchDistance > 0.0f)
        view->zoomToScale (pinchScale (view->getScale(), distance / pinchDistance));
    // Each ratio compares two successive moves, not the whole pinch: fingers going from 100 to 110
    // apart multiply the current scale by 1.1.
    pinchDistance = distance;

    const int mx = (pressed[0].x + pressed[1].x) / 2, my = (pressed[0].y + pressed[1].y) / 2;
    auto delta = DocumentPoint::of ((float) (mx - lastX), (float) (my - lastY));
    view->panBy (delta);
    lastX = mx;
    lastY = my;
}

float SxPanTool::pinchScale (float scale, float ratio) noexcept
{
    const float z = ratio * scale;
    return z > 3.0f ? 3.0f : (z < 0.125f ? 0.125f : z);
}

void SxPanTool::mouseMagnify (const juce::MouseEvent& event, float scaleFactor)
{
    auto* view = GenericAppDocument::forToolEvent (*this, event);
    if (view == nullptr || ! std::isfinite (scaleFactor) || scaleFactor <= 0.0f)
        return;

    // The pinch sets the scale itself: zoomTo would round it up to the next zoom step, so every
    // move would zoom in and pinching could never zoom out.
    view->zoomToScale (pinchScale (view->getScale(), scaleFactor));
}

void SxPanTool::mouseUp (const juce::MouseEvent& event)
{
    auto* view = GenericAppDocument::forToolEvent (*this, event);
    if (view == nullptr)
    {
        SxTool::mouseUp (event);
        return;
    }

    const auto size = view->getImageSize();
    if (size.x > 0.0f && size.y > 0.0f)
    {
        const float f = fitFactor ((float) view->getWidth(), (float) view->getHeight(), size.x, size.y);
        if (event.getNumberOfClicks() >= 2)
        {
            // With f = 0.5, a scale of 0.7 goes back to the fit, while 0.55 counts as fitted and
            // zooms to 1.0.
            if (view->getScale() >= f + 0.1f || f - 0.1f >= view->getScale())
                view->fitToView (true);
            else
                view->zoomAboutPoint (viewPointOf (event), true, 2.0f * f);
        }
        else if (gestureUnderWay() && view->getPressedMouseEvents().size() == 1 && f >= view->getScale())
        {
            view->fitToView (true);
        }
    }

    pinchDistance = 0.0f;
    lastX = lastY = 0;
    panning = false;
}
