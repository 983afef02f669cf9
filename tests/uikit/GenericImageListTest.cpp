/*
 * Drives the image chooser the way a user would, with pointer moves and clicks sent to a test
 * host, and checks the thumbnail grid, the sliding panel, the hover previews and the row that
 * holds the chooser. Opening, closing and picking change the list's state at once, while the
 * slide, the end of the modal state and the report to the owner need the message loop. So the
 * tests check the immediate state first, call waitUntilIdle, and then check the rest. Several
 * tests delete the panel, the preview, the list or the application context in an unusual order to
 * pin down who may outlive whom.
 */
#include "ChooserTestHost.h"

#include "uikit/GenericImageList.h"
#include "uikit/ImageListButton.h"
#include "uikit/SxLabelImageListSlider.h"

#include <gtest/gtest.h>

TEST (GenericImageList, SidePanelGridOverTheEffectColumn)
{
    ChooserHost host;
    auto& list = *host.addGrainRow().getImageList();
    // The positions below cover thumbnails 0 to 6, so at least seven pictures must exist before
    // they are looked up.
    ASSERT_GE (list.getSource().getCount(), 7) << "the built archive holds the grain thumbnails";
    ASSERT_NE (list.getSlidePanel(), nullptr);
    EXPECT_EQ (list.getSlidePanel()->getParentComponent(), &host.column);
    // These bounds are relative to the column: 256 wide plus 1 puts the panel just past its right
    // edge. In the host that is 544 + 257 = 801, the parked position other tests expect.
    EXPECT_EQ (list.getSlidePanel()->getBounds(), juce::Rectangle<int> (257, 0, 306, 500)) << "parked right of the column";
    EXPECT_EQ (list.getScroller()->getWidth(), 254);
    EXPECT_EQ (list.getThumbnailSize(), 67);

    // Gaps of 13 around three columns leave 254 - 4 * 13 = 202 pixels, a third of which is 67.
    // Columns and rows therefore step by 67 + 13 = 80, from 13 across and from 5 down.
    const juce::Point<int> expected[] = { { 13, 5 }, { 93, 5 }, { 173, 5 }, { 13, 85 }, { 93, 85 }, { 173, 85 }, { 13, 165 } };

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        EXPECT_EQ (list.getThumbnail ((int) i)->getPosition(), expected[i]) << i;
        EXPECT_EQ (list.getThumbnail ((int) i)->getName(), juce::String ((int) i));
    }

    // The badge is the thumbnail's second child and counts from 1, while the button's name is the
    // index counted from 0.
    auto* badge = list.getThumbnail (2)->getChildComponent (1);
    ASSERT_NE (dynamic_cast<juce::Label*> (badge), nullptr);
    EXPECT_EQ (dynamic_cast<juce::Label*> (badge)->getText(), "3");
    // The frame reaches 3 pixels beyond the first thumbnail on each side: 13 - 3 = 10, 5 - 3 = 2
    // and 67 + 6 = 73.
    EXPECT_EQ (list.getSelectionFrame()->getBounds(), juce::Rectangle<int> (10, 2, 73, 73));
    EXPECT_FALSE (list.getChooserButton()->getNormalImage().isNull()) << "the chooser shows the first grain after building";

    // Two columns have three gaps, so (254 - 39) / 2 gives 107. The rebuild replaces the
    // thumbnails, which are looked up again afterwards.
    list.setColumnCount (2);
    EXPECT_EQ (list.getThumbnailSize(), 107);
    EXPECT_EQ (list.getThumbnail (1)->getX(), 13 + 107 + 13);
    EXPECT_NE (list.getChooserButton(), nullptr) << "the chooser button is kept across rebuilds";
}

// The program never switches these on; an owner that does gets the grid, pictures and panel
// life these describe.
TEST (GenericImageList, InsetThumbnailsShadowlessGridAndAPanelBuiltOnlyWhileOpen)
{
    ChooserHost host;
    auto& list = *host.addGrainRow().getImageList();
    // Counts the children that are not buttons. Anything besides shadows that is among them drops
    // out when the counts before and after are subtracted.
    const auto pictures = [] (const juce::Component& container) {
        int count = 0;
        for (auto* child : container.getChildren())
            count += dynamic_cast<juce::Button*> (child) == nullptr ? 1 : 0;
        return count;
    };
    const int withShadows = pictures (*list.getThumbnail (0)->getParentComponent());

    list.setInsetThumbnails (true);
    list.setShowsShadows (false);
    // Setting the column count rebuilds the panel even when it stays at three, so the grid below
    // is made with both settings on.
    list.setColumnCount (3);
    const juce::Point<int> expected[] = { { 13, 9 }, { 93, 9 }, { 173, 9 }, { 13, 89 } };
    for (size_t i = 0; i < std::size (expected); ++i)
        EXPECT_EQ (list.getThumbnail ((int) i)->getPosition(), expected[i]) << "4 in from a row start 4 left; " << i;
    EXPECT_EQ (withShadows - pictures (*list.getThumbnail (0)->getParentComponent()), list.getSource().getCount())
        << "one shadow less per thumbnail";

    // From here the thumbnails exist just while the list is in use, so a pointer to one must not
    // be kept across a close. The chooser button has to survive, as it is the way in.
    list.setRebuildsPanelOnOpen (true);
    list.setColumnCount (3);
    EXPECT_EQ (list.getNumThumbnails(), 0) << "nothing built before the first opening";
    ASSERT_NE (list.getChooserButton(), nullptr);

    // The thumbnails are built as part of opening, before the slide has run, which is why they can
    // be counted without waiting.
    host.clickCentre (*list.getChooserButton());
    ASSERT_TRUE (list.isOpen());
    EXPECT_EQ (list.getNumThumbnails(), list.getSource().getCount());
    ASSERT_TRUE (host.waitUntilIdle (list));
    host.clickCentre (*list.getThumbnail (1));
    ASSERT_TRUE (host.waitUntilIdle (list));
    EXPECT_EQ (list.getNumThumbnails(), 0) << "dropped once the panel has slid out";
    EXPECT_EQ (host.recorder.picks, std::vector<int> { 1 });
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

    host.clickCentre (*list.getChooserButton());
    EXPECT_TRUE (list.isOpen()) << "and built again for the next opening";
    EXPECT_EQ (list.getNumThumbnails(), list.getSource().getCount());
    // The test ends with the list open, so its modal state is ended by hand before the host goes
    // away.
    host.exitModalComponent (list.getSlidePanel());
}

TEST (GenericImageList, PickSlidesThePanelOutAndTellsTheOwnerOnceAfterward)
{
    ChooserHost host;
    auto& list = *host.addGrainRow().getImageList();

    // The open state, the button's name and the modal panel are in place as soon as the click
    // returns; the panel's position needs the slide to finish.
    host.clickCentre (*list.getChooserButton());
    EXPECT_TRUE (list.isOpen());
    EXPECT_EQ (list.getChooserButton()->getName(), "ImageButtonOpened");
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), list.getSlidePanel());
    EXPECT_FALSE (host.getBeepOnRefusedClick());
    ASSERT_TRUE (host.waitUntilIdle (list));
    EXPECT_EQ (list.getSlidePanel()->getBounds(), juce::Rectangle<int> (544, 33, 306, 500)) << "anchored on the column";

    // A pick with auto-close on updates the selection, the frame and the chooser picture during
    // the click. The owner's callback waits, so the recorder is still empty until the loop runs.
    host.clickCentre (*list.getThumbnail (2));
    EXPECT_FALSE (list.isOpen());
    EXPECT_EQ (list.getSelectedIndex(), 2);
    EXPECT_EQ (list.getSelectionFrame()->getPosition(), list.getThumbnail (2)->getPosition() - juce::Point<int> (3, 3));
    // This compares the pixel data objects, not the pixels. It holds because copies of a
    // juce::Image share their data and the source hands out the same picture for the same index.
    EXPECT_TRUE (list.getChooserButton()->getNormalImage().getPixelData()
                 == list.getSource().getChooserPicture (2).getPixelData()) << "the chooser shows the pick at once";
    EXPECT_TRUE (host.recorder.picks.empty());
    ASSERT_TRUE (host.waitUntilIdle (list));

    ASSERT_EQ (host.recorder.picks, std::vector<int> { 2 });
    // 801 is the host's width plus 1: the panel had fully left the window when the callback came.
    // A report sent earlier would have recorded a smaller x.
    EXPECT_EQ (host.recorder.panelXWhenTold, std::vector<int> { 801 }) << "the owner learns of the pick after the slide";
    EXPECT_EQ (list.getSlidePanel()->getX(), 801) << "parked outside the right edge";
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (host.controlsEnabled);
}

TEST (GenericImageList, AutoCloseOffReportsAtOnceAndKeepsThePanelOpen)
{
    ChooserHost host;
    auto& list = *host.addGrainRow().getImageList();
    list.toggle();
    ASSERT_TRUE (host.waitUntilIdle (list));

    // The checkbox writes the setting straight away. Reading it back with a default of true means
    // that a missing key would fail the check too.
    host.clickCentre (*list.getAutoCloseCheckbox());
    EXPECT_FALSE (host.settings->getBoolValue ("shouldCloseImageList", true));
    EXPECT_TRUE (host.settings->getFile().existsAsFile()) << "saved at once";

    // With auto-close off the same click reports the pick but leaves the panel at 544, the
    // column's left edge.
    host.clickCentre (*list.getThumbnail (1));
    ASSERT_TRUE (host.waitUntilIdle (list));
    EXPECT_EQ (host.recorder.picks, std::vector<int> { 1 });
    EXPECT_TRUE (list.isOpen());
    EXPECT_EQ (list.getSlidePanel()->getX(), 544);

    // Escape acts as the close button.
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), list.getSlidePanel()));
    EXPECT_FALSE (list.isOpen());
    ASSERT_TRUE (host.waitUntilIdle (list));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST (GenericImageList, ReleaseOutsideClosesSilentlyAndReopeningRestoresTheView)
{
    ChooserHost host;
    auto& list = *host.addGrainRow().getImageList();
    list.setColumnCount (2); // 107-pixel thumbnails: rows at 5, 125, 245, 365
    list.toggle();
    ASSERT_TRUE (host.waitUntilIdle (list));
    list.toggle();
    EXPECT_FALSE (list.isOpen()) << "toggle closes an open list";
    ASSERT_TRUE (host.waitUntilIdle (list));

    list.toggle();
    ASSERT_TRUE (host.waitUntilIdle (list));
    // x = 100 is well left of the panel, which starts at 544, so the click lands outside and
    // closes the list without a pick.
    host.move ({ 100, 300 });
    host.press ({ 100, 300 });
    host.release ({ 100, 300 });
    ASSERT_TRUE (host.waitUntilIdle (list));
    EXPECT_FALSE (list.isOpen());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (host.recorder.picks.empty());

    // The view is first moved to 40, so that the position after selectName cannot be a leftover.
    // The name matches despite its folder, capitals and extension.
    list.getScroller()->setViewPosition (0, 40);
    list.selectName ("textures/GRAIN-07.jpg");
    EXPECT_EQ (list.getSelectedIndex(), 6);
    // Index 6 in two columns is the fourth row, whose top is 5 + 3 * 120 = 365. One and a half
    // thumbnails of 107 are 160 when rounded down, which leaves 205.
    EXPECT_EQ (list.getSavedViewPosition(), juce::Point<int> (0, 365 - 160)) << "the row opens 1.5 thumbnails down";
    list.toggle();
    // The view cannot scroll past the end of its content, so with few pictures the saved 205 is
    // cut to this range. A range above 100 keeps the result clearly apart from the 40 set earlier.
    const int range = list.getScroller()->getViewedComponent()->getHeight() - list.getScroller()->getMaximumVisibleHeight();
    ASSERT_GT (range, 100);
    EXPECT_EQ (list.getScroller()->getViewPosition().y, juce::jmin (range, 205));
    host.exitModalComponent (list.getSlidePanel());
}

TEST (GenericImageList, SelectNameMatchesBareNamesIgnoringCaseAndFallsBackToTheFirst)
{
    ChooserHost host;
    auto& row = host.addGrainRow();
    auto& list = *row.getImageList();
    struct Case { const char* name; int index; };
    // The order matters: the unknown name comes right after a match at index 4, so a result of 0
    // shows a real fallback and not a selection that never moved.
    const Case cases[] = { { "Grain-03", 2 }, { "/x/y/grain-05.JPG", 4 }, { "nothing", 0 }, { "", 0 } };

    for (const auto& c : cases)
    {
        row.selectImageName (c.name);
        EXPECT_EQ (list.getSelectedIndex(), c.index) << c.name;
    }

    // A report would come through the message loop, so the loop must run before an empty recorder
    // proves anything.
    ASSERT_TRUE (host.waitUntilIdle (list));
    EXPECT_TRUE (host.recorder.picks.empty()) << "selecting tells nobody";

    struct Target { int top, target; };
    // For 67-pixel thumbnails one and a half are 100, rounded down. Tops of 85 and 100 are kept as
    // they are, while 165 and 245 lose 100 and become 65 and 145. The first row's 5 and the 101
    // just past the limit both go to 0, the very top.
    const Target targets[] = { { 5, 0 }, { 85, 85 }, { 100, 100 }, { 101, 0 }, { 165, 65 }, { 245, 145 } };

    for (const auto& t : targets)
        EXPECT_EQ (GenericImageList::scrollTargetFor (t.top, 67), t.target) << t.top;
}

TEST (GenericImageList, UnknownCategoryAndAStrayIndexAreHarmless)
{
    ChooserHost host;
    GenericImageList list (false, false, {}, false);
    list.setSource ("No_Such_Category", {});
    EXPECT_EQ (list.getSource().getCount(), 0);
    list.setHasChooserButton (true);
    list.setSize (50, 50);
    host.column.addAndMakeVisible (list);
    // The panel is built even with no pictures, so a close button is there while the thumbnail
    // count is 0.
    list.preparePanel();
    EXPECT_EQ (list.getNumThumbnails(), 0);
    EXPECT_NE (list.getCloseButton(), nullptr);

    // The index is stored as given, without a check against the empty source.
    list.selectIndex (5);
    EXPECT_EQ (list.getSelectedIndex(), 5);
    list.handleAsyncUpdate(); // no callback set: nobody told, nothing breaks

    // Thumbnails are named after their index, so a button called "7" looks like one by name. It is
    // not among the list's thumbnails, and the selection has to stay at 5.
    juce::TextButton stray ("7");
    list.buttonClicked (&stray);
    EXPECT_EQ (list.getSelectedIndex(), 5) << "a button that is no thumbnail picks nothing";
}

TEST (GenericImageList, ChooserWithoutAnAppContextDeletesItsScrollerWithItself)
{
    // No host is made in this test, and earlier ones must not have left a context behind, or the
    // case without a window would not be exercised.
    ASSERT_EQ (SxAppContext::getInstance(), nullptr);
    juce::Component::SafePointer<SxScroller> scroller;
    {
        GenericImageList list (false, false, {}, false);
        list.setSource ("No_Such_Category", {});
        list.setHasChooserButton (true);
        list.setSize (50, 50);
        list.preparePanel();
        // A SafePointer turns null when its component is deleted, so it can show both deletions:
        // the first scroller's in the rebuild and the second one's at the end of the block.
        scroller = list.getScroller();
        ASSERT_NE (scroller.getComponent(), nullptr);
        EXPECT_EQ (list.getSlidePanel(), nullptr) << "no window to slide a panel into";
        // There is no panel to slide here, and closing must cope with that.
        list.closePanel();
        list.setColumnCount (2); // a rebuild drops the first scroller
        EXPECT_EQ (scroller.getComponent(), nullptr);
        scroller = list.getScroller();
    }
    EXPECT_EQ (scroller.getComponent(), nullptr);
}

TEST (GenericImageList, FullWindowPanelClosesAfterTheAppContextIsGone)
{
    ChooserHost host;
    GenericImageList list (true, false, {}, false);
    list.setSource ("No_Such_Category", {});
    list.setHasChooserButton (true);
    list.setSize (50, 50);
    host.column.addAndMakeVisible (list);
    list.preparePanel();
    ASSERT_NE (list.getSlidePanel(), nullptr);
    const int parkedX = list.getSlidePanel()->getX();

    // The context is absent just while closePanel runs, so the distance to slide cannot come from
    // it. It is put back before the message loop runs.
    SxAppContext::setInstance (nullptr); // the application is going away
    list.closePanel();
    SxAppContext::setInstance (&host);
    EXPECT_FALSE (list.isOpen());
    // The slide starts from the parked position, as the list was never opened, and adds the
    // window's 800 pixels plus 1.
    const int slidOutX = parkedX + host.getWidth() + 1;
    ASSERT_TRUE (host.waitUntilIdle (list));
    EXPECT_EQ (list.getSlidePanel()->getX(), slidOutX) << "slid out by the window's width";
}

TEST (ImageListButton, OnePreviewAtATimeClosingOnLeaveClickAndTimeout)
{
    ChooserHost host;
    auto& list = *host.addGrainRow().getImageList();
    list.setShowsHoverPreviews (true);
    // Rebuilds the grid, after which the thumbnails are ImageListButtons. The pointers below are
    // fetched after this for that reason.
    list.setColumnCount (3);
    ASSERT_NE (dynamic_cast<ImageListButton*> (list.getThumbnail (0)), nullptr);
    list.toggle();
    ASSERT_TRUE (host.waitUntilIdle (list));

    auto* first = dynamic_cast<ImageListButton*> (list.getThumbnail (0));
    auto* second = dynamic_cast<ImageListButton*> (list.getThumbnail (1));
    // Host::move takes positions in the host, so each thumbnail's centre is converted first.
    const auto centre = [&] (juce::Component& c) { return host.getLocalPoint (&c, c.getLocalBounds().getCentre()); };

    host.move (centre (*first));
    auto* preview = ImageListButton::getCurrentHoverCallOut();
    ASSERT_NE (preview, nullptr);
    EXPECT_EQ (preview->getChildComponent (0), first->getHoverComponent());
    // Packs both sizes into one number: 300 * 1000 + 300 is 300300, so the preview is 300 by 300.
    EXPECT_EQ (first->getHoverComponent()->getBounds().getWidth() * 1000 + first->getHoverComponent()->getHeight(), 300300);
    EXPECT_TRUE (first->isTimerRunning (1));
    EXPECT_EQ (first->getTimerInterval (1), 10000);

    // Moving on deletes the first thumbnail's preview content as well as its box, so one preview
    // exists at a time.
    host.move (centre (*second));
    preview = ImageListButton::getCurrentHoverCallOut();
    ASSERT_NE (preview, nullptr);
    EXPECT_EQ (preview->getChildComponent (0), second->getHoverComponent()) << "only the hovered thumbnail's";
    EXPECT_EQ (first->getHoverComponent(), nullptr);

    // Calls the timer with its id 1 directly instead of waiting out the 10000 ms.
    second->timerCallback (1);
    EXPECT_EQ (ImageListButton::getCurrentHoverCallOut(), nullptr) << "a preview left alone closes";

    host.move (centre (*first) + juce::Point<int> (1, 0));
    EXPECT_NE (ImageListButton::getCurrentHoverCallOut(), nullptr);
    host.clickCentre (*first);
    EXPECT_EQ (ImageListButton::getCurrentHoverCallOut(), nullptr) << "a click closes the preview";
    EXPECT_EQ (list.getSelectedIndex(), 0) << "and picks the thumbnail";
    ASSERT_TRUE (host.waitUntilIdle (list));

    // During a quit, deleting the list leaves the preview alone.
    list.toggle();
    ASSERT_TRUE (host.waitUntilIdle (list));
    host.move (centre (*list.getThumbnail (1)));
    juce::Component::SafePointer<SxCallOutBox> shown (ImageListButton::getCurrentHoverCallOut());
    ASSERT_NE (shown.getComponent(), nullptr);
    // The flag must be set before the rows are cleared, as the list's deletion behaves differently
    // during a quit. After the clear, `list`, `first` and `second` no longer point to live
    // objects.
    host.quitting = true;
    host.exitModalComponent (list.getSlidePanel());
    host.rows.clear();
    EXPECT_NE (shown.getComponent(), nullptr);
    EXPECT_TRUE (shown->isVisible());
    EXPECT_FALSE (shown->isDismissed());
    // The list has left the box alone, so the test deletes it while the host still exists.
    delete shown.getComponent();
}

TEST (ImageListButton, PreviewDeletedWithItsWindowIsForgotten)
{
    ChooserHost host;
    auto& list = *host.addGrainRow().getImageList();
    list.setShowsHoverPreviews (true);
    list.setColumnCount (3);
    list.toggle();
    ASSERT_TRUE (host.waitUntilIdle (list));
    const auto centre = [&] (juce::Component& c) { return host.getLocalPoint (&c, c.getLocalBounds().getCentre()); };

    // The pointer comes from outside the thumbnails each time, after any late event of the real
    // pointer or of an earlier window has been delivered.
    const auto hover = [&] (juce::Component& thumbnail) {
        host.move ({ 1, 1 });
        // ASSERT_TRUE returns from the function it stands in, so it needs a lambda without a
        // result, and a failure leaves this lambda and not the test.
        ASSERT_TRUE (KitTestHost::waitUntilIdle());
        host.move (centre (thumbnail));
    };

    hover (*list.getThumbnail (0));
    ASSERT_NE (ImageListButton::getCurrentHoverCallOut(), nullptr);

    // The preview is a child of the main component, which deletes its children as it closes.
    delete ImageListButton::getCurrentHoverCallOut();
    // The shared pointer to the current preview has to clear itself when the box is deleted from
    // elsewhere; otherwise the next hover would work on a deleted box.
    EXPECT_EQ (ImageListButton::getCurrentHoverCallOut(), nullptr);

    hover (*list.getThumbnail (1));
    EXPECT_NE (ImageListButton::getCurrentHoverCallOut(), nullptr) << "the next thumbnail shows its own";
    host.exitModalComponent (list.getSlidePanel());
}

TEST (GenericImageList, GrainRowPlacesTheChooserRightOfItsSliderAndARowWithoutLabelHasNoList)
{
    ChooserHost host;
    auto& row = host.addGrainRow();
    EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 0, 256, 60));
    // The chooser starts at 256 - 51 = 205 and is 50 wide, which leaves 1 pixel at the right. The
    // slider runs from 5 to 201, so 4 pixels separate the two.
    EXPECT_EQ (row.getImageList()->getBounds(), juce::Rectangle<int> (256 - 51, 10, 50, 50));
    EXPECT_EQ (row.getImageList()->getName(), "grainSlider");
    EXPECT_EQ (row.getImageList()->getPanelTitle(), "Grain");
    EXPECT_EQ (row.getSlider()->getBounds(), juce::Rectangle<int> (5, 18, 256 - 50 - 10, 34));
    EXPECT_EQ (row.getLabel()->getBounds(), juce::Rectangle<int> (0, 5, 190, 23));
    EXPECT_EQ (row.getImageList()->getChooserButton()->getBounds(), juce::Rectangle<int> (2, 2, 46, 46));

    float strength = 0.25f;
    // The row is given the address of the value, and updateComponent brings the slider to what is
    // stored there.
    row.setValueTarget (&strength);
    row.updateComponent();
    EXPECT_FLOAT_EQ ((float) row.getSlider()->getValue(), 0.25f);

    SxLabelImageListSlider bare ("grainSlider", nullptr, {}, "Murovel_Thumbnail_Grains", "Grain", false, false, {},
                                 true, true, false);
    EXPECT_EQ (bare.getImageList(), nullptr);
    EXPECT_EQ (bare.getLabel(), nullptr);
    // With no list, label or value target, both calls have to return without doing harm.
    bare.selectImageName ("Grain-02");
    bare.updateComponent();
}

TEST (ImageListSource, ArchiveNamesAreFoundIgnoringCaseAndExtension)
{
    ImageListSource source;
    source.setSource ("Murovel_Thumbnail_Grains", {});
    ASSERT_GT (source.getCount(), 2);
    const auto name = source.getNames()[2];
    // Capitals and an added extension must still lead to the same entry. Index 2 is used because
    // the fallback for unknown names is 0, so the two results cannot be confused.
    EXPECT_EQ (source.indexOfName (name.toUpperCase() + ".jpg"), 2);
    EXPECT_EQ (source.indexOfName ("no such grain"), 0) << "an unknown archive name picks the first";
    EXPECT_TRUE (source.getChooserPicture (2).isValid());
    // The count is one past the last index and gives a null image.
    EXPECT_TRUE (source.getThumbnailPicture (source.getCount()).isNull());

    // Without a named source or embedded pictures there is nothing to show.
    ImageListSource none;
    EXPECT_EQ (none.getCount(), 0);
    EXPECT_TRUE (none.getChooserPicture (0).isNull());
}

TEST (GenericImageList, PanelDeletedBeforeTheListLeavesItUsableAndSafeToDelete)
{
    ChooserHost host;
    auto& list = *host.addGrainRow().getImageList();
    list.toggle();
    ASSERT_TRUE (host.waitUntilIdle (list));
    ASSERT_TRUE (list.isOpen());

    // A closing window deletes the panel it holds before the list that filled it.
    delete list.getSlidePanel();
    // Deleting the panel has to end its modal state as well, or the rest of the window would stay
    // blocked.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

    // Selecting now has no panel behind it, but the index and the chooser button belong to the
    // list and must still be updated.
    list.selectIndex (2);
    EXPECT_EQ (list.getSelectedIndex(), 2);
    EXPECT_TRUE (list.getChooserButton()->getNormalImage().getPixelData()
                 == list.getSource().getChooserPicture (2).getPixelData()) << "the chooser still shows a pick";
    list.closePanel();
    EXPECT_FALSE (list.isOpen()) << "nothing left to slide out";

    // A rebuild makes a new panel that opens and closes as before.
    list.setColumnCount (3);
    ASSERT_NE (list.getSlidePanel(), nullptr);
    list.toggle();
    ASSERT_TRUE (host.waitUntilIdle (list));
    EXPECT_TRUE (list.isOpen());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), list.getSlidePanel());
    list.toggle();
    ASSERT_TRUE (host.waitUntilIdle (list));
    EXPECT_FALSE (list.isOpen());

    // Gone again, this time while closed: the list is deleted after it.
    delete list.getSlidePanel();
    // Reloading runs with the panel gone. The panel it leaves is deleted too, so that the list is
    // again destroyed after its panel.
    list.reloadSource();
    delete list.getSlidePanel();
    host.rows.clear();
}
