/*
 * Builds GenericImageList over the twelve grain thumbnails in its plain, framed, strip and
 * call-out forms and checks layout, children, picks and closing. Each test gets its list from
 * makeList, which attaches it to a ChooserHost and connects the host's recorder as callback.
 * Clicks then go in through the host. Effects on the list itself show at once, while picks reach
 * the recorder only when the message loop runs, so the tests wait for idle before reading them.
 * The expected numbers are pixel values for one fixed window and thumbnail count.
 */
#include "ChooserTestHost.h"
#include "ControlsTestHost.h"

#include "uikit/GenericImageList.h"

#include <gtest/gtest.h>

namespace
{
/** A chooser list of the built grain thumbnails inside the host, built as the owner would. */
std::unique_ptr<GenericImageList> makeList (ChooserHost& host, bool callOut, const juce::String& expression,
                                            bool framed, juce::Rectangle<int> bounds, int columns, int rows = 0)
{
    auto list = std::make_unique<GenericImageList> (false, callOut, expression, framed);
    list->setSource ("Murovel_Thumbnail_Grains", {});
    list->setGridShape (columns, rows);
    list->setPanelTitle ("Grain");
    list->setHasChooserButton (callOut);
    // The list is given the address of the host's recorder, so a test has to declare its host
    // before the list; locals are destroyed in reverse order and the list then goes first.
    list->setCallback (&host.recorder);
    host.addAndMakeVisible (list.get());
    list->setBounds (bounds);
    // Comes last because the tests read thumbnail sizes and positions as soon as this returns, and
    // those depend on the source, the grid shape, the bounds and, for a call-out, the window the
    // list sits in.
    list->preparePanel();
    return list;
}
} // namespace

TEST (ImageListPresentations, GridArithmeticOfThePlainFramedAndStripLists)
{
    ChooserHost host;
    // The table below rests on this count: item 11 is the last one, and the container sizes are
    // worked out for twelve thumbnails. A different archive should stop the test here instead of
    // failing every case.
    ASSERT_EQ (ResourceArchive::getEntryNames ("Murovel_Thumbnail_Grains", false).size(), 12);

    struct Case
    {
        const char* what;
        bool framed;
        // With rows at 0 the list is a grid that scrolls vertically; any other value in these
        // cases makes it a horizontal strip.
        int width, height, columns, rows;
        int size;                       // thumbnail side
        juce::Point<int> second, last;  // positions of item 1 and item 11
        // Size of the scrolled component, not of the list. Twelve thumbnails in 3 columns make 4
        // rows with a pitch of 82 + 13 = 95, so the height is 5 + 4 * 95 = 385.
        int containerWidth, containerHeight;
    };

    // First case in whole numbers: the side is (300 - 16) / 3 - 12 = 82 and the gap (300 - 3 * 82)
    // / 4 = 13. Item 1 starts at 13 + 82 + 13 = 108. Item 11 is in column 2, row 3, at 13 + 2 * 95
    // = 203 and 5 + 3 * 95 = 290.
    const Case cases[] = {
        // (sw - 16) / columns - 12 and (sw - columns * size) / (columns + 1), rows from y = 5.
        { "plain, 3 columns", false, 300, 400, 3, 0, 82, { 108, 5 }, { 203, 290 }, 300, 385 },
        { "plain, 2 columns", false, 300, 400, 2, 0, 130, { 156, 5 }, { 156, 720 }, 300, 863 },
        // The frame's scroller is 2 pixels narrower than the list.
        { "framed, 3 columns", true, 300, 400, 3, 0, 82, { 108, 5 }, { 203, 290 }, 298, 385 },
        // One column with rows: a horizontal strip, gap 15, the side from the scroller's height.
        { "strip, 1 row", false, 400, 100, 1, 1, 88, { 118, 5 }, { 1148, 5 }, 15 + 12 * 103, 108 },
        { "strip, 2 rows", false, 400, 120, 1, 2, 46, { 76, 5 }, { 320, 66 }, 15 + 6 * 61, 127 },
        { "strip, 5 rows", false, 400, 300, 1, 5, 45, { 75, 5 }, { 135, 185 }, 15 + 3 * 60, 245 },
    };

    for (const auto& c : cases)
    {
        auto list = makeList (host, false, {}, c.framed, { 0, 0, c.width, c.height }, c.columns, c.rows);
        ASSERT_EQ (list->getNumThumbnails(), 12) << c.what;
        EXPECT_EQ (list->getThumbnailSize(), c.size) << c.what;
        EXPECT_EQ (list->getThumbnail (1)->getPosition(), c.second) << c.what;
        EXPECT_EQ (list->getThumbnail (11)->getPosition(), c.last) << c.what;
        auto* container = list->getScroller()->getViewedComponent();
        EXPECT_EQ (container->getWidth(), c.containerWidth) << c.what;
        EXPECT_EQ (container->getHeight(), c.containerHeight) << c.what;
        EXPECT_EQ (list->isHorizontal(), c.rows != 0) << c.what;
        EXPECT_EQ (list->getScroller()->isHorizontal(), c.rows != 0) << c.what;

        // Strips fill row by row as well. Twelve items in 5 rows need 3 columns, which occupy only
        // four of the rows, so item 11 lands in column 2, row 3, at 15 + 2 * 60 = 135 and 5 + 3 *
        // 60 = 185.
        if (list->isHorizontal())
        {
            // Every thumbnail has a place in the strip and in its visible height, also when the
            // count is not a multiple of the rows.
            for (int i = 0; i < list->getNumThumbnails(); ++i)
            {
                auto* thumb = list->getThumbnail (i);
                EXPECT_LE (thumb->getRight(), container->getWidth()) << c.what;
                EXPECT_LE (thumb->getBottom(), c.height) << c.what;
            }

            EXPECT_TRUE (list->getScroller()->isHorizontalScrollBarShown()) << c.what;
            EXPECT_FALSE (list->getScroller()->isVerticalScrollBarShown()) << c.what;
            EXPECT_EQ (list->getScroller()->getScrollBarThickness(), 5) << c.what;
        }
    }

    // The strip's helpers, at the counts around a multiple.
    struct Strip { int items, rows, columns; };
    // The division rounds up so that a partly filled column still counts: 13 items in 2 rows take
    // 7 columns, and 1 item in 4 rows takes 1. No items give 0 columns.
    const Strip strips[] = { { 12, 1, 12 }, { 12, 2, 6 }, { 12, 5, 3 }, { 13, 2, 7 }, { 0, 3, 0 }, { 1, 4, 1 } };

    for (const auto& s : strips)
        EXPECT_EQ (GenericImageList::stripColumns (s.items, s.rows), s.columns) << s.items << "/" << s.rows;
}

TEST (ImageListPresentations, FramedListFramesItsThumbnailsAndHandsTheCloseButtonToItsHandler)
{
    ChooserHost host;
    auto list = makeList (host, false, {}, true, { 20, 40, 300, 400 }, 3);
    ControlRecorder cancels;

    // Bounds are relative to the list, so its own position of 20, 40 does not appear. The centre
    // inset is 400 - 98 - 27 = 275 high and starts at 27, so it ends at 302, exactly where the
    // bottom inset begins.
    const struct { const char* name; juce::Rectangle<int> bounds; } parts[] = {
        { "topInsetImgComp", { 3, 30, 294, 27 } },
        { "centerInsetImgComp", { 3, 27, 294, 400 - 98 - 27 } },
        { "bottomInsetImgComp", { 3, 302, 294, 27 } },
        { "presetEffectTitleLabel", { 0, 3, 300, 23 } },
        { "ImageListScroller", { 0, 30, 298, 297 } },
        { "ImageListCancel", { 150 - 46 - 25, 340, 92, 31 } },
        { "shouldCloseImageListCheckbox", { 150 - 80 + 4, 376, 160, 14 } },
    };

    for (const auto& part : parts)
    {
        auto* child = KitTestHost::childNamed (*list, part.name);
        ASSERT_NE (child, nullptr) << part.name;
        EXPECT_EQ (child->getBounds(), part.bounds) << part.name;
    }

    EXPECT_EQ (dynamic_cast<juce::Label*> (KitTestHost::childNamed (*list, "presetEffectTitleLabel"))->getText(), "Grain");
    EXPECT_EQ (list->getNumChildComponents(), 3 + 4 + 4) << "three tiles; three insets and the body; title, "
                                                         "scroller, close button and check box";

    // The close button (and Escape) goes to the cancel handler, and only there.
    host.clickCentre (*list->getCloseButton());
    ASSERT_TRUE (host.waitUntilIdle (*list));
    EXPECT_TRUE (cancels.reports.empty()) << "no handler yet: nothing happens";
    list->setCancelHandler (&cancels);
    host.clickCentre (*list->getCloseButton());
    EXPECT_TRUE (list->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), list.get()));
    // One report comes from the click and one from Escape. Both name the close button, so the
    // handler cannot tell the two apart.
    EXPECT_EQ (cancels.reports, (std::vector<juce::Component*> { list->getCloseButton(), list->getCloseButton() }));

    // A pick reaches the owner through the asynchronous update.
    host.clickCentre (*list->getThumbnail (4));
    EXPECT_TRUE (host.recorder.picks.empty());
    ASSERT_TRUE (host.waitUntilIdle (*list));
    EXPECT_EQ (host.recorder.picks, std::vector<int> { 4 });
    // The selection frame starts 3 pixels above and to the left of the picked thumbnail.
    EXPECT_EQ (list->getSelectionFrame()->getPosition(), list->getThumbnail (4)->getPosition() - juce::Point<int> (3, 3));

    // A rebuild replaces the frame instead of stacking a second one over it.
    const int children = list->getNumChildComponents();
    list->setColumnCount (2);
    EXPECT_EQ (list->getNumChildComponents(), children);
    // The new side follows from the scroller's 298 pixels, not the list's 300: (298 - 16) / 2 - 12
    // = 129.
    EXPECT_EQ (list->getThumbnailSize(), (298 - 16) / 2 - 12);
}

TEST (ImageListPresentations, PlainListHasOnlyItsScrollerAndReportsPicks)
{
    ChooserHost host;
    auto list = makeList (host, false, {}, false, { 10, 10, 300, 300 }, 3);
    ASSERT_EQ (list->getNumChildComponents(), 1);
    EXPECT_EQ (list->getChildComponent (0), list->getScroller());
    EXPECT_EQ (list->getScroller()->getBounds(), list->getLocalBounds());
    EXPECT_EQ (list->getCloseButton(), nullptr);
    EXPECT_EQ (list->getAutoCloseCheckbox(), nullptr);

    host.clickCentre (*list->getThumbnail (2));
    ASSERT_TRUE (host.waitUntilIdle (*list));
    EXPECT_EQ (host.recorder.picks, std::vector<int> { 2 });
}

TEST (ImageListPresentations, CallOutOpensAtTheChooserButtonAndClosesOnAPick)
{
    ChooserHost host;
    auto list = makeList (host, true, "0, 0, left + 280, top + parent.height / 2", false, { 300, 200, 50, 50 }, 3);
    ASSERT_NE (list->getCallOutPanel(), nullptr);
    EXPECT_EQ (list->getSlidePanel(), nullptr);
    // The expression gives left, top, right and bottom. A height of 300 is half of the 600 pixel
    // window; read against the 50 pixel list it would be 25.
    EXPECT_EQ (list->getCallOutPanel()->getBounds(), juce::Rectangle<int> (0, 0, 280, 300)) << "read against the window";
    EXPECT_EQ (list->getCallOutPanel()->getTitle(), "Grain");
    EXPECT_EQ (list->getScroller()->getBounds(), juce::Rectangle<int> (0, 27, 280, 300 - 41));
    EXPECT_EQ (list->getThumbnailSize(), (280 - 16) / 3 - 12);
    EXPECT_EQ (list->getCloseButton(), nullptr) << "a call-out closes by Escape or a click outside";
    EXPECT_EQ (list->getAutoCloseCheckbox(), nullptr);

    host.clickCentre (*list->getChooserButton());
    auto* box = list->getCallOutBox();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), box);
    // The host starts with the beep on, so false shows that the list asked for a silent modal
    // state.
    EXPECT_FALSE (host.getBeepOnRefusedClick());
    EXPECT_TRUE (box->isVerticalOnly());
    EXPECT_EQ (box->getParentComponent(), &host);
    EXPECT_EQ (box->getTargetArea(), juce::Rectangle<int> (302, 202, 46, 46)) << "the chooser button in the window";
    EXPECT_EQ (list->getCallOutPanel()->getParentComponent(), box);
    // A call-out does not count as open: isOpen() stays false and the button keeps its closed name
    // while the bubble is up. The box and the modal component are what tell that it is showing.
    EXPECT_FALSE (list->isOpen());
    EXPECT_EQ (list->getChooserButton()->getName(), "ImageButtonClosed");

    host.clickCentre (*list->getThumbnail (5));
    EXPECT_EQ (list->getSelectedIndex(), 5);
    // Compares the pixel data objects, not their contents: the button must show the very picture
    // the source supplies for item 5.
    EXPECT_TRUE (list->getChooserButton()->getNormalImage().getPixelData() == list->getSource().getChooserPicture (5).getPixelData());
    // Read before the message loop runs again, since the dismissed box is still needed here. The
    // reopened bubble further down is fetched afresh instead of through this pointer.
    EXPECT_TRUE (box->isDismissed());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (host.controlsEnabled);
    ASSERT_TRUE (host.waitUntilIdle (*list));
    EXPECT_EQ (host.recorder.picks, std::vector<int> { 5 });

    // Reopened, it shows the same panel in a new bubble; Escape closes it and picks nothing.
    host.clickCentre (*list->getChooserButton());
    ASSERT_NE (list->getCallOutBox(), nullptr);
    EXPECT_EQ (list->getCallOutPanel()->getParentComponent(), list->getCallOutBox());
    host.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (list->getCallOutBox()->isDismissed());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    ASSERT_TRUE (host.waitUntilIdle (*list));
    // Still the single pick of item 5 from the first opening.
    EXPECT_EQ (host.recorder.picks.size(), 1u);

    // Deleting the list while its call-out is open ends the modal state.
    host.clickCentre (*list->getChooserButton());
    list.reset();
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    // KitTestHost sets this flag back only in exitModalComponent, and only once no modal component
    // is left, so the host must have been told as well.
    EXPECT_TRUE (host.controlsEnabled);
}
