#include "app/MurovelBWAppComponent.h"
#include "app/PresetManager.h"
#include "app/TovaMainWindow.h"
#include "files/PresetSegmentController.h"
#include "files/RenderPresetImagePreviewsThread.h"
#include "uikit/SxCallOutBox.h"
#include "uikit/SxScroller.h"
#include "layers/Layer.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace apptest;

namespace
{
/** Moves to and presses the left button at a point of a component, through its window's peer;
    holds it until the condition holds, then releases. With no condition the release follows
    the press with no message between them. */
void click (juce::Component& component, juce::Point<int> local, std::function<bool()> holdUntil = {})
{
    sendMouse (component, local, false);
    sendMouse (component, local, true);
    if (holdUntil != nullptr)
        ASSERT_TRUE (pumpUntil (holdUntil));
    sendMouse (component, local, false);
}

/** Moves the pointer, no button held, to a point of a component through its window's peer. */
void moveTo (juce::Component& component, juce::Point<int> local)
{
    sendMouse (component, local, false);
}

int callOutsShown (juce::Component& parent)
{
    int count = 0;
    for (auto* child : parent.getChildren())
        count += dynamic_cast<SxCallOutBox*> (child) != nullptr && child->isVisible() ? 1 : 0;
    return count;
}

/** The product's window with its preset strip. */
struct StripFixture : WindowFixture
{
    void SetUp() override
    {
        WindowFixture::SetUp();
        strip = component->getPresetManager();
    }

    void loadPhoto()
    {
        WindowFixture::loadPhoto (600, 400);
        settle();
    }

    void settle() { ASSERT_TRUE (waitUntilIdle (*component)); }

    void openAndSettle()
    {
        strip->openStrip();
        settle();
    }

    PresetManager* strip = nullptr;
};

struct TabRecorder : PresetSegmentControllerCallback
{
    void segmentClicked (int index, PresetSegmentController*, juce::Button*) override { clicks.add (index); }
    juce::Array<int> clicks;
};

juce::Image art (int w, int h, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), colour);
    return image;
}
} // namespace

TEST (PresetSegmentController, TabsSelectionAndClicks)
{
    juce::Component window;
    window.setBounds (0, 0, 600, 28);
    PresetSegmentController row (true);
    row.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (row);
    TabRecorder recorder;
    row.callback = &recorder;

    const auto normal = art (214, 56, juce::Colours::grey), down = art (214, 56, juce::Colours::cyan);
    row.createTabButton (normal, normal, down, "Zezor & Vurud");
    row.createTabButton (normal, {}, {}, "Murovel B&W"); // no own down or over art
    row.createTabButton (normal, normal, down, "Infrared");
    row.build();

    EXPECT_EQ (row.getTabWidth(), 107);
    EXPECT_EQ (row.getBackground()->getBounds(), juce::Rectangle<int> ((600 - 321) / 2, 0, 321, 28));
    EXPECT_EQ (row.getTab (2)->getBounds(), juce::Rectangle<int> (214, 0, 107, 28));
    EXPECT_EQ (row.getSelectedIndex(), 0);
    EXPECT_EQ (row.getTab (0)->getNormalImage(), down);

    // Clicking the selected tab reaches nobody; another tab is marked, then reported once.
    row.buttonClicked (row.getTab (0)); // what a stray click would do
    row.getTab (0)->triggerClick(); // clicks are delivered as messages, in order
    row.getTab (2)->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return recorder.clicks.size() >= 2; }));
    EXPECT_EQ (recorder.clicks, juce::Array<int> ({ 0, 2 }));
    EXPECT_EQ (row.getSelectedIndex(), 2);
    EXPECT_EQ (row.getTab (0)->getNormalImage(), normal); // restored

    // Selecting without telling; a tab without down art shows its normal art.
    row.setSelectedIndex (1);
    row.setSelectedIndex (7);
    EXPECT_EQ (row.getSelectedIndex(), 1);
    EXPECT_EQ (row.getTab (1)->getNormalImage(), normal);
    EXPECT_EQ (recorder.clicks.size(), 2);

    // Disabled: clicks are ignored.
    row.setEnabled (false);
    row.buttonClicked (row.getTab (0));
    EXPECT_EQ (row.getSelectedIndex(), 1);

    PresetSegmentController empty (true);
    empty.build();
    EXPECT_EQ (empty.getSelectedTab(), nullptr);
}

TEST_F (StripFixture, StripSlidesOpenAndClosedAndRecordsItsState)
{
    ASSERT_NE (strip, nullptr);
    EXPECT_EQ (strip->getHeight(), 155);
    EXPECT_EQ (strip->getY(), component->getHeight()); // parked below
    EXPECT_EQ (strip->getEffectTabs()->getTabNames(), juce::StringArray ({ "Zezor & Vurud", "Murovel B&W", "Infrared" }));
    EXPECT_FALSE (strip->getLeftArrow()->isVisible());
    EXPECT_FALSE (strip->getRightArrow()->isVisible());
    EXPECT_FALSE (strip->showsCategoryRow()); // one category
    EXPECT_EQ (strip->getCategoryTabs(), nullptr);
    auto* settings = component->getUserSettings();

    openAndSettle();
    EXPECT_EQ (strip->getBottom(), component->getHeight());
    EXPECT_TRUE (settings->getBoolValue ("PresetManagerOpened", false));

    // Two closing clicks within the slide slide it once.
    juce::Button* downButton = nullptr;
    for (auto* child : strip->getChildren())
        if (child->getName() == "presetArrowDownButton")
            downButton = dynamic_cast<juce::Button*> (child);
    ASSERT_NE (downButton, nullptr);
    strip->buttonClicked (downButton);
    ASSERT_TRUE (strip->isSliding());
    strip->buttonClicked (downButton);
    settle();
    EXPECT_EQ (strip->getY(), component->getHeight());
    EXPECT_FALSE (settings->getBoolValue ("PresetManagerOpened", true));

    // Stays anchored to the bottom edge when the window changes size.
    openAndSettle();
    component->setSize (component->getWidth() + 40, component->getHeight() + 30);
    EXPECT_EQ (strip->getBottom(), component->getHeight());
}

TEST_F (StripFixture, EffectTabsFollowTheEffectAndPointTheListAtItsPresets)
{
    loadPhoto();
    auto* list = strip->getImageList();
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->getListName(), component->getLayerManager().getFirstEffectLayer()->getPresetFolderName());
    EXPECT_EQ (list->getButtons().size(), 20);

    strip->selectEffectTabByName ("INFRARED");
    EXPECT_EQ (strip->getEffectTabs()->getSelectedIndex(), 2);
    EXPECT_EQ (list->getListName(), "Infrared Photo");
    strip->selectEffectTabByName ("none such");
    EXPECT_EQ (strip->getEffectTabs()->getSelectedIndex(), 2);

    // A tab that needs no scrolling reports at once.
    juce::Array<int> selected;
    struct Recorder : PresetManagerCallback
    {
        juce::Array<int>& selected;
        explicit Recorder (juce::Array<int>& s) : selected (s) {}
        void applyPresetFile (const juce::File&) override {}
        void presetsChanged (const juce::File&) override {}
        void randomizeCurrentEffect() override {}
        void effectSelected (int index) override { selected.add (index); }
    } recorder (selected);
    strip->setCallback (&recorder);
    strip->getEffectTabs()->getTab (1)->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return ! selected.isEmpty(); }));
    EXPECT_EQ (selected, juce::Array<int> ({ 1 }));
    strip->setCallback (component);
}

TEST_F (StripFixture, ThumbnailsShowRenderedPreviewsAndARealClickAppliesThePreset)
{
    loadPhoto();
    openAndSettle();
    auto* list = strip->getImageList();
    ASSERT_EQ (list->getButtons().size(), 20);
    EXPECT_EQ (list->getButtons()[0]->getWidth(), 76);
    EXPECT_EQ (list->getButtons()[0]->getPosition(), juce::Point<int> (5, 5));
    EXPECT_EQ (list->getButtons()[1]->getX(), 86);

    // The preview worker renders every preset from the loaded photo.
    component->startTimer (GenericAppComponent::presetPreviewTimerId, 1);
    settle();
    ASSERT_EQ (list->getRenderedFiles().size(), 20);
    EXPECT_EQ (list->getButtons()[0]->getNormalImage().getWidth(), 300);

    // A click on the third thumbnail applies its preset: one render, one undo step.
    const auto before = component->getRenderResult() != nullptr ? OwnedImage (component->getRenderResult()->clone()) : OwnedImage();
    const int undoBefore = component->getUndo().getIndex();
    const int rendersBefore = renders.size();
    auto* third = list->getButtons()[2];
    list->getScroller()->setViewPosition (0, 0);
    ASSERT_TRUE (clickWhenIdle (*component, *third));
    settle();
    EXPECT_EQ (component->getPendingPresetFile(), third->getPresetFile());
    EXPECT_EQ (renders.size(), rendersBefore + 1);
    EXPECT_EQ (component->getUndo().getIndex(), std::min (4, undoBefore + 1));
    ASSERT_NE (component->getRenderResult(), nullptr);
    ASSERT_NE (before, nullptr);
    EXPECT_FALSE (sameBytes (*before, *component->getRenderResult()));
}

TEST_F (StripFixture, HoldEntersEditModeAndADeleteBadgeRemovesThePreset)
{
    loadPhoto();
    openAndSettle();
    auto* list = strip->getImageList();
    ASSERT_EQ (list->getButtons().size(), 20);
    const auto file = list->getButtons()[0]->getPresetFile();
    const int undoBefore = component->getUndo().getIndex();

    // A hold enters the edit mode (after a second); its release applies nothing.
    settle();
    click (*list->getButtons()[0], { 30, 30 }, [list] { return list->isEditMode(); });
    EXPECT_TRUE (list->isEditMode());
    // The edit mode holds the window (a click outside leaves it) once its badges have faded in.
    ASSERT_TRUE (pumpUntil ([list] { return list->isSettled() && juce::Component::getCurrentlyModalComponent() == list; }));
    EXPECT_EQ (component->getUndo().getIndex(), undoBefore);

    click (*list->getDeleteBadges()[0], { 14, 14 });
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (file.withFileExtension ("jpg").exists());
    EXPECT_EQ (list->getButtons().size(), 19);
    EXPECT_TRUE (list->isEditMode()); // kept after a deletion

    // A plain click on the list leaves it.
    strip->getImageList()->toggleEditMode();
    EXPECT_FALSE (list->isEditMode());
}

TEST_F (StripFixture, HoveringAThumbnailShowsOneNameCallOutAtATime)
{
    loadPhoto();
    openAndSettle();
    // Previews rendered from the photo replace the thumbnails as they arrive; stop them and take
    // in what was already posted, so the call-out's picture is compared with a settled thumbnail.
    component->stopTimer (GenericAppComponent::presetPreviewTimerId);
    component->stopPresetPreviews();
    settle();
    auto* list = strip->getImageList();
    ASSERT_GE (list->getButtons().size(), 2);
    list->getScroller()->setViewPosition (0, 0);
    auto* first = list->getButtons()[0];
    auto* second = list->getButtons()[1];

    moveTo (*first, { 30, 30 });
    auto* box = PresetImageListButton::getOpenCallOut();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getParentComponent(), component);
    EXPECT_TRUE (first->isTimerRunning (PresetImageListButton::closeTimerId));
    EXPECT_EQ (first->getState(), juce::Button::buttonNormal); // hovering alone changes nothing
    const auto thumbnailArea = component->getLocalArea (first->getParentComponent(), first->getBounds());
    EXPECT_EQ (box->getArrowPoint(), juce::Point<int> (thumbnailArea.getCentreX(), thumbnailArea.getY()).toFloat()); // above it
    EXPECT_LT (box->getY() + box->getHeight() / 2, thumbnailArea.getY());

    // The content: the name over the top of a 300 x 300 dark panel, the thumbnail below 22 px.
    auto* hover = first->getHoverComponent();
    ASSERT_NE (hover, nullptr);
    EXPECT_EQ (hover->getParentComponent(), box);
    EXPECT_EQ (hover->getBounds().getWidth(), 300);
    EXPECT_EQ (hover->getBounds().getHeight(), 300);
    juce::Label* label = nullptr;
    for (auto* child : hover->getChildren())
        if (child->getName() == "presetHoverOverLabel")
            label = dynamic_cast<juce::Label*> (child);
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), first->getNameLabel()->getText());
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (25, 3, 250, 45));
    auto* picture = dynamic_cast<juce::ImageComponent*> (hover->getChildComponent (1));
    ASSERT_NE (picture, nullptr);
    EXPECT_EQ (picture->getBounds(), juce::Rectangle<int> (0, 22, 300, 278));
    EXPECT_EQ (picture->getImage(), first->getNormalImage());

    // Straight on to the next thumbnail: its own call-out replaces the first, never two at once.
    moveTo (*second, { 30, 30 });
    EXPECT_EQ (callOutsShown (*component), 1);
    EXPECT_EQ (first->getHoverComponent(), nullptr);
    ASSERT_NE (second->getHoverComponent(), nullptr);
    EXPECT_EQ (second->getHoverComponent()->getParentComponent(), PresetImageListButton::getOpenCallOut());

    // Ten seconds on one thumbnail close it; it does not come back while the pointer stays.
    second->timerCallback (PresetImageListButton::closeTimerId);
    EXPECT_EQ (PresetImageListButton::getOpenCallOut(), nullptr);
    moveTo (*second, { 31, 31 });
    EXPECT_EQ (callOutsShown (*component), 0);

    // Leaving, and a rebuild of the list, close it.
    moveTo (*first, { 30, 30 });
    EXPECT_EQ (callOutsShown (*component), 1);
    moveTo (*component, { 5, 5 });
    EXPECT_EQ (callOutsShown (*component), 0);
    moveTo (*first, { 30, 30 });
    ASSERT_NE (PresetImageListButton::getOpenCallOut(), nullptr);
    list->rebuild();
    EXPECT_EQ (PresetImageListButton::getOpenCallOut(), nullptr);
    EXPECT_EQ (callOutsShown (*component), 0);
}

TEST_F (StripFixture, GridModeWrapsThumbnailsIntoColumnsAndScrollsVertically)
{
    loadPhoto();
    PresetImageList grid (strip->getImageList()->getListName(), true);
    grid.setColumns (3);
    grid.setSize (300, 250);
    grid.rebuild();
    ASSERT_EQ (grid.getButtons().size(), 20);

    const int t = (300 - 12) / 3 - 5;
    EXPECT_EQ (grid.getThumbnailSize(), (float) t);
    for (int i = 0; i < grid.getButtons().size(); ++i)
    {
        EXPECT_EQ (grid.getButtons()[i]->getBounds(), juce::Rectangle<int> (5 + (i % 3) * (t + 5), 5 + (i / 3) * (t + 5), t, t)) << i;
        EXPECT_EQ (grid.getButtons()[i]->getNameLabel(), nullptr); // no names under grid thumbnails
    }

    auto* inside = grid.getButtons()[0]->getParentComponent();
    EXPECT_EQ (inside->getWidth(), grid.getScroller()->getWidth());
    EXPECT_EQ (inside->getHeight(), 5 + 6 * (t + 5) + t + 5); // the last row's top plus one thumbnail
    EXPECT_FALSE (grid.getScroller()->isHorizontal());
    EXPECT_TRUE (grid.getScroller()->isVerticalScrollBarShown());
    EXPECT_FALSE (grid.getScroller()->isHorizontalScrollBarShown());
}

TEST_F (StripFixture, TwoCategoriesShowARowAndAPopUpThatChooseTheCategory)
{
    struct CategoryRecorder : PresetManagerCallback
    {
        void applyPresetFile (const juce::File&) override {}
        void presetsChanged (const juce::File&) override {}
        void randomizeCurrentEffect() override {}
        void effectSelected (int) override {}
        juce::StringArray getCategoryNames() const override { return { "Black & White", "Colour" }; }
        void setCategory (int index, int effectIndex, bool flag) override
        {
            chosen.add (index);
            EXPECT_EQ (effectIndex, 0);
            EXPECT_TRUE (flag);
        }
        juce::Array<int> chosen;
    } recorder;

    auto owned = std::make_unique<PresetManager>();
    auto* twoRows = owned.get();
    component->addAndMakeVisible (twoRows);
    twoRows->setBounds (0, 0, component->getWidth(), 185);
    twoRows->setCallback (&recorder);
    ASSERT_TRUE (twoRows->showsCategoryRow());
    twoRows->buildInterface();

    auto* tabs = twoRows->getCategoryTabs();
    ASSERT_NE (tabs, nullptr);
    EXPECT_EQ (tabs->getTabNames(), juce::StringArray ({ "Black & White", "Colour" }));
    EXPECT_EQ (tabs->getTabWidth(), 101);
    auto* scroller = twoRows->getCategoryScroller();
    EXPECT_EQ (scroller->getWidth(), 202); // narrower than its frame, so centred in it
    EXPECT_EQ (scroller->getX(), (scroller->getParentComponent()->getWidth() - 202) / 2);
    EXPECT_EQ (twoRows->getImageList()->getParentComponent()->getY(), 30); // the rows below the category row
    EXPECT_EQ (twoRows->getImageList()->getY(), PresetManager::tabRowHeight);

    // A tab click that needs no scrolling chooses at once, and cancels a pending effect tab.
    twoRows->startTimer (PresetManager::effectTabTimerId, 400);
    tabs->getTab (1)->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return ! recorder.chosen.isEmpty(); }));
    EXPECT_EQ (recorder.chosen, juce::Array<int> ({ 1 }));
    EXPECT_FALSE (twoRows->isTimerRunning (PresetManager::effectTabTimerId));

    // Marking a tab from the program sets the title and tells nobody.
    twoRows->selectCategoryTab (0);
    EXPECT_EQ (tabs->getSelectedIndex(), 0);
    EXPECT_EQ (twoRows->getTitleText(), "Black & White");
    EXPECT_EQ (recorder.chosen.size(), 1);

    // The pop-up: dismissed chooses nothing, an item its category.
    juce::TextButton changeApp ("changeAppButton");
    component->addAndMakeVisible (changeApp);
    changeApp.setBounds (10, 10, 40, 20);
    twoRows->buttonClicked (&changeApp);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()); // shown at once
    ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    EXPECT_EQ (recorder.chosen.size(), 1);
    twoRows->categoryMenuFinished (2);
    EXPECT_EQ (recorder.chosen, juce::Array<int> ({ 1, 1 }));

    // A strip deleted while its pop-up shows hears nothing of it.
    twoRows->buttonClicked (&changeApp);
    owned.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    EXPECT_EQ (recorder.chosen.size(), 2);
}

TEST_F (StripFixture, OpeningAProjectOfAnotherEffectShowsItsPresetsPreviewedOnItsPhoto)
{
    // A project of the Infrared effect, kept from a 4:3 photo.
    WindowFixture::loadPhoto (400, 300);
    settle();
    component->effectSelected (2);
    settle();
    const auto infrared = component->getLayerManager().getFirstEffectLayer();
    ASSERT_EQ (infrared->getPresetFolderName(), "Infrared Photo");
    const auto project = folder.get().getChildFile ("infrared.jhp");
    ASSERT_TRUE (component->saveProject (project));

    // Another photo (3:2) with the first effect, its thumbnails rendered.
    loadPhoto();
    component->effectSelected (0);
    settle();
    openAndSettle();
    auto* list = strip->getImageList();
    component->startTimer (GenericAppComponent::presetPreviewTimerId, 1);
    settle();
    // Every thumbnail shown is rendered (the previews of the effect shown before are kept too).
    ASSERT_EQ (list->getPresetFiles().size(), 20);
    for (const auto& file : list->getPresetFiles())
        ASSERT_TRUE (list->getRenderedFiles().contains (file)) << file.getFullPathName();
    ASSERT_EQ (strip->getEffectTabs()->getSelectedIndex(), 0);

    std::map<juce::String, OwnedImage> previews;
    component->setRenderedPreviewSink ([&] (const juce::File& file, SxImageRgbaBytes& picture) {
        previews[file.getFullPathName()] = OwnedImage (picture.clone());
    });
    component->getUserSettings()->setValue ("freshProject", true); // nothing unsaved to ask about
    window->openFile (project.getFullPathName());
    settle();
    list = strip->getImageList(); // the strip may have built its list anew
    ASSERT_EQ (component->getLayerManager().getFirstEffectLayer(), infrared);
    EXPECT_EQ (strip->getEffectTabs()->getSelectedIndex(), 2);
    EXPECT_EQ (list->getListName(), "Infrared Photo");

    // The thumbnails are rendered again, from the project's photo (settled: every preview in).
    ASSERT_EQ (list->getRenderedFiles().size(), 20);
    ASSERT_GE (previews.size(), 20u);
    for (const auto& file : list->getRenderedFiles())
        EXPECT_EQ (file.getParentDirectory().getFileName(), "Infrared Photo") << file.getFullPathName();
    const auto shown = list->getRenderedFiles()[0];
    ASSERT_EQ (previews.count (shown.getFullPathName()), 1u);
    const auto square = RenderPresetImagePreviewsThread::makePreviewSquare (*component->getWorkingImage());
    const auto expected = RenderPresetImagePreviewsThread::renderPreset (*square, *infrared, shown);
    ASSERT_NE (expected, nullptr);
    EXPECT_TRUE (sameBytes (*expected, *previews[shown.getFullPathName()]));

    // A preset picked now is one of the shown effect's.
    settle();
    auto* first = list->getButtons()[0];
    list->getScroller()->setViewPosition (0, 0);
    ASSERT_TRUE (clickWhenIdle (*component, *first));
    settle();
    EXPECT_EQ (component->getPendingPresetFile().getParentDirectory().getFileName(), "Infrared Photo");
    EXPECT_EQ (component->getLayerManager().getFirstEffectLayer(), infrared);
}
