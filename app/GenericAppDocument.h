#pragma once

#include "foundation/PackedArgb.h"
#include "foundation/PixelRegion.h"
#include "layers/DocumentPoint.h"
#include "layers/OwnedImage.h"
#include "uikit/SxTool.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class GenericAppDocumentMouseInterceptCallback;
class SxImageAlphaByte;
class SxImageRgbaBytes;

/** The zoomable, pannable picture view in the middle of the main window. It shows whatever
    picture the main component hands it, keeps the zoom factor and the picture's position,
    converts points between view and picture coordinates and routes its mouse events to the
    eyedropper intercept or to the current tool.

    The view holds one reference on every picture it is handed, the source included, and
    draws from copies of its own: a layer may free or re-render its buffer at any time without
    leaving the view with a dangling picture.
*/
class GenericAppDocument : public juce::Component,
                           public juce::Button::Listener,
                           public juce::MultiTimer,
                           public SxToolView
{
public:
    GenericAppDocument();
    ~GenericAppDocument() override;

    // The tools' side ------------------------------------------------------------------------
    /** The view a tool works on, when it is a document view. */
    static GenericAppDocument* of (SxToolView* view) noexcept { return dynamic_cast<GenericAppDocument*> (view); }

    /** The view a tool's mouse event came from; null for events of the tool's own button. */
    static GenericAppDocument* forToolEvent (const SxTool& tool, const juce::MouseEvent& event) noexcept
    {
        return tool.isButtonEvent (event) ? nullptr : of (tool.getDocument());
    }
    juce::Component& getToolViewComponent() override { return *this; }
    SxTool* getToolViewCurrentTool() const override { return currentTool.getComponent(); }
    void clearToolViewCurrentTool() override { currentTool = nullptr; }

    /** Called once at the end of the next paint that shows a picture, then cleared. */
    const std::function<void()>& getOnNextPicturePaint() const noexcept { return onNextPicturePaint; }
    void setOnNextPicturePaint (std::function<void()> callback) { onNextPicturePaint = std::move (callback); }

    // Pictures (callable from any thread: they take the message-manager lock) ---------------
    /** A picture drawn instead of the source while set; null clears it. */
    virtual void setDisplayImage (SxImageRgbaBytes* image);

    /** A picture drawn over the shown one; `changed` names the part that changed when the same
        image is passed again (null: all of it). Null clears. */
    virtual void setOverlayImage (SxImageRgbaBytes* image, const PixelRegion* changed);

    /** A mask shown as a red tint over the picture; `changed` as for the overlay. */
    virtual void setMaskOverlay (SxImageAlphaByte* mask, const PixelRegion* changed);

    /** (0, 0, width - 1, height - 1) of the source; all zero without one. */
    virtual PixelRegion getImageBounds() const;

    /** The picture's rectangle in view coordinates (edges inclusive); all zero without one. */
    virtual PixelRegion getImageRectInView() const;

    /** The source's longer side / 1024; 0 without a source. */
    virtual float getPreviewScale() const;

    /** (width, height, 1, 0, 0, 0) of the source; zero size without one. */
    virtual DocumentPoint getImageSize() const;

    /** The picture to show (may be null); clears the display picture and the drop hint. */
    virtual void setSourceImage (SxImageRgbaBytes* image);

    /** The source's pixels in the region (picture pixels) changed in place. */
    virtual void repaintImageRegion (const PixelRegion& region);

    void buttonClicked (juce::Button* button) override;
    void timerCallback (int timerId) override;

    // Zoom and pan ------------------------------------------------------------------------
    virtual void zoomOut();
    virtual void zoomIn();
    virtual void zoomTo (bool animate, float newScale);

    /** Zooms about the view centre to exactly this scale (no zoom step), keeping 45 view pixels
        of the picture inside; what a pinch does. */
    virtual void zoomToScale (float newScale);
    virtual DocumentPoint getZoomAnchor (float newScale) const;
    virtual void zoomAboutPoint (const DocumentPoint& viewPoint, bool animate, float newScale);
    virtual void fitToView (bool animate);
    virtual void showActualSize();

    /** Moves the picture by the delta, keeping 45 view pixels of it inside on each axis; a
        clamped component of the delta is set to 0. */
    virtual void panBy (DocumentPoint& delta);

    /** The rectangle (edges inclusive, before any offset) in which a w x h picture is drawn at
        the scale: scaled, kept in proportion on its first pixel row and column, centred. */
    static PixelRegion letterBoxedRectangle (int w, int h, float scale) noexcept;

    /** The zoom step above (below) the scale; a scale that matches no step is kept. */
    static float nextZoomInStep (float scale) noexcept;
    static float nextZoomOutStep (float scale) noexcept;

    /** Whether the eased zoom is still moving. */
    bool isZoomAnimating() const { return isTimerRunning (zoomTimerId); }

    // Conversions -------------------------------------------------------------------------
    DocumentPoint imageToView (const DocumentPoint& point) const noexcept;
    DocumentPoint viewToImage (const DocumentPoint& point) const noexcept;

    /** The source's pixel under the view point; 0 outside the picture or without one. */
    PackedArgb getPixelAt (const DocumentPoint& viewPoint) const noexcept;

    /** One copy per pointer whose button is down, in the order of the presses. */
    std::vector<juce::MouseEvent> getPressedMouseEvents() const;

    /** Loads the picture that asks the user to drop a photo here, centred in the view. */
    void createDropHint();
    juce::Component* getDropHint() const noexcept { return dropHint.get(); }

    /** The picture the view draws (the display picture while set, else the source); null
        without a source. */
    const juce::Image* getShownView() const noexcept;

    // Component ---------------------------------------------------------------------------
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseMagnify (const juce::MouseEvent& event, float scaleFactor) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // State the main component, the full-size render and the tools read and write ---------
    /** The tool that receives mouse events and paints over the picture; watched, not owned. */
    void setCurrentTool (SxTool* tool) noexcept { currentTool = tool; }
    float getScale() const noexcept { return scale; }
    void setScale (float newScale) noexcept { scale = newScale; }
    float getOffsetX() const noexcept { return offsetX; }
    float getOffsetY() const noexcept { return offsetY; }
    void setOffsetX (float x) noexcept { offsetX = x; }
    void setOffsetY (float y) noexcept { offsetY = y; }

    /** The picture shown and measured (null without one); the view holds one reference on it. */
    SxImageRgbaBytes* getSourceImage() const noexcept { return sourceImage.get(); }

    /** While true the current tool's underlay and overlay are not painted. */
    bool isToolPaintingSuspended() const noexcept { return suspendToolPainting; }
    void setToolPaintingSuspended (bool suspended) noexcept { suspendToolPainting = suspended; }

    /** Takes every mouse event instead of the tool while set; not owned. */
    void setMouseIntercept (GenericAppDocumentMouseInterceptCallback* intercept) noexcept { mouseIntercept = intercept; }

    static constexpr int zoomTimerId = 100;
    static constexpr int flushRepaintsTimerId = 5000;
    static constexpr int zoomDurationMs = 400;
    static constexpr int zoomTickMs = 30;

    /** Rows and columns of the picture that stay inside the view when panning. */
    static constexpr float keptInside = 45.0f;

private:
    struct ZoomAnimation
    {
        float startScale = 1.0f, startX = 0.0f, startY = 0.0f;
        float scaleChange = 0.0f, xChange = 0.0f, yChange = 0.0f;
        juce::uint32 startTime = 0;
        int elapsed = 0;
        int duration = zoomDurationMs;
    };

    /** The picture rectangle before the offsets are added. */
    PixelRegion pictureRectangle() const;
    void zoomAboutCentre (float newScale);
    void clampOffsets();
    void startZoomAnimation (float targetScale, float targetX, float targetY);
    void tellToolViewChanged();
    void refreshSourceView();
    void releaseDisplay();
    void paintShadow (juce::Graphics& g, float L, float T, float R, float B);
    void paintBackground (juce::Graphics& g, const juce::Rectangle<int>& box);
    /** The one selected layer draws over the picture. */
    void paintSelectedLayer (juce::Graphics& g, const PixelRegion& picture);
    void trackPressedEvents (const juce::MouseEvent& event, int kind);
    bool routeToTool (const juce::MouseEvent& event, int kind);

    std::function<void()> onNextPicturePaint;
    juce::Component::SafePointer<SxTool> currentTool;
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    bool suspendToolPainting = false;
    bool repaintPending = false;
    GenericAppDocumentMouseInterceptCallback* mouseIntercept = nullptr;

    OwnedImage sourceImage;
    juce::Image sourceView;
    OwnedImage displayImage;
    juce::Image displayView;
    OwnedImage overlayImage;
    juce::Image overlayView;
    OwnedAlphaImage maskImage;
    OwnedImage maskColours;
    juce::Image maskView;
    std::unique_ptr<juce::ImageComponent> dropHint;
    ZoomAnimation zoom;
    std::vector<std::unique_ptr<juce::MouseEvent>> pressedEvents;
    int previousWidth = 0, previousHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAppDocument)
};
