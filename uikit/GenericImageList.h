#pragma once

#include "uikit/EaseComponentAnimator.h"
#include "uikit/GenericImageListCallback.h"
#include "uikit/ImageListSource.h"
#include "uikit/SxCallOutBox.h"
#include "uikit/SxCheckbox.h"
#include "uikit/SxPanelComponent.h"
#include "uikit/SxComponent.h"
#include "uikit/SxScroller.h"

#include <memory>
#include <vector>

class GenericImageList;

/** A plain component that deletes its children (last first) when it is deleted. */
class SxDeleteChildrenComponent : public juce::Component
{
public:
    explicit SxDeleteChildrenComponent (const juce::String& name = {}) : juce::Component (name) {}
    ~SxDeleteChildrenComponent() override { deleteAllChildren(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxDeleteChildrenComponent)
};

/** The side slide panel: a release anywhere outside it while it is modal closes it. */
class ImageListModalContainer : public SxDeleteChildrenComponent,
                                public SxModalReleaseHandler
{
public:
    explicit ImageListModalContainer (GenericImageList& owner);
    void inputReleasedWhenModal() override;

private:
    // Watched only: the list deletes its panel, but a window may delete the panel first.
    juce::Component::SafePointer<GenericImageList> list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageListModalContainer)
};

/** Lets the user pick one picture from a list by its thumbnail. With a chooser button (the
    grain chooser) the list shows the chosen picture on a small button; a click slides a panel
    of numbered thumbnails in from the right edge of the window (or over the whole window), or
    opens them in a call-out pointing at the button, and a pick closes it and then tells the
    callback. Without a chooser button the thumbnails scroll inside the list's own bounds,
    plain or in a frame with a title and a close button, in rows or as a horizontal strip. The
    pictures come from a category of the resource archive, a table of the image store, or a
    table of embedded images, all through the image cache. */
class GenericImageList : public SxComponent,
                         public juce::Button::Listener,
                         public juce::MultiTimer,
                         public juce::ChangeListener,
                         public juce::AsyncUpdater,
                         public SxControlChangedCallback,
                         public juce::KeyListener
{
public:
    enum TimerIds
    {
        panelArrivedTimer = 100,
        panelLeftTimer = 101,
        tellCallbackTimer = 102,
        endModalTimer = 103
    };

    static constexpr int slideMs = 300;
    static constexpr int pickReportDelayMs = 350;

    GenericImageList (bool fullWindowPanel, bool usesCallOut, const juce::String& layoutExpression,
                      bool framedWithCancelHandler);
    ~GenericImageList() override;

    virtual bool isOpen() const { return isOpenFlag; }

    /** False while the panel slides or a step that follows a slide or a pick (the arrival, the
        departure, the end of the modal state, the owner's report) is still to come. */
    bool isIdle() const;
    virtual void toggle();
    virtual void preparePanel();
    virtual void reloadSource();
    virtual void discardPanel() { destroyPanel(); }
    virtual void setSource (const juce::String& sourceName, const juce::String& databaseFile);
    virtual void setColumnCount (int columns);
    void controlChanged (juce::Component* control) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void buttonClicked (juce::Button* button) override;
    virtual void selectIndex (int index);
    virtual void selectName (const juce::String& name);
    void changeListenerCallback (juce::ChangeBroadcaster*) override { tellCallback(); }
    void handleAsyncUpdate() override { tellCallback(); }
    void timerCallback (int timerId) override;
    virtual void dismissPanel() { closePanel(); }
    virtual void closePanel();
    virtual void buildPanel (bool skipThumbnails);
    virtual void destroyPanel();

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override {}

    /** Where the list's pictures come from. */
    ImageListSource& getSource() noexcept { return source; }
    const ImageListSource& getSource() const noexcept { return source; }

    /** Where the view scrolls to show a thumbnail whose top is at top. */
    static int scrollTargetFor (int top, int thumbnailSize);

    /** The strip's thumbnails per row: every item gets a place, also when the count is not a
        multiple of the rows. */
    static int stripColumns (int items, int rows) { return rows > 0 ? (items + rows - 1) / rows : items; }

    /** The strip's thumbnail side for a scroller sh pixels high: the rows share its height, so
        that every row can be seen (one row: sh - 12). */
    static int stripThumbnailSize (int sh, int rows) { return (sh - 12 - (juce::jmax (1, rows) - 1) * 15) / juce::jmax (1, rows); }

    /** How the next build looks; set before the panel is prepared. One column with rows makes a
        horizontal strip. */
    void setGridShape (int columns, int rows) noexcept { columnCount = columns; rowCount = rows; }
    void setHasChooserButton (bool shown) noexcept { hasChooserButton = shown; }
    void setShowsNumberBadges (bool shown) noexcept { showsNumberBadges = shown; }
    void setShowsSelectionFrame (bool shown) noexcept { showsSelectionFrame = shown; }
    void setShowsHoverPreviews (bool shown) noexcept { showsHoverPreviews = shown; }
    void setInsetThumbnails (bool inset) noexcept { insetThumbnails = inset; }
    void setShowsShadows (bool shown) noexcept { showsShadows = shown; }
    /** The panel then exists only from an opening until shortly after the closing. */
    void setRebuildsPanelOnOpen (bool rebuilds) noexcept { rebuildsPanelOnOpen = rebuilds; }
    void setPanelTitle (const juce::String& text) { title = text; }
    const juce::String& getPanelTitle() const noexcept { return title; }

    /** Told of each pick; not owned. */
    void setCallback (GenericImageListCallback* newCallback) noexcept { callback = newCallback; }
    GenericImageListCallback* getCallback() const noexcept { return callback; }

    /** The framed list's close button and Escape go here; not owned. */
    void setCancelHandler (SxControlChangedCallback* handler) noexcept { cancelHandler = handler; }

    int getSelectedIndex() const noexcept { return selectedIndex; }
    int getThumbnailSize() const noexcept { return thumbnailSize; }
    bool isHorizontal() const noexcept { return horizontal; }

    /** Where the view goes when the panel opens next. */
    juce::Point<int> getSavedViewPosition() const noexcept { return savedViewPosition; }

    /** The built parts; null (or none) before the build, once gone, and where a presentation
        has none. */
    juce::ImageButton* getChooserButton() const noexcept { return chooserButton.getComponent(); }
    juce::Component* getSlidePanel() const noexcept { return slidePanel.getComponent(); }
    SxScroller* getScroller() const noexcept { return scroller.getComponent(); }
    int getNumThumbnails() const noexcept { return (int) thumbnailButtons.size(); }
    juce::Button* getThumbnail (int index) const noexcept;
    juce::Component* getSelectionFrame() const noexcept { return selectionFrame.getComponent(); }
    juce::ImageButton* getCloseButton() const noexcept { return closeButton.getComponent(); }
    SxCheckbox* getAutoCloseCheckbox() const noexcept { return autoCloseCheckbox.getComponent(); }
    SxPanelComponent* getCallOutPanel() const noexcept { return callOutPanel.get(); }
    SxCallOutBox* getCallOutBox() const noexcept { return callOutBox.get(); }

private:
    bool showsSelectionFrame = true, showsNumberBadges = true, insetThumbnails = false, hasChooserButton = false;
    bool fullWindowPanel, usesCallOut, framedWithCancelHandler;
    bool showsShadows = true, showsHoverPreviews = false, rebuildsPanelOnOpen = false;
    juce::String layoutExpression;
    juce::String title { "null" };
    int selectedIndex = 0;
    int thumbnailSize = 100, columnCount = 0, rowCount = 0;
    bool horizontal = false;
    bool isOpenFlag = false;
    GenericImageListCallback* callback = nullptr;
    SxControlChangedCallback* cancelHandler = nullptr;

    // Watched only: the scroller and the thumbnails live in the panel (or in the list), and a
    // window may delete the panel before the list.
    juce::Component::SafePointer<SxScroller> scroller;
    std::vector<juce::Component::SafePointer<juce::Button>> thumbnailButtons;
    juce::Component::SafePointer<juce::Component> slidePanel;
    juce::Component::SafePointer<juce::ImageButton> chooserButton;
    juce::Component::SafePointer<juce::Component> selectionFrame;
    juce::Component::SafePointer<juce::ImageButton> closeButton;
    juce::Component::SafePointer<SxCheckbox> autoCloseCheckbox;
    std::unique_ptr<SxCallOutBox> callOutBox;       // the call-out presentation, while shown
    std::unique_ptr<SxPanelComponent> callOutPanel; // its content, kept between openings
    juce::Point<int> savedViewPosition;
    EaseComponentAnimator animator;

    int edgeExtra() const { return fullWindowPanel ? 0 : 50; }
    juce::Rectangle<int> slideStartBounds() const;
    void buildFrame();
    void buildCallOutFrame();
    void buildFramedFrame();
    void openCallOut();
    void closeCallOut();
    void buildThumbnails (juce::Component& container, int x0, int gap);
    void buildCloseControls (juce::Component& panel);
    void showChooserPicture (int index);
    void moveSelectionFrameTo (int index);
    bool shouldCloseAfterPick() const;
    void tellCallback();

    ImageListSource source;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericImageList)
};
