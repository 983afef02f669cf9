#pragma once

#include "foundation/PixelRegion.h"
#include "uikit/SxComponent.h"

class GenericAppDocument;
class SxTool;

/** Told by a tool when it is selected or deselected. */
class SxToolCallback
{
public:
    /** Told when a tool changes otherwise; the kit has nothing to do then. */
    virtual void toolChanged (SxTool* tool) { juce::ignoreUnused (tool); }
    virtual void toolSelectionChanged (SxTool* tool, bool selected) = 0;
};

/** A tool button of the top bar. The application's tools derive from it; the kit's tool strip
    shows it, listens to its selection and shows its options panel. */
class SxTool : public juce::ImageButton
{
public:
    explicit SxTool (const juce::String& name);
    ~SxTool() override;

    bool isSelected() const noexcept { return selected; }

    /** Stores the flag, then tells the tool callback, when one is set. */
    virtual void setSelected (bool shouldBeSelected);

    /** Not owned; the tool strip sets itself here. */
    SxToolCallback* toolCallback = nullptr;

    /** The tool's options panel, named "toolUIComponent"; owned by the tool, shown by the strip. */
    std::unique_ptr<SxComponent> toolUIComponent;

    // The document view's side: the view sets `document` to itself before every call. --------
    /** The view the tool works on; not owned. */
    GenericAppDocument* document = nullptr;

    /** The view zoomed or panned. */
    virtual void documentViewChanged() {}
    virtual void paintUnderlay (juce::Graphics&) {}

    /** Draws over the picture, whose rectangle in view coordinates is given. */
    virtual void paintOverlay (juce::Graphics&, const PixelRegion& /*pictureRectangle*/) {}

    /** The view's mouse events (positions in view coordinates). Events of the tool's own button
        keep the button's behaviour. */
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

private:
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxTool)
};
