#pragma once

#include "foundation/PixelRegion.h"
#include "layers/DocumentPoint.h"
#include "uikit/SegmentControllerCallback.h"
#include "uikit/SxComponent.h"
#include "uikit/SxControlChangedCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CropController;
class SxImageRgbaBytes;
class SxScrollingSegmentController;

/** The crop panel's picture: the unedited photo fitted into a box, the crop rectangle over it
    with four corner handles, and the dark veil outside the rectangle. Corners and the whole
    rectangle are dragged with the mouse, always inside the picture box; in the square aspect a
    dragged corner keeps the rectangle square. Rectangles are left, top, right, bottom in this
    component's pixels, right and bottom inclusive.
*/
class CropInsideComponent : public SxComponent
{
public:
    CropInsideComponent (CropController* owner, SxImageRgbaBytes* cropSource);
    ~CropInsideComponent() override;

    /** Sets the rectangle from fractions 0..1 of the picture box (laying the picture out first
        when it has not been) and repaints. */
    virtual void setCropRect (const PixelRegion& normalized);

    /** The rectangle as fractions of the picture box, measured as setCropRect places them:
        from the box's left and top over its whole pixels less one. On a box that is a fraction
        of a pixel larger the whole box reads a little over 1, which the cut clamps. */
    virtual PixelRegion getCropRect() const;

    /** 0 keeps the rectangle; any other mode puts a centred rectangle of the mode's ratio over
        80 % of the box's width or height. */
    virtual void setAspectMode (int mode);
    virtual int getAspectMode() const { return aspectMode; }

    /** Width over height: 0 the rectangle's own, 1 square, 2 to 6 the classic ratios, any other 1. */
    virtual float getAspectRatio() const;

    /** The size held to the aspect (unchanged in mode 0); the size passed is adjusted too. */
    virtual DocumentPoint constrainSize (DocumentPoint& size) const;

    /** For a normalized width (the point's x), the point (width, height) whose rectangle has
        the aspect; mode 0 gives the point back unchanged. */
    virtual DocumentPoint heightForWidth (const DocumentPoint& normalized) const;

    /** Fits the crop source into the component once: the picture box and the rectangle start
        inset from the fitted picture and centred; later calls change nothing. */
    void resetCropRect();

    /** What a press and a drag do, at points in this component's pixels. */
    void pressAt (juce::Point<int> where);
    void dragTo (juce::Point<int> where);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void resized() override {}

    /** The handles pressed within this many pixels are grabbed; corners keep this far apart. */
    static constexpr float handleReach = 20.0f;

    /** What a press grabbed: none, a corner (top-left, top-right, bottom-left, bottom-right) or
        the whole rectangle. */
    enum DragMode { dragNone = 0, dragTopLeft, dragTopRight, dragBottomLeft, dragBottomRight, dragMove };

    const juce::Image& getPicture() const noexcept { return picture; }
    const PixelRegion& getPictureBox() const noexcept { return pictureBox; }
    /** The rectangle in this component's pixels; setting it does not repaint. */
    const PixelRegion& getCropPixels() const noexcept { return cropRect; }
    void setCropPixels (const PixelRegion& r) noexcept { cropRect = r; }
    /** Changes the mode alone, leaving the rectangle where it is. */
    void setAspectModeKeepingRectangle (int mode) noexcept { aspectMode = mode; }
    int getDragMode() const noexcept { return dragMode; }

private:
    CropController* const owner;
    SxImageRgbaBytes* const cropSource;

    /** The crop source scaled once to 1.5 times the box, so that drags only stretch it. */
    juce::Image picture;
    PixelRegion pictureBox {};
    PixelRegion cropRect {};
    int aspectMode = 0;
    int dragMode = dragNone;

    /** Whole pixels across and down the picture box (right - left + 1, truncated). */
    int boxWidth() const noexcept;
    int boxHeight() const noexcept;
    void repaintAround (const juce::Rectangle<float>& area);

    DocumentPoint lastPoint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CropInsideComponent)
};

/** The square crop panel shown in a call-out from the crop button: title, the picture with its
    crop rectangle, the Custom/Square choice and Apply. Apply goes to the main component's
    control handler; Escape closes the panel without cropping, once its own key handler has
    returned.
*/
class CropController : public SxComponent,
                       public juce::Button::Listener,
                       public SxControlChangedCallback,
                       public SegmentControllerCallback
{
public:
    /** Neither the crop source nor the callback is owned. */
    CropController (SxImageRgbaBytes* cropSource, SxControlChangedCallback* controlCallback);
    ~CropController() override;

    /** Builds the children once the panel has its size, takes the keyboard focus and lays the
        picture out. */
    void createCropPanel();

    /** Shows the aspect (without reporting it), then the rectangle (fractions of the picture box). */
    virtual void restoreCrop (const PixelRegion& normalized, int aspectMode);
    virtual PixelRegion getCrop (int& aspectMode) const;

    void buttonClicked (juce::Button* button) override;
    void segmentChanged (int index, SxScrollingSegmentController* controller) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override {}

    juce::Button* getApplyButton() const noexcept { return applyButton; }
    CropInsideComponent* getInside() const noexcept { return inside; }
    SxScrollingSegmentController* getAspectControl() const noexcept { return aspectControl; }

private:
    SxControlChangedCallback* const controlCallback;
    SxImageRgbaBytes* const cropSource;

    // Children: the panel owns them as kit children.
    juce::Button* applyButton = nullptr;
    CropInsideComponent* inside = nullptr;
    SxScrollingSegmentController* aspectControl = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CropController)
};

/** Posted by Escape in the crop panel: when it arrives, the panel's call-out is dismissed as by
    a click outside it. A panel gone by then is left alone. */
class CancelCropDialogMessage : public juce::MessageManager::MessageBase
{
public:
    CancelCropDialogMessage (SxControlChangedCallback* controlCallback, CropController* controller);
    void messageCallback() override;

private:
    SxControlChangedCallback* const controlCallback;
    juce::Component::SafePointer<CropController> controller;
};
