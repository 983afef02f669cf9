/*
 * Builds a thumbnail picker in one of four presentations and runs its selection, opening and
 * closing. buildPanel makes the scroller, has buildFrame give it a home and a size, and only then
 * works out the thumbnail grid from that size. Clicks meet in buttonClicked, which tells the
 * buttons apart by name and leads to a slide, a close or a pick. Slides are finished by one-shot
 * timers, and a pick reaches the callback through an async update. The parts are watched through
 * safe pointers, so a part deleted elsewhere reads as null.
 */
#include "uikit/GenericImageList.h"

#include "platform/SettingsFile.h"
#include "uikit/ImageListButton.h"
#include "uikit/ImageListParts.h"
#include "uikit/KitPopoverArt.h"
#include "uikit/SxAppContext.h"
#include "uikit/SxColorComponent.h"
#include "uikit/SxImageComponent.h"
#include "uikit/SxLabel.h"
#include "uikit/WhiteTurquoiseBorderComponent.h"

namespace
{
/** A plain thumbnail; its badge goes with it. */
class ThumbnailButton : public juce::ImageButton
{
public:
    using juce::ImageButton::ImageButton;
    // A juce::Component only detaches its children when it dies, so the heap-allocated badge and
    // label have to be deleted here.
    ~ThumbnailButton() override { deleteAllChildren(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThumbnailButton)
};

const juce::String settingKey ("shouldCloseImageList");
const auto noOverlay = juce::Colours::transparentBlack;

} // namespace

using imagelistparts::addPicture;
using imagelistparts::addTextLabel;

ImageListModalContainer::ImageListModalContainer (GenericImageList& owner)
    : SxDeleteChildrenComponent ("slideComponent"), list (&owner)
{
}

void ImageListModalContainer::inputReleasedWhenModal()
{
    // The safe pointer turns null once the list is gone, and a release after that does nothing.
    if (list != nullptr)
        list->dismissPanel();
}

// Nothing is built here: the setters choose the look first, and the first buildPanel creates the
// scroller, the frame and any chooser button.
GenericImageList::GenericImageList (bool fullWindow, bool callOut, const juce::String& expression, bool framed)
    : fullWindowPanel (fullWindow), usesCallOut (callOut), framedWithCancelHandler (framed),
      layoutExpression (expression)
{
    setName ("ImageListMainComponent");

    if (usesCallOut && layoutExpression.isEmpty())
        layoutExpression = "0, 0, left + parent.width, top + parent.height";
}

GenericImageList::~GenericImageList()
{
    // Timers, the async update and animations stop first, so none of them can call into a
    // half-destroyed list or move a deleted panel.
    stopTimer (panelArrivedTimer);
    stopTimer (panelLeftTimer);
    stopTimer (tellCallbackTimer);
    stopTimer (endModalTimer);
    cancelPendingUpdate();
    animator.cancelAllAnimations (false);

    // The modal state ends while the panel still exists. Passing false finds the panel even when
    // another modal component lies in front of it.
    if (slidePanel != nullptr && slidePanel->isCurrentlyModal (false))
        if (auto* app = SxAppContext::getInstance())
            app->exitModalComponent (slidePanel);

    destroyPanel();

    // The own children go while the list is still whole: a focused chooser button that loses
    // its focus tells its listener, this list.
    deleteAllChildren();
    chooserButton = nullptr;
}

void GenericImageList::setSource (const juce::String& sourceName, const juce::String& databaseFile)
{
    source.setSource (sourceName, databaseFile);
}

void GenericImageList::showChooserPicture (int index)
{
    // The limit is the larger of the picture count and the name count, so an index covered by
    // either one is accepted; others leave the button as it was.
    if (chooserButton == nullptr || index < 0 || index >= juce::jmax (source.getCount(), source.getNames().size()))
        return;

    const auto picture = source.getChooserPicture (index);
    // The picture is stretched to the button, whose size stays put, and brightens from 0.8 through
    // 0.9 under the mouse to 1.0 when pressed. The alpha threshold of 0 keeps transparent parts
    // clickable.
    chooserButton->setImages (false, true, false, picture, 0.8f, noOverlay, picture, 0.9f, noOverlay, picture, 1.0f,
                              noOverlay, 0.0f);
}

void GenericImageList::preparePanel()
{
    // In rebuild mode this pass skips the thumbnails and its panel is dropped at once. What
    // remains is the chooser button, which destroyPanel leaves alone, and the thumbnails are
    // loaded at the first opening.
    buildPanel (rebuildsPanelOnOpen);

    if (rebuildsPanelOnOpen)
        destroyPanel();
}

void GenericImageList::reloadSource()
{
    // The old panel has to go first: buildPanel creates nothing while a scroller or thumbnails
    // exist, so the reloaded pictures would not show.
    destroyPanel();
    source.reload();
    preparePanel();
}

void GenericImageList::setColumnCount (int columns)
{
    columnCount = columns;
    destroyPanel();
    preparePanel();
}

void GenericImageList::destroyPanel()
{
    if (hasChooserButton)
    {
        if (auto* panel = slidePanel.getComponent())
        {
            // The animator must let go of the panel before it is deleted.
            animator.cancelAllAnimations (false);
            delete panel; // deletes its children, the scroller among them
        }

        slidePanel = nullptr;
        // The box is closed before its content is deleted, so it is never left showing a dead
        // component.
        closeCallOut();
        callOutPanel.reset(); // deletes its children, the scroller among them
    }

    // The framed list is its own panel: its frame and close controls go with the scroller, so
    // that a rebuild does not stack a second set over the first.
    if (! hasChooserButton && framedWithCancelHandler)
        deleteAllChildren();

    // Without a panel (the plain list, or a chooser with no window to slide a panel into) the
    // scroller is still the list's own.
    delete scroller.getComponent();
    // Only the watching pointers are reset from here on. The chooser button is not among them and
    // keeps its picture across rebuilds.
    scroller = nullptr;
    thumbnailButtons.clear();
    selectionFrame = nullptr;
    closeButton = nullptr;
    autoCloseCheckbox = nullptr;
}

void GenericImageList::buildPanel (bool skipThumbnails)
{
    // Parts are built once. A later call only applies the selection again, so a change of shape or
    // look needs destroyPanel first.
    if (scroller == nullptr && thumbnailButtons.empty())
    {
        // The list's own background lets clicks through while its children still receive them.
        setInterceptsMouseClicks (false, true);
        scroller = new SxScroller ("ImageListScroller");
        scroller->setComponentID ("scrollerComponent");
        scroller->setInterceptsMouseClicks (true, true);
        scroller->addMouseListener (this, true);

        // This has to come before the measurements below, because it gives the scroller the bounds
        // they read.
        buildFrame();

        horizontal = false;

        if (columnCount == 0)
            columnCount = 1;

        horizontal = columnCount == 1 && rowCount != 0;

        const int sw = scroller->getWidth(), sh = scroller->getHeight();
        // For a scroller 254 wide with two columns, the side is (254 - 16) / 2 - 12 = 107 and the
        // gap (254 - 214) / 3 = 13: three gaps around two thumbnails.
        thumbnailSize = horizontal ? stripThumbnailSize (sh, rowCount) : (sw - 16) / columnCount - 12;
        const int gap = horizontal ? 15 : (sw - columnCount * thumbnailSize) / (columnCount + 1);
        // Inset buttons are placed 4 pixels right of x, so starting 4 pixels earlier puts the
        // first button itself at the gap.
        const int x0 = insetThumbnails ? gap - 4 : gap;

        auto* container = new SxDeleteChildrenComponent ("insideComponent");
        container->setBounds (0, 0, sw, source.getCount() * thumbnailSize * 2);

        // buildThumbnails wraps on this width, so it must be set first. Seven items in two rows
        // take (7 + 1) / 2 = 4 columns; with a side of 86 and a gap of 15 the width is 15 + 4 *
        // 101 = 419, which wraps after the fourth.
        if (horizontal)
            container->setSize (gap + stripColumns (source.getCount(), rowCount) * (thumbnailSize + gap), container->getHeight());

        container->setVisible (true);

        if (! skipThumbnails)
        {
            buildThumbnails (*container, x0, gap);

            // A slide panel or a framed list gets close controls; the plain list and the call-out
            // have neither and get none.
            if (auto* panel = slidePanel.getComponent())
                buildCloseControls (*panel);
            else if (! hasChooserButton && framedWithCancelHandler)
                buildCloseControls (*this);
        }

        if (horizontal)
        {
            scroller->setScrollBarsShown (false, true);
            scroller->setHorizontal (true);
            scroller->setSize (scroller->getWidth(), (gap + thumbnailSize) * rowCount + 2 * gap);
        }
        else
        {
            scroller->setScrollBarsShown (true, false);
            scroller->setHorizontal (false);
        }

        scroller->setScrollBarThickness (horizontal ? 5 : 10);
        scroller->setViewedComponent (container, true);
        // This is the fresh view's start. selectIndex below replaces it when the selected
        // thumbnail exists, and after a build without thumbnails it stays.
        savedViewPosition = scroller->getViewPosition();
        container->addMouseListener (scroller, true);
    }

    // Runs even when nothing was built, so new thumbnails take over the remembered selection.
    selectIndex (selectedIndex);
}

// Gives the scroller its parent and bounds, and creates the chooser button and slide panel where
// the presentation has them. Without an app context the slide version returns early and the
// scroller stays without a parent; destroyPanel then deletes it directly.
void GenericImageList::buildFrame()
{
    const int e = edgeExtra();

    if (! hasChooserButton)
    {
        if (framedWithCancelHandler)
        {
            buildFramedFrame();
            return;
        }

        // The plain list: the scroller fills the list.
        addAndMakeVisible (scroller);
        sx::setBounds (*scroller, "0, 0, left + parent.width, top +parent.height");
        return;
    }

    // The button outlives the panel, so a rebuild finds it here and does not add a second one.
    if (chooserButton == nullptr)
    {
        const auto picture = source.hasEmbeddedPictures()
                                 ? source.getChooserPicture (0)
                                 : kitart::load (kitart::imageListPlaceholder, kitart::imageListPlaceholderSize);
        auto* overlay = addPicture (*this, kitart::load (kitart::imageListChooserOverlay,
                                                         kitart::imageListChooserOverlaySize),
                                    juce::RectanglePlacement::stretchToFit);
        sx::setBounds (*overlay, "2, 2, left + parent.width - 2, top + parent.height - 2");

        auto* border = new WhiteTurquoiseBorderComponent ("TempImageComp");
        border->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (border);
        sx::setBounds (*border, "0, 0, left + parent.width, top + parent.height");

        // The name is state: buttonClicked opens on "ImageButtonClosed" and closes on
        // "ImageButtonOpened", and the slide code switches between them. Being added last, the
        // button lies in front of the border and overlay.
        chooserButton = new ThumbnailButton ("ImageButtonClosed");
        chooserButton->setImages (false, true, false, picture, 0.8f, noOverlay, picture, 0.9f, noOverlay, picture,
                                  1.0f, noOverlay, 0.0f);
        chooserButton->addListener (this);
        addAndMakeVisible (chooserButton);
        sx::setBounds (*chooserButton, "2, 2, left + parent.width - 4, top + parent.height - 4");
    }

    if (usesCallOut)
    {
        buildCallOutFrame();
        return;
    }

    auto* app = SxAppContext::getInstance();

    if (app == nullptr)
        return;

    if (auto* panel = slidePanel.getComponent())
    {
        // The new scroller has no parent yet, so emptying a panel that is being reused does not
        // delete it.
        panel->deleteAllChildren();
    }
    else if (fullWindowPanel)
    {
        // The full-window panel is never made modal, so it needs no handler for releases outside
        // it.
        slidePanel = new SxDeleteChildrenComponent ("slideComponent");
        app->getAppComponent().addAndMakeVisible (slidePanel);
    }
    else
    {
        slidePanel = new ImageListModalContainer (*this);
        // The panel is built inside the effect column, whose width thus sets the scroller and
        // thumbnail sizes. buttonClicked moves it to the app component when it opens.
        auto* column = app->getEffectControlComponent();
        (column != nullptr ? *column : app->getAppComponent()).addAndMakeVisible (slidePanel);
    }

    auto& panel = *slidePanel;
    panel.toFront (false);
    // Parked one pixel past the right edge. A side panel is 50 pixels wider than its column, and
    // that strip stays beyond the window's edge once open, so a slide that overshoots leaves no
    // gap there.
    sx::setBounds (panel, sx::format ("parent.width + 1, 0, left + parent.width + %d, top+parent.height", e));

    const struct { juce::uint8 level; const char* bounds; } bars[] = {
        { 34, "0, 29, left+parent.width + %d, top+parent.height" },
        { 65, "0, parent.height - 70, left+parent.width + %d, top+parent.height" },
        { 65, "0, 0, left+parent.width + %d, top+30" },
    };

    // Later bars cover earlier ones, so the dark body goes in first and the footer and title bar
    // lie over it. The scroller is added afterwards, in front of them all.
    for (const auto& bar : bars)
    {
        auto* fill = new SxColorComponent();
        fill->setComponentID ("titleBar");
        fill->setColor (argb::pack (255, bar.level, bar.level, bar.level));
        panel.addAndMakeVisible (fill);
        sx::setBounds (*fill, sx::format (bar.bounds, e));
    }

    auto* shadow = addPicture (panel, kitart::load (kitart::imageListTopShadow, kitart::imageListTopShadowSize),
                               juce::RectanglePlacement::stretchToFit);
    sx::setBounds (*shadow, "0, 0, left + parent.width, top+8");

    panel.addAndMakeVisible (scroller);
    // Fits between the 30-pixel title bar and the 70-pixel footer, and leaves out the extra strip
    // on the right so that the thumbnails stay in the visible part.
    sx::setBounds (*scroller, sx::format ("2, 35, left + parent.width - %d - 2, parent.height - 71", e));

    auto* titleLabel = addTextLabel (panel, "presetEffectTitleLabel", title, 14.0f);
    sx::setBounds (*titleLabel, sx::format ("0, 3, left + parent.width-%d-5, top + 23", e));
}

// Lays the items out row by row from the left, wrapping on the container's width, and then sets
// the container's height. Each shadow is added before its button and so lies behind it.
void GenericImageList::buildThumbnails (juce::Component& container, int x0, int gap)
{
    const int s = thumbnailSize;
    const auto shadowArt = kitart::load (kitart::imageListThumbnailShadow, kitart::imageListThumbnailShadowSize);
    const auto badgeArt = kitart::load (kitart::imageListNumberBadge, kitart::imageListNumberBadgeSize);
    int x = x0, y = 5, lastTop = 0;

    for (int i = 0; i < source.getCount(); ++i)
    {
        const auto picture = source.getThumbnailPicture (i);

        if (showsShadows)
            addPicture (container, shadowArt, juce::RectanglePlacement::fillDestination)->setBounds (x, y, s + 8, s + 8);

        // The name carries the item's position, which buttonClicked reads back to find the pick.
        juce::ImageButton* button = showsHoverPreviews ? static_cast<juce::ImageButton*> (new ImageListButton (juce::String (i)))
                                                       : new ThumbnailButton (juce::String (i));
        button->setImages (true, true, true, picture, 1.0f, noOverlay, picture, 1.0f, noOverlay, picture, 0.7f,
                           noOverlay, 0.0f);
        button->setBufferedToImage (true);
        // setImages has just resized the button to its picture, so the bounds must come after it.
        button->setBounds (insetThumbnails ? x + 4 : x, insetThumbnails ? y + 4 : y, s, s);
        button->addListener (this);
        container.addAndMakeVisible (button);
        thumbnailButtons.push_back (button);

        if (showsNumberBadges)
        {
            // The badge side is 30% of the thumbnail, 32 pixels for a side of 107. The label is 4
            // pixels wider, and both are centred after sizing because centring uses their size and
            // the button's.
            const int side = (int) ((float) s * 0.3f);
            auto* badge = addPicture (*button, badgeArt, juce::RectanglePlacement::stretchToFit);
            badge->setSize (side, side);
            badge->setCentreRelative (0.5f, 0.5f);

            auto* number = addTextLabel (*button, "numberLabel", juce::String (i + 1), 9.0f);
            number->setMinimumHorizontalScale (0.65f);
            number->setSize ((int) ((float) s * 0.3f + 4.0f), side);
            number->setCentreRelative (0.5f, 0.5f);
        }

        // One frame serves the whole list. It is made with the first thumbnail, 3 pixels larger on
        // each side, and later only moved; an empty list has none.
        if (i == 0 && showsSelectionFrame)
        {
            selectionFrame = addPicture (container, kitart::load (kitart::imageListSelectionFrame,
                                                                  kitart::imageListSelectionFrameSize),
                                         juce::RectanglePlacement::stretchToFit);
            selectionFrame->setBounds (x - 3, y - 3, s + 6, s + 6);
        }

        lastTop = y;
        x += gap + s;

        // With a width of 254, a side of 107 and a gap of 13, buttons start at 13 and 133. The
        // next would start at 253 and end at 360, so it goes to a new row.
        if (x + s > container.getWidth())
        {
            x = x0;
            y += gap + s;
        }
    }

    int height = y;

    // After a full last row, y already lies below it. A part-filled row leaves y at its own top:
    // five items in two columns end with y = 245, and one more row makes the height 365.
    if (source.getCount() > 0 && lastTop >= height)
        height = y + gap + s;

    container.setSize (container.getWidth(), height);

    if (horizontal)
        container.setBounds (0, 0, gap + stripColumns (source.getCount(), rowCount) * (s + gap), y);
}

// Adds the close button and, except in full-window mode, the auto-close checkbox. Both report to
// this list.
void GenericImageList::buildCloseControls (juce::Component& panel)
{
    auto* app = SxAppContext::getInstance();
    const auto art = kitart::load (kitart::imageListCloseButton, kitart::imageListCloseButtonSize);
    const auto pressedArt = kitart::load (kitart::imageListCloseButtonPressed, kitart::imageListCloseButtonPressedSize);

    // Slide panels and framed lists share this name; buttonClicked decides by
    // framedWithCancelHandler what the click does.
    closeButton = new ThumbnailButton ("ImageListCancel");
    closeButton->setImages (true, true, true, art, 1.0f, noOverlay, art, 1.0f, noOverlay, pressedArt, 1.0f, noOverlay);
    closeButton->addListener (this);
    panel.addAndMakeVisible (closeButton);

    if (fullWindowPanel)
    {
        closeButton->setSize (art.getWidth() / 2, art.getHeight() / 2);
        sx::setBounds (*closeButton, sx::format ("(parent.width / 2) - (width / 2), parent.height - 31 - 17, left + %d, top + %d",
                                                 art.getWidth() / 2, art.getHeight() / 2));
    }
    else
    {
        closeButton->setSize (92, 31);
        // The 25 is half of the 50 extra pixels: in a panel 306 wide the button runs from 82 to
        // 174, centred on 128, the middle of the visible 256.
        sx::setBounds (*closeButton, "(parent.width / 2) - (width / 2) - 25, parent.height - 31 - 30 + 1, left + 92, top + 31");
    }

    auto* closeLabel = addTextLabel (*closeButton, "cancelImageListLabel", "Close", 12.0f);
    closeLabel->setSize (190, 23);
    closeLabel->setCentreRelative (0.5f, 0.5f);

    if (fullWindowPanel)
        return;

    autoCloseCheckbox = new SxCheckbox ("shouldCloseImageListCheckbox", "Check to Auto-Close", this);
    autoCloseCheckbox->getTitleLabel()->setColour (juce::Label::textColourId, juce::Colour (210, 211, 213));
    autoCloseCheckbox->setChecked (shouldCloseAfterPick());
    panel.addAndMakeVisible (autoCloseCheckbox);
    autoCloseCheckbox->setSize (160, 14);
    sx::setBounds (*autoCloseCheckbox, "(parent.width / 2) - (width / 2) + 4, parent.height - 31 + 7, left + 160, top + 14");
    juce::ignoreUnused (app);
}

// Closing after a pick is the default: it holds without an app, without settings, and until the
// user has stored a choice.
bool GenericImageList::shouldCloseAfterPick() const
{
    auto* app = SxAppContext::getInstance();
    auto* settings = app != nullptr ? app->getUserSettings() : nullptr;
    return settings == nullptr || settings->getBoolValue (settingKey, true);
}

void GenericImageList::controlChanged (juce::Component* control)
{
    if (control == nullptr || control != autoCloseCheckbox)
        return;

    auto* app = SxAppContext::getInstance();

    if (auto* settings = app != nullptr ? app->getUserSettings() : nullptr)
    {
        // Stored and saved at once. Other lists use the same key, which is why an opening panel
        // reads it again.
        settings->setValue (settingKey, autoCloseCheckbox->isChecked());
        platform::saveSettings (*settings);
    }
}

bool GenericImageList::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    // Escape takes the close button's path, so a framed list tells its cancel handler and a slide
    // panel closes. The key counts as used even when there is no close button.
    if (closeButton != nullptr)
        buttonClicked (closeButton);

    return true;
}

// Acts as a click on the chooser button, whose current name decides between opening and closing;
// without one nothing happens.
void GenericImageList::toggle()
{
    if (chooserButton != nullptr)
        buttonClicked (chooserButton);
}

// The resting place just off the right edge, in the app component's coordinates. In a window 1000
// wide the side panel sits at x = 1001, y = 33, 306 wide. Callers must have checked that the app
// context exists.
juce::Rectangle<int> GenericImageList::slideStartBounds() const
{
    auto* app = SxAppContext::getInstance();
    auto& main = app->getAppComponent();
    auto* column = app->getEffectControlComponent();
    const int w = main.getWidth();
    const int width = (fullWindowPanel ? w : 256) + edgeExtra();
    const int height = fullWindowPanel ? main.getHeight() : (column != nullptr ? column->getHeight() : 256);
    return { w + 1, fullWindowPanel ? 0 : 33, width, height };
}

void GenericImageList::buttonClicked (juce::Button* button)
{
    auto* app = SxAppContext::getInstance();

    if (button == nullptr || app == nullptr)
        return;

    const auto name = button->getName();

    if (name == "ImageButtonClosed")
    {
        // Does the full build that preparePanel left out.
        if (rebuildsPanelOnOpen)
            buildPanel (false);

        if (usesCallOut)
        {
            openCallOut();
            return;
        }

        auto* panel = slidePanel.getComponent();

        // A click during a slide is ignored, so two animations never compete for the panel.
        if (panel == nullptr || animator.isAnimating (panel))
            return;

        const auto start = slideStartBounds();
        const int e = edgeExtra();
        app->getAppComponent().addAndMakeVisible (panel);
        sx::setBounds (*panel, sx::format ("%d + 1, %d, left + %d + %d, top + %d", start.getX() - 1, start.getY(),
                                           start.getWidth() - e, e, start.getHeight()));
        panel->addKeyListener (this);
        panel->setWantsKeyboardFocus (true);
        panel->grabKeyboardFocus();
        // The animation needs plain bounds: a positioner left in place could move the panel back
        // when its parent changes.
        sx::removePositioner (*panel);

        const int duration = fullWindowPanel ? 0 : slideMs;
        // In a window 1000 wide the side panel's target is 1001 - 1 - 306 + 50 = 744, which leaves
        // exactly 256 pixels in view.
        animator.animateComponent (panel, start.withX (start.getX() - 1 - start.getWidth() + e), duration, false,
                                   easeOutBack, 1.0f, 0.5, 0.5);

        if (scroller != nullptr)
            scroller->setViewPosition (savedViewPosition);

        // The full-window slide lasts 0 ms, so its timer gets at least 1. A departure timer still
        // running is stopped, or it would put the opened panel back outside the window.
        startTimer (panelArrivedTimer, juce::jmax (1, duration));
        stopTimer (panelLeftTimer);
        chooserButton->setName ("ImageButtonOpened");

        // Modal state is what brings a release outside the side panel to inputReleasedWhenModal,
        // which closes it.
        if (! fullWindowPanel)
            app->enterModalComponent (panel, false);

        if (autoCloseCheckbox != nullptr)
            autoCloseCheckbox->setChecked (shouldCloseAfterPick());

        isOpenFlag = true;
        return;
    }

    if (name == "ImageButtonOpened")
    {
        closePanel();
        return;
    }

    if (name == "ImageListCancel")
    {
        if (framedWithCancelHandler)
        {
            // The framed list does not close itself; its handler receives the close button and
            // decides.
            if (cancelHandler != nullptr)
                cancelHandler->controlChanged (closeButton);
        }
        else
        {
            closePanel();
        }

        return;
    }

    // A thumbnail: its name is its position.
    const int index = name.getIntValue();

    // A name that is not a number reads as 0, so the button is also compared with the one stored
    // at that position before it counts as a pick.
    if (index < 0 || index >= (int) thumbnailButtons.size() || thumbnailButtons[(size_t) index] != button)
        return;

    if (scroller != nullptr)
        savedViewPosition = scroller->getViewPosition();

    selectedIndex = index;
    // Only the frame moves here. selectIndex would also replace the scroll position just saved,
    // and the panel would reopen somewhere else than the user left it.
    moveSelectionFrameTo (index);

    if (chooserButton == nullptr)
    {
        // The callback runs after this click has returned, so it may rebuild the list without
        // deleting the button still handling the click.
        triggerAsyncUpdate();
        return;
    }

    showChooserPicture (index);

    if (usesCallOut)
    {
        triggerAsyncUpdate();
        isOpenFlag = false;

        if (callOutBox != nullptr)
            callOutBox->inputReleasedWhenModal();

        return;
    }

    if (shouldCloseAfterPick())
    {
        closePanel();
        // The 350 ms delay outlasts the 300 ms slide, so the callback's work starts once the panel
        // has left.
        startTimer (tellCallbackTimer, pickReportDelayMs);
        isOpenFlag = false;
    }
    else
    {
        triggerAsyncUpdate();
    }
}

bool GenericImageList::isIdle() const
{
    for (int timer : { panelArrivedTimer, panelLeftTimer, tellCallbackTimer, endModalTimer })
        if (isTimerRunning (timer))
            return false;

    // A delayed pick goes from its timer to an async update, so both are checked; otherwise the
    // list would look idle just before the callback runs.
    return animator.getNumTasks() == 0 && ! isUpdatePending();
}

void GenericImageList::closePanel()
{
    auto* panel = slidePanel.getComponent();

    if (panel != nullptr && animator.isAnimating (panel))
        return;

    // A panel that went with its window has nothing to slide out, but the list is shut all the same.
    if (panel != nullptr)
    {
        sx::removePositioner (*panel);
        const int duration = fullWindowPanel ? 0 : slideMs;
        auto* app = SxAppContext::getInstance();
        const int windowWidth = app != nullptr ? app->getAppComponent().getWidth() : panel->getParentWidth();
        // Exactly undoes the opening: 744 + 257 = 1001, the parked position. A full-window panel
        // moves from 0 to the window width plus 1.
        const int dx = fullWindowPanel ? windowWidth + 1 : 257;
        animator.animateComponent (panel, panel->getBounds().translated (dx, 0), duration, false, easeInBack, 1.0f,
                                   0.5, 0.5);
        // Two timers end the slide: one pins the panel to its parked place, the other ends the
        // modal state and may delete it. The arrival timer is stopped so that it cannot pull the
        // panel back in.
        startTimer (panelLeftTimer, juce::jmax (1, duration));
        startTimer (endModalTimer, juce::jmax (1, duration));
        stopTimer (panelArrivedTimer);
    }

    if (chooserButton != nullptr)
        chooserButton->setName ("ImageButtonClosed");

    isOpenFlag = false;
}

void GenericImageList::timerCallback (int timerId)
{
    // JUCE timers repeat until stopped, so this makes each of them fire once.
    stopTimer (timerId);
    auto* app = SxAppContext::getInstance();
    auto* panel = slidePanel.getComponent();

    if (app == nullptr)
        return;

    switch (timerId)
    {
        case panelArrivedTimer:
            // Replaces the animated bounds with ones relative to the parent, so an open panel
            // follows the window's size.
            if (panel != nullptr)
                sx::setBounds (*panel, fullWindowPanel
                                           ? juce::String ("0, 0, left + parent.width, top + parent.height")
                                           : sx::format ("parent.width - %d, %d, left + %d + %d, top + effectControlComponent.height",
                                                         256, 33, 256, 50));
            break;

        case panelLeftTimer:
            if (panel != nullptr)
            {
                const auto start = slideStartBounds();
                const int e = edgeExtra();
                sx::setBounds (*panel, sx::format ("%d+1, %d, left + %d + %d, top + %d", start.getX() - 1, start.getY(),
                                                   start.getWidth() - e, e, start.getHeight()));
            }
            break;

        case tellCallbackTimer:
            triggerAsyncUpdate();
            break;

        case endModalTimer:
            app->exitModalComponent (panel);

            // Deletion waits until the slide is over, since it would cut the animation short.
            if (rebuildsPanelOnOpen)
                destroyPanel();
            break;

        default:
            break;
    }
}

// Reached from async updates and change messages. It reports the selection as it is now, so
// several picks before one delivery arrive as a single call with the latest index.
void GenericImageList::tellCallback()
{
    if (callback != nullptr)
        callback->imageListSelectionChanged (this, selectedIndex);
}

// Leaves one and a half thumbnails above the target where there is room, and turns results under
// 10 into 0. With a side of 107, h is 160: a top of 245 gives 85, 165 gives 0, 125 stays 125 and 5
// gives 0.
int GenericImageList::scrollTargetFor (int top, int s)
{
    const int h = s + s / 2;

    if (top > h)
        return top - h < 10 ? 0 : top - h;

    return top >= 10 ? top : 0;
}

juce::Button* GenericImageList::getThumbnail (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) thumbnailButtons.size()) ? thumbnailButtons[(size_t) index].getComponent()
                                                                     : nullptr;
}

void GenericImageList::moveSelectionFrameTo (int index)
{
    auto* thumb = getThumbnail (index);

    if (thumb != nullptr && selectionFrame != nullptr)
    {
        selectionFrame->setTopLeftPosition (thumb->getX() - 3, thumb->getY() - 3);
        // Thumbnails added after the frame lie in front of it until it is raised.
        selectionFrame->toFront (false);
    }
}

// Selects without telling the callback. An index without a thumbnail is still remembered, so a
// later build can show it. The scroller itself does not move; only the position for the next
// opening changes.
void GenericImageList::selectIndex (int index)
{
    selectedIndex = index;

    if (index < 0 || index >= (int) thumbnailButtons.size())
        return;

    moveSelectionFrameTo (index);
    showChooserPicture (index);

    if (auto* thumb = getThumbnail (index))
        savedViewPosition = { 0, scrollTargetFor (thumb->getY(), thumbnailSize) };
}

void GenericImageList::selectName (const juce::String& name)
{
    const int index = source.indexOfName (name);

    if (index >= 0 && index < (int) thumbnailButtons.size())
    {
        selectIndex (index);
        return;
    }

    // Either the name is unknown or its thumbnail is not built. The index is kept, and the frame
    // goes out of sight so that it does not mark another picture.
    selectedIndex = index;

    if (selectionFrame != nullptr)
    {
        selectionFrame->setTopLeftPosition (-200, -200);
        selectionFrame->toFront (false);
    }

    // A known name can still show its picture on the chooser button before any thumbnails exist; a
    // negative index leaves the old picture.
    showChooserPicture (index);
}
