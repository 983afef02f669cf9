/*
 * Shows the picture with zoom and pan and sends the mouse to the current tool. The setters keep a
 * shared hold on each picture and a JUCE copy of it, and paint() stretches the copies into one
 * box: picture, overlay, mask, then layer and tool drawings. One scale and two offsets tie picture
 * and view together; zooming, fitting, panning and the animation timer all work by changing them.
 * The setters take the message-manager lock first, and give up without changing anything if they
 * don't get it.
 */
#include "app/GenericAppDocument.h"

#include "app/DocumentArt.h"
#include "app/GenericAppComponent.h"
#include "foundation/Compositing.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "uikit/Ease.h"
#include "uikit/GenericAppDocumentMouseInterceptCallback.h"
#include "uikit/SxComponent.h"
#include "uikit/SxTool.h"

#include <cmath>
#include <utility>

namespace
{
enum MouseKind { mouseUpKind, mouseMoveKind, mouseDownKind, mouseDragKind, mouseEnterKind, mouseExitKind };

/** The red tint of the mask overlay: red 255 at alpha 89. */
constexpr PackedArgb maskTint = 0xFF59;

/** Whether the caller may touch the view now: the message-manager lock of the current thread,
    given up when the thread is asked to stop. */
struct ViewLock
{
    // On the message thread there is no juce::Thread object, so null is passed and the lock is
    // gained at once. It is held until the ViewLock goes out of scope, and callers must check
    // held() before they touch the view.
    ViewLock() : lock (juce::Thread::getCurrentThread()) {}
    bool held() const { return lock.lockWasGained(); }
    juce::MessageManagerLock lock;
};

// Rounds towards zero, so -0.5 gives 0 and not -1.
int truncated (float v) noexcept { return (int) v; }

/** A fresh premultiplied copy of the picture, or the existing copy refreshed when it has the
    picture's size. */
void refreshView (SxImageRgbaBytes& image, juce::Image& view, const PixelRegion* region)
{
    // Only this branch uses the region. It relies on the rest of the copy being up to date
    // already.
    if (view.isValid() && view.getWidth() == image.getWidth() && view.getHeight() == image.getHeight()
        && view.getFormat() == juce::Image::ARGB)
    {
        image.copyToJuceImage (view, region, true);
        return;
    }

    // A copy of our own, not a view onto the picture's pixels: the picture may change under a
    // render thread while the copy is drawn.
    view = juce::Image (juce::Image::ARGB, std::max (1, image.getWidth()), std::max (1, image.getHeight()), true);
    // The whole picture is copied whatever the region says, because the new image starts out
    // blank.
    image.copyToJuceImage (view, nullptr, true);
}
} // namespace

GenericAppDocument::GenericAppDocument()
{
    setName ("GenericAppDocument");
    setComponentID ("GenericAppDocument");

    auto* app = GenericAppComponent::getInstance();
    // The hint is made when no main component exists yet or when the application runs on its own,
    // but not inside other hosts.
    if (app == nullptr || app->isHost (HostKind::standalone))
        createDropHint();
}

GenericAppDocument::~GenericAppDocument()
{
    // The timers stop first, so no tick can reach a view whose pictures are already released.
    stopTimer (zoomTimerId);
    stopTimer (flushRepaintsTimerId);
    displayImage.reset();
    overlayImage.reset();
    maskImage.reset();
    sourceImage.reset();
    maskColours.reset();
    dropHint.reset();
    pressedEvents.clear();
}

void GenericAppDocument::createDropHint()
{
    dropHint = std::make_unique<juce::ImageComponent> (juce::String());
    dropHint->setImage (documentart::dropHint(), juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible (dropHint.get());
    dropHint->setSize (273, 273);
    sx::setBounds (*dropHint, "(parent.width / 2) - (width / 2), (parent.height / 2) - (height / 2), left + 273, top + 273");
    // Clicks and drags go through the hint to the view under it.
    dropHint->setInterceptsMouseClicks (false, false);
}

// Pictures ---------------------------------------------------------------------------------

void GenericAppDocument::setSourceImage (SxImageRgbaBytes* image)
{
    const ViewLock lock;
    if (! lock.held())
        return;

    // A display picture takes precedence over the source when painting, so it has to go before the
    // new source can be seen.
    setDisplayImage (nullptr);

    // The first call removes the hint for good, even when the picture passed is null.
    if (dropHint != nullptr)
    {
        removeChildComponent (dropHint.get());
        dropHint.reset();
    }

    // Passing the picture already held keeps the hold but still refreshes the copy below, which
    // makes changed pixels visible.
    if (image != sourceImage.get())
        sourceImage = OwnedImage::sharing (image);

    if (image == nullptr || image->isEmpty())
        sourceView = juce::Image();
    else
        refreshView (*image, sourceView, nullptr);

    repaint();
}

void GenericAppDocument::releaseDisplay()
{
    displayImage.reset();
    displayView = juce::Image();
}

void GenericAppDocument::setDisplayImage (SxImageRgbaBytes* image)
{
    const ViewLock lock;
    if (! lock.held())
        return;

    if (image == nullptr)
    {
        // With nothing to take away, the call ends without a repaint.
        if (displayImage == nullptr)
            return;
        releaseDisplay();
        repaint();
        return;
    }

    if (image != displayImage.get())
    {
        auto held = OwnedImage::sharing (image);
        releaseDisplay();
        displayImage = std::move (held);
    }

    refreshView (*image, displayView, nullptr);
    repaint();
}

void GenericAppDocument::setOverlayImage (SxImageRgbaBytes* image, const PixelRegion* changed)
{
    const ViewLock lock;
    if (! lock.held())
        return;

    if (image == nullptr)
    {
        if (overlayImage == nullptr)
            return;
        overlayImage.reset();
        overlayView = juce::Image();
        repaint();
        return;
    }

    if (image != overlayImage.get())
    {
        overlayImage = OwnedImage::sharing (image);
        // The changed region only describes a difference from the same picture's last copy. For
        // another picture the copy is dropped, which forces a full one below.
        overlayView = juce::Image();
    }

    if (overlayView.isValid() && overlayView.getWidth() == image->getWidth() && overlayView.getHeight() == image->getHeight())
    {
        const auto region = clippedToImage (changed, image->getWidth(), image->getHeight());
        image->copyToJuceImage (overlayView, &region, true);
    }
    else
    {
        refreshView (*image, overlayView, nullptr);
    }
    repaint();
}

void GenericAppDocument::setMaskOverlay (SxImageAlphaByte* mask, const PixelRegion* changed)
{
    const ViewLock lock;
    if (! lock.held())
        return;

    if (mask == nullptr)
    {
        maskImage.reset();
        maskColours.reset();
        maskView = juce::Image();
        repaint();
        return;
    }

    const bool sameMask = mask == maskImage.get();
    if (! sameMask)
        maskImage = OwnedAlphaImage::sharing (mask);

    const bool sizeFits = maskColours != nullptr && maskColours->getWidth() == mask->getWidth()
                          && maskColours->getHeight() == mask->getHeight();

    // The short way needs the same mask and buffers that still fit it; then only the changed
    // region is tinted and copied. In all other cases everything is rebuilt below.
    if (sameMask && sizeFits && maskView.isValid() && maskView.getWidth() == maskColours->getWidth()
        && maskView.getHeight() == maskColours->getHeight())
    {
        const auto region = clippedToImage (changed, maskColours->getWidth(), maskColours->getHeight());
        // Cleared before tinting, so that where the mask has shrunk no old tint can remain.
        maskColours->fillRegion (&region, 0);
        fillThroughMask (*maskColours, maskTint, *mask, &region);
        maskColours->copyToJuceImage (maskView, &region, true);
        repaint();
        return;
    }

    if (! sizeFits)
        maskColours.reset (new SxImageRgbaBytes (mask->getWidth(), mask->getHeight()));

    maskColours->fill (0);
    fillThroughMask (*maskColours, maskTint, *mask, nullptr);
    // Dropping the copy makes refreshView() create a new image instead of writing into the old
    // one.
    maskView = juce::Image();
    refreshView (*maskColours, maskView, nullptr);
    repaint();
}

void GenericAppDocument::repaintImageRegion (const PixelRegion& region)
{
    if (sourceImage == nullptr)
        return;

    setDisplayImage (nullptr);

    const ViewLock lock;
    // The source is checked a second time because it may have been replaced or removed while this
    // thread waited for the lock.
    if (! lock.held() || sourceImage == nullptr)
        return;

    const int iw = sourceImage->getWidth(), ih = sourceImage->getHeight();
    auto clipped = region;
    clipRectangle (clipped, PixelRegion::ofImage (iw, ih));
    sourceImage->copyToJuceImage (sourceView, &clipped, true);

    // The rectangle is rounded outwards, and the 1 is added because right and bottom name the last
    // pixel included. With left 10.4, right 20, scale 0.5 and offset 3, x0 is 8 and x1 is 14, so 6
    // pixels from x 8 are repainted.
    const float x0 = std::floor (region.left) * scale + offsetX;
    const float y0 = std::floor (region.top) * scale + offsetY;
    const float x1 = std::ceil (std::ceil (region.right + 1.0f) * scale + offsetX);
    const float y1 = std::ceil (std::ceil (region.bottom + 1.0f) * scale + offsetY);
    repaint (truncated (x0), truncated (y0), truncated (x1 - x0), truncated (y1 - y0));
}

// The display picture wins while there is one. Without a source the result is null, even though
// the copies exist as members.
const juce::Image* GenericAppDocument::getShownView() const noexcept
{
    if (sourceImage == nullptr)
        return nullptr;
    return displayView.isValid() ? &displayView : &sourceView;
}

// Measures ---------------------------------------------------------------------------------

PixelRegion GenericAppDocument::getImageBounds() const
{
    if (sourceImage == nullptr)
        return {};
    return PixelRegion::ofImage (sourceImage->getWidth(), sourceImage->getHeight());
}

PixelRegion GenericAppDocument::pictureRectangle() const
{
    return letterBoxedRectangle (sourceView.getWidth(), sourceView.getHeight(), scale);
}

// Fits the picture's proportions into its scaled size using whole numbers; the edges are
// inclusive. A 101 x 51 picture at scale 2 has sw 201 and sh 101; fh becomes 100, which fits,
// giving 0, 0, 201, 100. A 51 x 101 picture gets fh 202, more than its sh of 201, so the height is
// set to 201 and the width worked back to 100.
PixelRegion GenericAppDocument::letterBoxedRectangle (int w, int h, float scale) noexcept
{
    // A side of one pixel would make a divisor below zero, so such a picture is returned without
    // scaling.
    if (w - 1 == 0 || h - 1 == 0)
        return { 0.0f, 0.0f, (float) (w - 1), (float) (h - 1) };

    const int sw = truncated ((float) w * scale) - 1;
    const int sh = truncated ((float) h * scale) - 1;
    int fw = sw;
    int fh = sw * (h - 1) / (w - 1);
    if (fh > sh)
    {
        fw = (w - 1) * sh / (h - 1);
        fh = sh;
    }
    const int left = (sw - fw) / 2, top = (sh - fh) / 2;
    return { (float) left, (float) top, (float) (left + fw), (float) (top + fh) };
}

PixelRegion GenericAppDocument::getImageRectInView() const
{
    if (sourceImage == nullptr || ! sourceView.isValid())
        return {};

    // The offsets are added with their fractions, whereas paint() cuts them to whole pixels first,
    // so the two can differ by less than a pixel.
    auto r = pictureRectangle();
    r.left += offsetX;
    r.right += offsetX;
    r.top += offsetY;
    r.bottom += offsetY;
    return r;
}

float GenericAppDocument::getPreviewScale() const
{
    if (sourceImage == nullptr)
        return 0.0f;
    // The longer side measured against 1024: a picture 4096 wide and 3000 high gives 4.
    return (float) std::max (sourceImage->getWidth(), sourceImage->getHeight()) / 1024.0f;
}

DocumentPoint GenericAppDocument::getImageSize() const
{
    if (sourceImage == nullptr)
        return DocumentPoint::of (0.0f, 0.0f);
    return DocumentPoint::of ((float) sourceImage->getWidth(), (float) sourceImage->getHeight());
}

// The inverse of imageToView(), which needs a scale other than 0. With scale 2 and offset 10, view
// position 50 is picture position 20, and 20 leads back to 50.
DocumentPoint GenericAppDocument::viewToImage (const DocumentPoint& p) const noexcept
{
    auto r = p;
    r.x = p.x / scale - offsetX / scale;
    r.y = p.y / scale - offsetY / scale;
    return r;
}

DocumentPoint GenericAppDocument::imageToView (const DocumentPoint& p) const noexcept
{
    auto r = p;
    r.x = p.x * scale + offsetX;
    r.y = p.y * scale + offsetY;
    return r;
}

PackedArgb GenericAppDocument::getPixelAt (const DocumentPoint& p) const noexcept
{
    if (sourceImage == nullptr)
        return 0;

    const float ix = p.x / scale - offsetX / scale;
    const float iy = p.y / scale - offsetY / scale;
    // Written as a negated "inside" test so that a position that is not a number also fails and
    // gives 0.
    if (! (ix >= 0.0f && iy >= 0.0f && ix < (float) sourceImage->getWidth() && iy < (float) sourceImage->getHeight()))
        return 0;

    return sourceImage->getPixel (truncated (ix), truncated (iy));
}

std::vector<juce::MouseEvent> GenericAppDocument::getPressedMouseEvents() const
{
    // The caller gets copies, which stay valid when later mouse events replace or remove the
    // stored ones.
    std::vector<juce::MouseEvent> copies;
    copies.reserve (pressedEvents.size());
    for (const auto& event : pressedEvents)
        copies.push_back (*event);
    return copies;
}

// Zoom and pan -----------------------------------------------------------------------------

float GenericAppDocument::nextZoomInStep (float s) noexcept
{
    // A scale exactly on a step moves to the next one: 1 gives 2, and so does 1.5. From 4 upwards
    // the answer is 8. Only a value that is not a number passes every test and comes back
    // unchanged.
    if (s >= 4.0f) return 8.0f;
    if (s >= 2.0f) return 4.0f;
    if (s >= 1.0f) return 2.0f;
    if (s >= 0.75f) return 1.0f;
    if (s >= 0.5f) return 0.75f;
    if (s >= 0.25f) return 0.5f;
    if (s >= 0.125f) return 0.25f;
    if (s < 0.125f) return 0.125f;
    return s;
}

float GenericAppDocument::nextZoomOutStep (float s) noexcept
{
    // The comparisons are strict here, so a scale on a step moves down from it: 1 gives 0.75 and 4
    // gives 2. From 0.25 downwards the answer is 0.125, the lowest step.
    if (s > 16.0f) return 16.0f;
    if (s > 8.0f) return 8.0f;
    if (s > 4.0f) return 4.0f;
    if (s > 2.0f) return 2.0f;
    if (s > 1.0f) return 1.0f;
    if (s > 0.75f) return 0.75f;
    if (s > 0.5f) return 0.5f;
    if (s > 0.25f) return 0.25f;
    if (s <= 0.25f) return 0.125f;
    return s;
}

void GenericAppDocument::tellToolViewChanged()
{
    if (auto* tool = currentTool.getComponent())
    {
        // The tool has to know this view before it is told of the change, since it may have been
        // used with none so far.
        tool->setDocument (this);
        tool->documentViewChanged();
    }
}

// Finds the offsets that keep the picture point at the view's centre in place. In a view 800 wide
// with offset 100, going from scale 1 to 2 gives 400 + (100 - 400) * 2 = -200; picture position
// 300 was at the centre and still is, as 300 * 2 - 200 = 400.
DocumentPoint GenericAppDocument::getZoomAnchor (float newScale) const
{
    const float W = (float) getWidth(), H = (float) getHeight();
    return DocumentPoint::of (W / 2.0f + ((offsetX - 0.5f * W) / scale) * newScale,
                              H / 2.0f + ((offsetY - 0.5f * H) / scale) * newScale);
}

void GenericAppDocument::zoomAboutCentre (float newScale)
{
    // Worked out before the scale is changed, because getZoomAnchor() reads the old scale and
    // offsets.
    const auto anchor = getZoomAnchor (newScale);
    offsetX = anchor.x;
    offsetY = anchor.y;
    scale = newScale;
}

void GenericAppDocument::zoomIn()
{
    zoomAboutCentre (nextZoomInStep (scale));
    repaint();
    tellToolViewChanged();
}

void GenericAppDocument::zoomOut()
{
    zoomAboutCentre (nextZoomOutStep (scale));
    repaint();
    tellToolViewChanged();
}

// Keeps at least keptInside pixels of the picture within the view on each axis. In a view 800 wide
// the left edge can go no further right than 800 - keptInside, and the right edge no further left
// than keptInside.
void GenericAppDocument::clampOffsets()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const auto size = getImageSize();
    if (offsetX >= W - keptInside)
        offsetX = W - keptInside;
    if (offsetX + size.x * scale <= keptInside)
        offsetX = keptInside - size.x * scale;
    if (offsetY >= H - keptInside)
        offsetY = H - keptInside;
    if (offsetY + size.y * scale <= keptInside)
        offsetY = keptInside - size.y * scale;
}

void GenericAppDocument::zoomTo (bool animate, float newScale)
{
    // The scale passed in is the one to step up from, not the one to reach: 1 leads to 2. The
    // animated way ends with the picture centred, the direct way keeps the view's centre in place.
    const float target = nextZoomInStep (newScale);

    if (animate)
    {
        const auto size = getImageSize();
        startZoomAnimation (target, ((float) getWidth() - size.x * target) / 2.0f,
                            ((float) getHeight() - size.y * target) / 2.0f);
        return;
    }

    zoomToScale (target);
}

void GenericAppDocument::zoomToScale (float newScale)
{
    zoomAboutCentre (newScale);
    clampOffsets();
    repaint();
    tellToolViewChanged();
}

void GenericAppDocument::zoomAboutPoint (const DocumentPoint& p, bool animate, float newScale)
{
    if (! animate)
    {
        zoomTo (false, newScale);
        return;
    }

    // For a doubling, the point p stays where it is on screen. In a view 800 wide with offset 0
    // and p.x 600, the anchor is -400 and the shift (400 - 600) * 2 / 2 = -200, so the target is
    // -600; picture position 600 lands at 1200 - 600 = 600.
    const float r = newScale / scale;
    const auto anchor = getZoomAnchor (newScale);
    const float halfW = (float) (getWidth() / 2), halfH = (float) (getHeight() / 2);
    startZoomAnimation (newScale, anchor.x + (halfW - p.x) * r / 2.0f, anchor.y + (halfH - p.y) * r / 2.0f);
}

void GenericAppDocument::fitToView (bool animate)
{
    if (sourceImage == nullptr)
        return;

    const float W = (float) getWidth(), H = (float) getHeight();
    const float iw = (float) sourceImage->getWidth(), ih = (float) sourceImage->getHeight();
    // Leaves a margin by using 95 percent of the view, and the tighter side decides. A 2000 x 1000
    // picture in a 1000 x 800 view gives 0.475 and 0.76, so the scale is 0.475 with offsets 25 and
    // 162.5.
    const float fitted = std::min (0.95f * W / iw, 0.95f * H / ih);
    const float x = (W - iw * fitted) / 2.0f, y = (H - ih * fitted) / 2.0f;

    if (animate)
    {
        startZoomAnimation (fitted, x, y);
        return;
    }

    scale = fitted;
    offsetX = x;
    offsetY = y;
    repaint();
    tellToolViewChanged();
}

void GenericAppDocument::showActualSize()
{
    if (sourceImage == nullptr)
        return;

    scale = 1.0f;
    offsetX = (float) (getWidth() - sourceImage->getWidth()) / 2.0f;
    offsetY = (float) (getHeight() - sourceImage->getHeight()) / 2.0f;
    repaint();
    tellToolViewChanged();
}

// The movement is changed for the caller: an axis that hits its limit gets 0 in d, and its offset
// is set to the limit. The limits are those of clampOffsets(). The tool is not told from here,
// unlike after a zoom.
void GenericAppDocument::panBy (DocumentPoint& d)
{
    if (sourceImage == nullptr)
        return;

    const float W = (float) getWidth(), H = (float) getHeight();
    const float iw = (float) sourceImage->getWidth(), ih = (float) sourceImage->getHeight();

    if (offsetX + d.x >= W - keptInside)
    {
        d.x = 0.0f;
        offsetX = W - keptInside;
    }
    if (offsetX + d.x + iw * scale <= keptInside)
    {
        d.x = 0.0f;
        offsetX = keptInside - iw * scale;
    }
    if (offsetY + d.y >= H - keptInside)
    {
        d.y = 0.0f;
        offsetY = H - keptInside;
    }
    if (offsetY + d.y + ih * scale <= keptInside)
    {
        d.y = 0.0f;
        offsetY = keptInside - ih * scale;
    }

    offsetX += d.x;
    offsetY += d.y;
    repaint();
}

// Stores the present values and the differences to the targets, so a zoom started during another
// one carries on smoothly from where the view is now.
void GenericAppDocument::startZoomAnimation (float targetScale, float targetX, float targetY)
{
    zoom.startScale = scale;
    zoom.startX = offsetX;
    zoom.startY = offsetY;
    zoom.scaleChange = targetScale - scale;
    zoom.xChange = targetX - offsetX;
    zoom.yChange = targetY - offsetY;
    // 0 means that the clock has not started. The first tick sets it, so a delay before that tick
    // does not eat into the animation.
    zoom.startTime = 0;
    zoom.elapsed = 0;
    zoom.duration = zoomDurationMs;
    startTimer (zoomTimerId, zoomTickMs);
}

void GenericAppDocument::timerCallback (int timerId)
{
    if (timerId == flushRepaintsTimerId)
    {
        const ViewLock lock;
        // This timer fires once per start. The pending mark is cleared even if there is no window
        // to flush.
        stopTimer (flushRepaintsTimerId);
        if (repaintPending)
            if (auto* peer = getPeer())
                peer->performAnyPendingRepaintsNow();
        repaintPending = false;
        return;
    }

    if (timerId != zoomTimerId)
        return;

    // Stopped during the work and started again at the end, so slow repaints cannot pile up ticks.
    stopTimer (zoomTimerId);
    const auto now = juce::Time::getMillisecondCounter();
    if (zoom.startTime == 0)
        zoom.startTime = now;

    // The cap makes the last step land exactly on the full duration. The unsigned subtraction
    // stays right when the millisecond counter wraps round to 0.
    zoom.elapsed = (int) std::min<juce::uint32> ((juce::uint32) zoom.duration, now - zoom.startTime);
    const auto t = (float) zoom.elapsed, d = (float) zoom.duration;
    scale = ease (easeOutSine, t, zoom.startScale, zoom.scaleChange, d);
    // Offsets move in whole pixels during the animation, while the scale keeps its fraction.
    offsetX = (float) truncated (ease (easeOutSine, t, zoom.startX, zoom.xChange, d));
    offsetY = (float) truncated (ease (easeOutSine, t, zoom.startY, zoom.yChange, d));
    repaint();
    tellToolViewChanged();

    if (zoom.elapsed < zoom.duration)
        startTimer (zoomTimerId, zoomTickMs);
}

void GenericAppDocument::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;
    if (button->getComponentID() == "zoomOutButton")
        zoomOut();
    else if (button->getComponentID() == "zoomInButton")
        zoomIn();
}

void GenericAppDocument::resized()
{
    const int W = getWidth(), H = getHeight();
    // Half of the growth goes to each side, which keeps the same picture point at the centre: from
    // 800 to 1000 wide, the offset rises by 100. The first sizing has nothing to compare with and
    // leaves the offsets alone.
    if (previousWidth != 0 || previousHeight != 0)
    {
        offsetX += (float) (W - previousWidth) / 2.0f;
        offsetY += (float) (H - previousHeight) / 2.0f;
    }
    previousWidth = W;
    previousHeight = H;
}

// Painting ---------------------------------------------------------------------------------

void GenericAppDocument::paintShadow (juce::Graphics& g, float L, float T, float R, float B)
{
    const auto& pieces = documentart::shadowPieces();
    // The pieces are drawn at half their pixel size.
    const int c = documentart::shadowPieceSize / 2;
    const float cf = (float) c;

    g.setOpacity (0.7f);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    // On a very small picture an edge can come out with no length or a negative one, and is then
    // left out.
    auto draw = [&g, &pieces] (int piece, int x, int y, int w, int h)
    {
        if (w > 0 && h > 0)
            g.drawImage (pieces[(size_t) piece], x, y, w, h, 0, 0, pieces[(size_t) piece].getWidth(),
                         pieces[(size_t) piece].getHeight());
    };

    // The corners reach outside the picture and meet the edges just inside it. With L 100 and c
    // 20, the left corners cover 85 to 105 and the top edge starts at 105.
    const int left = truncated (L + 5.0f - cf), top = truncated (T + 5.0f - cf);
    const int right = truncated (R - 3.0f), bottom = truncated (B - 3.0f);
    draw (documentart::topLeft, left, top, c, c);
    draw (documentart::topRight, right, top, c, c);
    draw (documentart::bottomLeft, left, bottom, c, c);
    draw (documentart::bottomRight, right, bottom, c, c);
    const int edgeWidth = truncated ((R - 3.0f) - (L + 5.0f));
    const int edgeHeight = truncated ((B - 3.0f) - (T + 5.0f));
    draw (documentart::top, truncated (L + 5.0f), top, edgeWidth, c);
    draw (documentart::bottom, truncated (L + 5.0f), bottom, edgeWidth, c);
    draw (documentart::left, left, truncated (T + 5.0f), c, edgeHeight);
    draw (documentart::right, right, truncated (T + 5.0f), c, edgeHeight);

    // The same graphics context draws the picture next, which must not inherit the shadow's
    // opacity.
    g.setOpacity (1.0f);
}

void GenericAppDocument::paintBackground (juce::Graphics& g, const juce::Rectangle<int>& box)
{
    auto* app = GenericAppComponent::getInstance();
    // In this host, without a background colour in use, nothing is painted behind the picture's
    // transparent parts.
    if (app != nullptr && app->isHost (HostKind::touchHost) && ! app->usesBackgroundColor())
        return;

    // The alpha of 0 is the default that leaves the checkerboard visible; a stored colour with a
    // higher alpha covers it more and more.
    int red = 255, green = 255, blue = 255, alpha = 0;
    if (app != nullptr)
        if (auto* settings = app->getUserSettings())
        {
            red = settings->getIntValue ("backgroundColor.red", 255);
            green = settings->getIntValue ("backgroundColor.green", 255);
            blue = settings->getIntValue ("backgroundColor.blue", 255);
            alpha = settings->getIntValue ("backgroundColor.alpha", 0);
        }

    juce::Graphics::ScopedSaveState state (g);
    g.setColour (juce::Colour (120, 120, 120));
    g.fillRect (box);
    g.fillCheckerBoard (box.toFloat(), 8.0f, 8.0f, juce::Colour::fromFloatRGBA (0.9f, 0.9f, 0.9f, 0.4f),
                        juce::Colour::fromFloatRGBA (0.5f, 0.5f, 0.5f, 0.4f));
    g.setColour (juce::Colour ((juce::uint8) (red & 0xFF), (juce::uint8) (green & 0xFF), (juce::uint8) (blue & 0xFF),
                               (juce::uint8) (alpha & 0xFF)));
    g.fillRect (box);
}

void GenericAppDocument::paint (juce::Graphics& g)
{
    if (sourceImage == nullptr || ! sourceView.isValid())
        return;

    auto* tool = currentTool.getComponent();
    // Decided once, so the underlay and the overlay of one paint follow the same answer.
    const bool toolPaints = tool != nullptr && tool->isSelected();
    if (toolPaints)
    {
        tool->setDocument (this);
        if (! suspendToolPainting)
            tool->paintUnderlay (g);
    }

    auto r = pictureRectangle();
    // Cutting the offsets to whole pixels keeps the box on the pixel grid, so shadow, background
    // and pictures line up.
    const float L = r.left + (float) truncated (offsetX), R = r.right + (float) truncated (offsetX);
    const float T = r.top + (float) truncated (offsetY), B = r.bottom + (float) truncated (offsetY);
    // One is added because R and B are inclusive: with L 10 and R 211 the box is 202 wide, which
    // is a 101-pixel picture at scale 2.
    const juce::Rectangle<int> box (truncated (L), truncated (T), truncated (R - L + 1.0f), truncated (B - T + 1.0f));

    paintShadow (g, L, T, R, B);
    paintBackground (g, box);

    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    const auto& shown = displayView.isValid() ? displayView : sourceView;
    g.drawImage (shown, box.toFloat(), juce::RectanglePlacement::stretchToFit);
    if (overlayView.isValid())
        g.drawImage (overlayView, box.toFloat(), juce::RectanglePlacement::stretchToFit);
    if (maskView.isValid())
        g.drawImage (maskView, box.toFloat(), juce::RectanglePlacement::stretchToFit);

    paintSelectedLayer (g, { L, T, R, B });
    if (onNextPicturePaint != nullptr)
        std::exchange (onNextPicturePaint, nullptr)();

    if (toolPaints)
    {
        tool->setDocument (this);
        if (! suspendToolPainting)
            tool->paintOverlay (g, { L, T, R, B });
    }
}

void GenericAppDocument::paintSelectedLayer (juce::Graphics& g, const PixelRegion& picture)
{
    auto* app = GenericAppComponent::getInstance();
    if (app == nullptr)
        return;

    auto& stack = app->getLayerManager();
    // With several layers selected, or none, no layer draws on the document.
    if (stack.getSelectedLayers().size() != 1)
        return;
    if (auto* layer = stack.getSelectedLayer())
        layer->paintOnDocument (g, *this, picture,
                                PixelRegion::ofImage (getWidth(), getHeight()));
}

// Mouse routing ----------------------------------------------------------------------------

void GenericAppDocument::trackPressedEvents (const juce::MouseEvent& event, int kind)
{
    if (kind == mouseDownKind)
    {
        pressedEvents.push_back (std::make_unique<juce::MouseEvent> (event));
        return;
    }

    if (kind == mouseDragKind)
    {
        for (auto& stored : pressedEvents)
            if (stored->source.getIndex() == event.source.getIndex())
            {
                // The stored event is replaced as a whole, since a juce::MouseEvent cannot be
                // assigned to. Each entry thus holds the latest position of its pointer.
                stored = std::make_unique<juce::MouseEvent> (event);
                break;
            }
        return;
    }

    if (kind != mouseUpKind || pressedEvents.empty())
        return;

    // With a single entry the list is emptied whichever pointer was released, so no press can be
    // left behind.
    if (pressedEvents.size() == 1)
    {
        pressedEvents.clear();
        return;
    }

    const int source = event.source.getIndex();
    pressedEvents.erase (std::remove_if (pressedEvents.begin(), pressedEvents.end(),
                                         [source] (const std::unique_ptr<juce::MouseEvent>& stored)
                                         { return stored->source.getIndex() == source; }),
                         pressedEvents.end());
}

bool GenericAppDocument::routeToTool (const juce::MouseEvent& event, int kind)
{
    // An interceptor takes the event before anything else, so presses are not tracked and the tool
    // sees nothing while it is set.
    if (mouseIntercept != nullptr)
    {
        switch (kind)
        {
            case mouseUpKind: mouseIntercept->mouseUp (event); break;
            case mouseMoveKind: mouseIntercept->mouseMove (event); break;
            case mouseDownKind: mouseIntercept->mouseDown (event); break;
            case mouseDragKind: mouseIntercept->mouseDrag (event); break;
            case mouseEnterKind: mouseIntercept->mouseEnter (event); break;
            default: mouseIntercept->mouseExit (event); break;
        }
        return true;
    }

    // Presses are tracked before the tool is checked, so the list stays right even with no tool or
    // no picture.
    trackPressedEvents (event, kind);

    auto* tool = currentTool.getComponent();
    if (tool == nullptr || ! tool->isSelected() || sourceImage == nullptr)
        return false;

    tool->setDocument (this);
    switch (kind)
    {
        case mouseUpKind: tool->mouseUp (event); break;
        case mouseMoveKind: tool->mouseMove (event); break;
        case mouseDownKind: tool->mouseDown (event); break;
        case mouseDragKind: tool->mouseDrag (event); break;
        case mouseEnterKind: tool->mouseEnter (event); break;
        default: tool->mouseExit (event); break;
    }
    return true;
}

void GenericAppDocument::mouseMove (const juce::MouseEvent& e) { routeToTool (e, mouseMoveKind); }
void GenericAppDocument::mouseEnter (const juce::MouseEvent& e) { routeToTool (e, mouseEnterKind); }
void GenericAppDocument::mouseExit (const juce::MouseEvent& e) { routeToTool (e, mouseExitKind); }
void GenericAppDocument::mouseDown (const juce::MouseEvent& e) { routeToTool (e, mouseDownKind); }
void GenericAppDocument::mouseDrag (const juce::MouseEvent& e) { routeToTool (e, mouseDragKind); }
void GenericAppDocument::mouseUp (const juce::MouseEvent& e) { routeToTool (e, mouseUpKind); }

void GenericAppDocument::mouseMagnify (const juce::MouseEvent& e, float scaleFactor)
{
    // A pinch the platform reports as one gesture goes to the current tool like its pointers.
    auto* tool = currentTool.getComponent();
    // While an interceptor is set, the pinch is dropped and not passed to it.
    if (mouseIntercept != nullptr || tool == nullptr || ! tool->isSelected() || sourceImage == nullptr)
        return;

    tool->setDocument (this);
    tool->mouseMagnify (e, scaleFactor);
}
