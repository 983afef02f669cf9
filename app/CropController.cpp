/*
 * Lets the user place a crop rectangle over a fitted picture and reports when it is to be applied.
 * The inner component holds the picture box and the rectangle in its own pixels; presses choose a
 * drag mode, drags change the rectangle, and callers exchange it as fractions of the box. The
 * outer panel builds the controls around it, passes the chosen aspect on and calls its callback on
 * Apply. The panel needs its size before createCropPanel, and restoreCrop acts only on children
 * which that call has made.
 */
#include "app/CropController.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "foundation/SxImageRgbaBytes.h"
#include "uikit/KitControlsArt.h"
#include "uikit/KitToolRowArt.h"
#include "uikit/SxCallOutBox.h"
#include "uikit/SxColorComponent.h"
#include "uikit/SxImageButton.h"
#include "uikit/SxLabel.h"
#include "uikit/SxScrollingSegmentController.h"

#include <algorithm>
#include <cmath>

namespace
{
// The cast cuts toward zero, so 2.9 becomes 2 and -0.5 becomes 0, which is not the same as
// rounding down.
int truncated (float v) noexcept { return (int) v; }

/** Whole pixels from first to last, both included. */
int span (float first, float last) noexcept { return truncated (last - first + 1.0f); }

// Either value means that no layout has been done: resetCropRect may then lay the picture out, and
// paint draws nothing.
bool isUnset (const PixelRegion& r) noexcept { return r == PixelRegion {} || r == PixelRegion::unbounded(); }

juce::Rectangle<float> areaOf (const PixelRegion& r)
{
    // The region's last pixel is included but a Rectangle's right and bottom are not, so 1 is
    // added: 10 to 19 becomes 10 to 20, ten pixels wide.
    return juce::Rectangle<float>::leftTopRightBottom (r.left, r.top, r.right + 1.0f, r.bottom + 1.0f);
}

/** The region centred in a vw x vh component with the margins taken off each side twice: once
    from the size kept, once by the shift of the centring. */
PixelRegion centredIn (int vw, int vh, const PixelRegion& r, float mx, float my) noexcept
{
    const int cw = span (r.left, r.right), ch = span (r.top, r.bottom);
    PixelRegion c;
    // With vw 400, a 300 pixel region and mx 10, left is 50 + 10 = 60 and right is 60 + 300 - 1 -
    // 20 = 339. That is 280 pixels with 60 free on both sides.
    c.left = (float) ((vw - cw) / 2) + mx;
    c.top = (float) ((vh - ch) / 2) + my;
    c.right = c.left + (float) cw - 1.0f - 2.0f * mx;
    c.bottom = c.top + (float) ch - 1.0f - 2.0f * my;
    return c;
}
} // namespace

// The picture and its rectangle ----------------------------------------------------------

CropInsideComponent::CropInsideComponent (CropController* ownerPanel, SxImageRgbaBytes* source)
    : SxComponent ("cropInsideComponent"), owner (ownerPanel), cropSource (source)
{
    // Painting covers just the picture box and its handles, so the component must let what lies
    // behind it show in the remaining area.
    setOpaque (false);
}

CropInsideComponent::~CropInsideComponent() = default;

int CropInsideComponent::boxWidth() const noexcept { return span (pictureBox.left, pictureBox.right); }
int CropInsideComponent::boxHeight() const noexcept { return span (pictureBox.top, pictureBox.bottom); }

void CropInsideComponent::resetCropRect()
{
    // A box that is already set ends the call, so a user's rectangle survives repeated calls. An
    // empty source or a component without size leaves the box unset, and a later call can still do
    // the layout.
    if (! isUnset (pictureBox) || cropSource == nullptr || cropSource->isEmpty() || getWidth() <= 0 || getHeight() <= 0)
        return;

    const int w = cropSource->getWidth(), h = cropSource->getHeight();
    const int vw = getWidth(), vh = getHeight();
    const float fit = std::min ((float) vw / (float) w, (float) vh / (float) h);
    const float a = (float) w / (float) h;
    // The longer side gets a margin of 10 and the shorter one less, in proportion, so that the
    // inset keeps the picture's ratio. A 600 x 400 source has a = 1.5, mx = 10 and my = 6.67.
    const float mx = a < 1.0f ? 10.0f * a : 10.0f;
    const float my = a < 1.0f ? 10.0f : 10.0f / a;

    const auto fitted = GenericAppDocument::letterBoxedRectangle (w, h, fit);
    PixelRegion inset;
    inset.left = fitted.left + mx;
    inset.top = fitted.top + my;
    // The margins come off here once and again in centredIn. With mx 10, a fitted width of 400
    // becomes 380 in the inset and 360 in the final box.
    inset.right = inset.left + (float) span (fitted.left, fitted.right) - 1.0f - 2.0f * mx;
    inset.bottom = inset.top + (float) span (fitted.top, fitted.bottom) - 1.0f - 2.0f * my;

    auto box = centredIn (vw, vh, inset, mx, my);

    // A panel too small for the margins shows the fitted picture a little smaller instead.
    if (box.left > box.right || box.top > box.bottom)
        box = centredIn (vw, vh, { fitted.left * 0.85f, fitted.top * 0.85f, fitted.right * 0.85f, fitted.bottom * 0.85f },
                         0.0f, 0.0f);

    pictureBox = box;
    // The rectangle starts equal to the box, which selects the whole picture.
    cropRect = box;

    juce::Image copy;
    cropSource->toJuceImage (copy);
    // A 360 x 240 box gets a 540 x 360 picture. If a side truncates to 0 or the copy is invalid,
    // the picture stays null and paint leaves it out.
    const int pw = truncated (1.5f * (float) boxWidth()), ph = truncated (1.5f * (float) boxHeight());
    picture = copy.isValid() && pw > 0 && ph > 0
                  ? copy.convertedToFormat (juce::Image::ARGB).rescaled (pw, ph, juce::Graphics::highResamplingQuality)
                  : juce::Image();
    repaint();
}

void CropInsideComponent::setCropRect (const PixelRegion& n)
{
    // The fractions need a picture box to refer to, so the layout has to come first.
    resetCropRect();
    // The scale is the pixel count less one because the right and bottom edges are inclusive. In a
    // box of 360 pixels starting at 20, fraction 1 gives 20 + 359 = 379, the last pixel.
    const float bw = (float) (boxWidth() - 1), bh = (float) (boxHeight() - 1);
    cropRect = { pictureBox.left + n.left * bw, pictureBox.top + n.top * bh, pictureBox.left + n.right * bw,
                 pictureBox.top + n.bottom * bh };
    repaint();
}

PixelRegion CropInsideComponent::getCropRect() const
{
    const float bw = (float) (boxWidth() - 1), bh = (float) (boxHeight() - 1);

    // A box of one pixel has no fractions: the whole picture.
    if (bw <= 0.0f || bh <= 0.0f)
        return { 0.0f, 0.0f, 1.0f, 1.0f };

    // The exact inverse of setCropRect. Measuring the right and bottom edges from the box's own
    // right and bottom would differ by the box's fraction of a pixel, and a rectangle reopened
    // and applied again would shrink each time.
    return { (cropRect.left - pictureBox.left) / bw, (cropRect.top - pictureBox.top) / bh,
             (cropRect.right - pictureBox.left) / bw, (cropRect.bottom - pictureBox.top) / bh };
}

float CropInsideComponent::getAspectRatio() const
{
    switch (aspectMode)
    {
        case 0:
        {
            // The free aspect has no ratio of its own, so the current rectangle is measured in
            // whole pixels. A height that truncates to 0 gives 1 instead of a division by zero.
            const int h = span (cropRect.top, cropRect.bottom);
            return h != 0 ? (float) span (cropRect.left, cropRect.right) / (float) h : 1.0f;
        }
        case 2: return 0.6666667f;
        case 3: return 1.5f;
        case 4: return 0.75f;
        case 5: return 1.25f;
        case 6: return 1.777777f;
        default: return 1.0f;
    }
}

void CropInsideComponent::setAspectMode (int mode)
{
    // The mode is stored before anything else because getAspectRatio below reads it, and it is
    // kept even when no rectangle can be placed.
    aspectMode = mode;
    if (mode == 0 || boxHeight() <= 0)
        return;

    constexpr float k = 0.79999995f; // the float just below 0.8
    // q is the wanted ratio expressed in fractions of the box. For a square in a 360 x 240 box it
    // is 1 / 1.5 = 0.667, so the height runs from 0.1 to 0.9 and the width from about 0.233 to
    // 0.767, both near 191 pixels.
    const float q = getAspectRatio() / ((float) boxWidth() / (float) boxHeight());

    if (q >= 1.0f)
        setCropRect ({ 0.1f, 0.5f - 0.5f * k / q, 0.9f, 0.5f + 0.5f * k / q });
    else
        setCropRect ({ 0.5f - 0.5f * k * q, 0.1f, 0.5f + 0.5f * k * q, 0.9f });
}

DocumentPoint CropInsideComponent::constrainSize (DocumentPoint& size) const
{
    if (aspectMode == 0)
        return size;

    // At ratio 1 the longer side is cut to the shorter: 50 x 80 and 80 x 50 both become 50 x 50.
    // The argument itself is changed, and dragTo relies on that.
    const float r = getAspectRatio();
    if (size.y > size.x)
        size.y = r * size.x;
    else
        size.x = r * size.y;
    return size;
}

DocumentPoint CropInsideComponent::heightForWidth (const DocumentPoint& normalized) const
{
    if (aspectMode == 0 || boxHeight() <= 0)
        return normalized;

    // Equal fractions are unequal pixels unless the box is square, hence the division by the box's
    // ratio. For a square in a 360 x 240 box, width 0.4 gives height 0.4 / 0.667 = 0.6, and both
    // are 144 pixels.
    const float q = getAspectRatio() / ((float) boxWidth() / (float) boxHeight());
    return DocumentPoint::of (normalized.x, normalized.x / q);
}

void CropInsideComponent::mouseDown (const juce::MouseEvent& event)
{
    pressAt ({ event.x, event.y });
}

void CropInsideComponent::mouseDrag (const juce::MouseEvent& event)
{
    dragTo ({ event.x, event.y });
}

void CropInsideComponent::pressAt (juce::Point<int> where)
{
    // dragTo measures a move from this point, so a press has to come before the drags.
    lastPoint = DocumentPoint::of ((float) where.x, (float) where.y);
    const float x = lastPoint.x, y = lastPoint.y;
    const auto& r = cropRect;
    // The corner is measured in whole pixels from the left edge: with left 10 and right 100.6 the
    // span is 91 and xr is 100.
    const float xr = r.left + (float) span (r.left, r.right) - 1.0f;
    const float yb = r.top + (float) span (r.top, r.bottom) - 1.0f;
    const juce::Point<float> corners[4] = { { r.left, r.top }, { xr, r.top }, { r.left, yb }, { xr, yb } };

    dragMode = dragNone;
    // Corners are tested before the inside, so a press near a corner resizes rather than moves.
    // Where handles overlap, the first in the list wins. The list must keep the order of the
    // DragMode values, because the index is added to dragTopLeft.
    for (int i = 0; i < 4; ++i)
        if (corners[i].getDistanceFrom ({ x, y }) <= handleReach)
        {
            dragMode = dragTopLeft + i;
            break;
        }

    if (dragMode == dragNone && ! isUnset (r) && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
        dragMode = dragMove;

    repaint();
}

void CropInsideComponent::dragTo (juce::Point<int> where)
{
    const int bw = boxWidth(), bh = boxHeight();
    const float minX = (float) truncated (pictureBox.left), maxX = (float) truncated (pictureBox.left + (float) bw - 1.0f);
    const float minY = (float) truncated (pictureBox.top), maxY = (float) truncated (pictureBox.top + (float) bh - 1.0f);
    // The pointer is held to the picture box, which also keeps a dragged corner from following it
    // outside. The inner std::max keeps the upper limit from falling below the lower one, which
    // jlimit requires.
    const float px = juce::jlimit (minX, std::max (minX, maxX), (float) where.x);
    const float py = juce::jlimit (minY, std::max (minY, maxY), (float) where.y);

    if (dragMode == dragNone)
        return;

    // The old rectangle is kept to work out which area has to be repainted.
    const auto before = cropRect;
    auto& r = cropRect;

    if (dragMode == dragMove)
    {
        // The step is the old point minus the new one, so it is subtracted from the edges: moving
        // 5 pixels to the right gives dx = -5.
        float dx = lastPoint.x - px, dy = lastPoint.y - py;
        const float lastX = pictureBox.left + (float) bw - 1.0f, lastY = pictureBox.top + (float) bh - 1.0f;
        // The step is shortened at the box edge, so the rectangle stops there with its size
        // unchanged. With the box at 20, left at 22 and dx = 6, dx becomes 2. On the other side,
        // right at 376, lastX at 379 and dx = -6 give -3.
        if (r.left - dx < pictureBox.left)
            dx = std::min (r.left - pictureBox.left, dx);
        if (r.right - dx > lastX)
            dx = -std::min (lastX - r.right, -dx);
        if (r.top - dy < pictureBox.top)
            dy = std::min (r.top - pictureBox.top, dy);
        if (r.bottom - dy > lastY)
            dy = -std::min (lastY - r.bottom, -dy);

        r.left -= dx;
        r.right -= dx;
        r.top -= dy;
        r.bottom -= dy;
        // The pointer's position is stored even when the step was shortened, so turning back at an
        // edge moves the rectangle at once.
        lastPoint = DocumentPoint::of (px, py);

        // Only the rim that the rectangle and its handles crossed changes.
        const auto oldArea = areaOf (before), newArea = areaOf (r);
        juce::RectangleList<float> changed (oldArea.getUnion (newArea).expanded (45.0f));
        // Well inside both the old and the new rectangle the picture looks the same, so that part
        // is left out. For a small rectangle nothing remains after the reduction and the whole
        // union is repainted.
        const auto kept = oldArea.getIntersection (newArea).reduced (45.0f);
        if (! kept.isEmpty())
            changed.subtract (kept);
        for (const auto& piece : changed)
            repaint (piece.getSmallestIntegerContainer());
        return;
    }

    // The dragged corner follows the pointer, at least handleReach from the fixed corner, and
    // the size between them keeps the aspect.
    const bool movesLeft = dragMode == dragTopLeft || dragMode == dragBottomLeft;
    const bool movesTop = dragMode == dragTopLeft || dragMode == dragTopRight;
    // With the right edge at 200, a pointer at 195 is held to 180, which keeps the corners 20
    // apart and stops the rectangle from turning inside out.
    const float qx = movesLeft ? std::min (px, r.right - handleReach) : std::max (px, r.left + handleReach);
    const float qy = movesTop ? std::min (py, r.bottom - handleReach) : std::max (py, r.top + handleReach);

    auto size = DocumentPoint::of (movesLeft ? r.right - qx : qx - r.left, movesTop ? r.bottom - qy : qy - r.top);
    // In the square aspect the shorter side wins. It is already at least handleReach long, and
    // since the size can only shrink here, the corner stays within the limits set above.
    constrainSize (size);

    // The opposite edges stay fixed and the moved ones are rebuilt from the size, so in the square
    // aspect the corner may lie away from the pointer.
    if (movesLeft)
        r.left = r.right - size.x;
    else
        r.right = r.left + size.x;
    if (movesTop)
        r.top = r.bottom - size.y;
    else
        r.bottom = r.top + size.y;
    lastPoint = DocumentPoint::of (px, py);

    // The bands swept by the two moved edges, widened to cover the handles.
    const float top = std::min (before.top, r.top), bottom = std::max (before.bottom, r.bottom);
    const float left = std::min (before.left, r.left), right = std::max (before.right, r.right);
    const float oldX = movesLeft ? before.left : before.right, newX = movesLeft ? r.left : r.right;
    const float oldY = movesTop ? before.top : before.bottom, newY = movesTop ? r.top : r.bottom;
    // This band covers the side edge's sweep over the full height of both rectangles, and the next
    // one does the same for the top or bottom edge. A left edge going from 50 to 70 gives 50 to
    // 71, and 5 to 116 once widened.
    repaintAround (juce::Rectangle<float>::leftTopRightBottom (std::min (oldX, newX), top, std::max (oldX, newX) + 1.0f, bottom + 1.0f));
    repaintAround (juce::Rectangle<float>::leftTopRightBottom (left, std::min (oldY, newY), right + 1.0f, std::max (oldY, newY) + 1.0f));
}

void CropInsideComponent::repaintAround (const juce::Rectangle<float>& area)
{
    // Handles reach 10 pixels beyond a corner and the outline has its own thickness; too small a
    // margin would leave traces of them behind.
    repaint (area.expanded (45.0f).getSmallestIntegerContainer());
}

void CropInsideComponent::paint (juce::Graphics& g)
{
    if (isUnset (pictureBox))
        return;

    const juce::Rectangle<int> box (truncated (pictureBox.left), truncated (pictureBox.top), boxWidth(), boxHeight());
    const juce::Rectangle<int> crop (truncated (cropRect.left), truncated (cropRect.top), span (cropRect.left, cropRect.right),
                                     span (cropRect.top, cropRect.bottom));

    auto drawPicture = [&]
    {
        if (picture.isValid())
            g.drawImage (picture, box.getX(), box.getY(), box.getWidth(), box.getHeight(), 0, 0, picture.getWidth(),
                         picture.getHeight());
    };

    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        g.reduceClipRegion (crop);
        drawPicture();
    }

    {
        // The veil: (15, 15, 15) at alpha 160 drawn at 60 % opacity.
        juce::Graphics::ScopedSaveState state (g);
        // The resulting alpha is 0.6 * 160 / 255, about 0.38.
        g.setColour (juce::Colour (15, 15, 15).withAlpha (0.6f * 160.0f / 255.0f));
        g.fillRect (box);
        // The clip is narrowed after the fill, so the veil covers the whole box and the picture is
        // then drawn over it within the rectangle.
        g.reduceClipRegion (crop);
        // Images are drawn with the current fill's opacity, so without this the picture would take
        // on the veil's alpha.
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        drawPicture();
    }

    const float l = cropRect.left, t = cropRect.top;
    // The outline uses the edge just past the last pixel: a rectangle from 10 to 109 has xr = 110
    // here, while pressAt measures from 109.
    const float xr = l + (float) span (cropRect.left, cropRect.right);
    const float yb = t + (float) span (cropRect.top, cropRect.bottom);
    g.setColour (juce::Colours::white);
    g.drawLine (l, t, xr, t, 3.0f);
    g.drawLine (xr, t, xr, yb, 3.0f);
    g.drawLine (xr, yb, l, yb, 3.0f);
    g.drawLine (l, yb, l, t, 3.0f);

    const auto handle = SX_KIT_ART (cropHandle);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    const juce::Point<float> corners[4] = { { l, t }, { xr, t }, { l, yb }, { xr, yb } };
    // The handle art is stretched to 20 x 20 and centred on the corner, so part of it lies outside
    // the rectangle and beyond the clip used above.
    for (const auto& c : corners)
        g.drawImage (handle, truncated (c.x - 10.0f), truncated (c.y - 10.0f), 20, 20, 0, 0, handle.getWidth(),
                     handle.getHeight());
}

// The panel ------------------------------------------------------------------------------

CropController::CropController (SxImageRgbaBytes* source, SxControlChangedCallback* callback)
    : SxComponent ("cropController"), controlCallback (callback), cropSource (source)
{
}

CropController::~CropController() = default;

void CropController::createCropPanel()
{
    // Later children lie above earlier ones, so the backdrop has to be added first or it would
    // cover the others.
    auto* backdrop = new SxColorComponent();
    backdrop->setColor (argb::pack (255, 32, 32, 32));
    backdrop->setOpaque (true);
    addAndMakeVisible (backdrop);
    sx::setBounds (*backdrop, "0, 0, left + parent.width, top+parent.height");

    auto* titleBar = new SxColorComponent();
    titleBar->setColor (argb::pack (255, 72, 72, 72));
    addAndMakeVisible (titleBar);
    sx::setBounds (*titleBar, "0, 0, left + parent.width, top + 26");

    auto* title = new SxLabel ("presetEffectTitleLabel", "Crop");
    title->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    title->setFont (juce::Font (14.0f));
    title->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (title);
    sx::setBounds (*title, "(parent.width / 2) - (width / 2), 3, left + 190, top + 23");

    const auto apply = SX_KIT_ART (cropApply);
    auto* button = new SxImageButton ("applyButton");
    button->setImages (false, true, true, apply, 1.0f, juce::Colours::transparentBlack, apply, 1.0f,
                       juce::Colours::transparentBlack, SX_KIT_ART (cropApplyPressed), 1.0f,
                       juce::Colours::transparentBlack);
    addAndMakeVisible (button);
    sx::setBounds (*button, "(parent.width / 2) - (width / 2), parent.height - 31 - 10 + 1, left + 92, top + 31");
    button->addListener (this);
    applyButton = button;

    sx::addButtonCaption (*button, "cancelImageListLabel", "Apply", 0.5f);

    aspectControl = new SxScrollingSegmentController (true);
    aspectControl->setSegmentWidth (100);
    aspectControl->setCallback (this);
    addAndMakeVisible (aspectControl);
    sx::setBounds (*aspectControl, "0, parent.height - 76, left + parent.width, top + 27");
    // The order of the segments matters: a segment's index is used directly as the aspect mode, 0
    // for the free rectangle and 1 for the square.
    aspectControl->addSegment ("Custom");
    aspectControl->addSegment ("Square");
    aspectControl->build();
    aspectControl->setEnabled (true);

    inside = new CropInsideComponent (this, cropSource);
    addAndMakeVisible (inside);
    // In a panel 400 high the picture area runs from 27 to 321, the aspect control from 324 to 351
    // and the button from 360 to 391. A change to one of these strings has to leave room for the
    // others.
    sx::setBounds (*inside, "4, 27, left+parent.width - 8, top + parent.height - (79 + 27)");
    inside->setOpaque (false);

    setWantsKeyboardFocus (true);
    // Key presses go to the focused component, so the panel takes the focus for Escape to reach
    // keyPressed.
    grabKeyboardFocus();
    // The layout comes last because it needs the bounds given to the component above.
    inside->resetCropRect();
}

void CropController::restoreCrop (const PixelRegion& normalized, int mode)
{
    if (aspectControl != nullptr)
        aspectControl->setSelectedIndex (mode);
    if (inside != nullptr)
    {
        // Setting a mode other than 0 places a new centred rectangle, so the saved one has to
        // follow it. In the opposite order it would be lost.
        inside->setAspectMode (mode);
        inside->setCropRect (normalized);
    }
}

PixelRegion CropController::getCrop (int& mode) const
{
    // Before the children exist the answer is mode 0 and the whole picture.
    mode = inside != nullptr ? inside->getAspectMode() : 0;
    return inside != nullptr ? inside->getCropRect() : PixelRegion { 0.0f, 0.0f, 1.0f, 1.0f };
}

void CropController::buttonClicked (juce::Button* button)
{
    if (button == nullptr || button->getName() != "applyButton")
        return;

    auto* app = GenericAppComponent::getInstance();
    if (app != nullptr && app->cropResetsLayers())
    {
        // With no callback given, the box runs modally and its answer is returned here, before
        // anything is applied.
        const bool agreed = juce::NativeMessageBox::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Crop Image?",
                                                                     "This will clear your layers back to the defaults",
                                                                     nullptr, nullptr);
        if (! agreed)
        {
            // Refusing dismisses the call-out and returns before the callback, so no crop is
            // reported. If the parent is not a call-out, the panel stays open.
            if (auto* box = dynamic_cast<SxCallOutBox*> (getParentComponent()))
                box->inputReleasedWhenModal();
            return;
        }
    }

    if (controlCallback != nullptr)
        controlCallback->controlChanged (button);
}

void CropController::segmentChanged (int index, SxScrollingSegmentController* controller)
{
    // The aspect control gets its callback before the picture component is created, so a report
    // that early has to be ignored.
    if (controller == aspectControl && inside != nullptr)
        inside->setAspectMode (index);
}

bool CropController::keyPressed (const juce::KeyPress& key)
{
    // Returning false lets other keys pass on to the parent components.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    // Closing here would delete the panel inside its own key handler: the message closes it.
    (new CancelCropDialogMessage (controlCallback, this))->post();
    return true;
}

CancelCropDialogMessage::CancelCropDialogMessage (SxControlChangedCallback* callback, CropController* panel)
    : controlCallback (callback), controller (panel)
{
}

// JUCE messages are reference counted, so the queue keeps the posted object alive until this has
// run and then releases it.
void CancelCropDialogMessage::messageCallback()
{
    // The SafePointer becomes null when the panel is deleted between the posting and the delivery.
    if (auto* panel = controller.getComponent())
        if (auto* box = dynamic_cast<SxCallOutBox*> (panel->getParentComponent()))
            box->inputReleasedWhenModal();
}
