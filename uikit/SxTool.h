#pragma once

#include "foundation/PixelRegion.h"
#include "uikit/SxComponent.h"

class SxTool;

/** Told by a tool when it is selected or deselected. */
class SxToolCallback
{
public:
    virtual ~SxToolCallback() = default;

    /** Told when a tool changes otherwise; the kit has nothing to do then. */
    virtual void toolChanged (SxTool* tool) { juce::ignoreUnused (tool); }
    virtual void toolSelectionChanged (SxTool* tool, bool selected) = 0;
};

/** What the tool base needs of the view it works on. The application's document view
    implements it; the tools that convert points and zoom reach the view's own type from it.
*/
class SxToolView
{
public:
    virtual ~SxToolView() = default;

    virtual juce::Component& getToolViewComponent() = 0;
    virtual SxTool* getToolViewCurrentTool() const = 0;
    virtual void clearToolViewCurrentTool() = 0;
};

/** A tool that works on the picture: a small image button (top bar or an effect's tool row),
    the owner of an options panel, and, while it is the current tool, the receiver of the
    document view's mouse events and paint calls.
*/
class SxTool : public juce::ImageButton,
               public juce::Button::Listener,
               public juce::MultiTimer
{
public:
    SxTool (const juce::String& name, const juce::Image& normal = {}, const juce::Image& over = {},
            const juce::Image& down = {});
    ~SxTool() override;

    bool isSelected() const noexcept { return selected; }

    /** The view zoomed or panned. */
    virtual void documentViewChanged() {}

    /** Asks the main component for no current tool when selected, else for this one. */
    virtual void toolClicked();

    /** Stores the flag, tells both callbacks, shows the down image everywhere while selected
        and, deselected, leaves the view's current tool and gives the view the arrow cursor. */
    virtual void setSelected (bool shouldBeSelected);

    /** Every control of the options panel re-reads its bound value. */
    virtual void updateOptions();
    virtual void repaintDocument();
    virtual void paintUnderlay (juce::Graphics&) {}

    /** Draws over the picture, whose rectangle in view coordinates is given. */
    virtual void paintOverlay (juce::Graphics&, const PixelRegion& /*pictureRectangle*/) {}

    /** The view's mouse events (positions in view coordinates). Events of the tool's own button
        keep the button's behaviour. The base's two-finger gesture belongs to touch hosts, which
        never run on this platform, so the base leaves the view's events unused. */
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    void buttonClicked (juce::Button*) override { toolClicked(); }
    void timerCallback (int) override {}

    /** Told of selection changes; not owned. The tool strip sets itself here. */
    void setToolCallback (SxToolCallback* callback) noexcept { toolCallback = callback; }
    SxToolCallback* getToolCallback() const noexcept { return toolCallback; }

    /** Told like the tool callback; not owned. */
    void setSecondToolCallback (SxToolCallback* callback) noexcept { secondToolCallback = callback; }
    SxToolCallback* getSecondToolCallback() const noexcept { return secondToolCallback; }

    /** The tool's options panel, named "toolUIComponent"; owned by the tool, shown by the strip. */
    SxComponent* getToolUIComponent() const noexcept { return toolUIComponent.get(); }

    /** The view the tool works on, watched: null once the view is gone. The view sets itself
        here before every call. */
    void setDocument (SxToolView* view);
    SxToolView* getDocument() const noexcept { return documentComponent != nullptr ? document : nullptr; }

    /** True for events of the tool's own button, which the button handles. */
    bool isButtonEvent (const juce::MouseEvent& event) const noexcept { return event.eventComponent == this; }

private:
    void showImages (bool asSelected);

    SxToolCallback* toolCallback = nullptr;
    SxToolCallback* secondToolCallback = nullptr;
    std::unique_ptr<SxComponent> toolUIComponent;
    SxToolView* document = nullptr;
    juce::Component::SafePointer<juce::Component> documentComponent;
    juce::Image normalImage, overImage, downImage;
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxTool)
};
