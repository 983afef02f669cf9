/*
 * Tests the control pages of the black and white effects through a real window: what the rows
 * show, what dragging them writes, and what the effect then reports. A fixture builds an effect,
 * puts its page in a host window and routes the effect's reports into counters. The tests compare
 * rows with a table that ties each one to a field of the effect's parameters, so the same loops
 * serve all three styles. Mouse events go in through the host, and the results are read back from
 * the parameters, the sliders and the counters. The counters run on for the life of a fixture, so
 * a test either starts from zero or notes them before it acts.
 */
#include "../uikit/ControlsTestHost.h"

#include "foundation/ResourceArchive.h"
#include "layers/BlackWhite.h"
#include "layers/LayerCallback.h"
#include "layers/LayerManager.h"
#include "layers/LayerManagerCallback.h"
#include "layers/MurovelBlackWhite.h"
#include "layers/MurovelInfrared.h"
#include "uikit/SxColorChipSelectionSlider.h"
#include "uikit/SxLabelImageListSlider.h"
#include "uikit/SxLabelSlider.h"
#include "uikit/SxMainTabComponent.h"
#include "uikit/SxNegativeToOneLabelSlider.h"
#include "uikit/SxRGBSlider.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
/** The owner side of an effect: counts undo records and render requests. */
struct Reports : LayerCallback, LayerManagerCallback
{
    // One small image stands in for both the source and the working image, so either request gets
    // a valid pointer for as long as this object lives.
    SxImageRgbaBytes image { 40, 30 };
    SxImageRgbaBytes* getWorkingImage() override { return &image; }
    SxImageRgbaBytes* getSourceImage() override { return &image; }
    void repaintDocument() override {}
    void layerChanged() override { ++undoRecords; }
    void selectTool (SxTool* tool) override { selectedTools.push_back (tool); }
    // Both render routes, through the manager and directly through the layer callback, add to the
    // same counter. An expected rise of one therefore also fails if a change is reported on both.
    void layersNeedRender (bool, const PixelRegion*) override { ++renders; }
    void requestRender (bool, const PixelRegion*) override { ++renders; }

    int undoRecords = 0, renders = 0;
    std::vector<SxTool*> selectedTools;
};

/** One effect with its pages in a real window, reporting to a stack and a callback. */
struct ShownEffect
{
    // Connects the manager and the callback before the controls are built, so reports made during
    // building also reach the counters. The page is sized by hand to 256 by 1000, which leaves 40
    // pixels of the host free below it. EXPECT is used here because a fatal ASSERT returns from
    // its function, which a constructor does not allow.
    explicit ShownEffect (std::unique_ptr<BlackWhite> e) : effect (std::move (e))
    {
        manager.setCallback (&reports);
        effect->setOwner (&manager);
        effect->setLayerCallback (&reports);
        effect->setUsesPrivateSpotlights (true);
        effect->buildControls();
        page = effect->getControlPages().front();
        host.addAndMakeVisible (page);
        page->setBounds (0, 0, 256, 1000);
        EXPECT_TRUE (KitTestHost::waitUntilIdle());
    }

    // Closes the controls while the host is still alive, since the page is a child of the host but
    // is deleted by the effect.
    ~ShownEffect() { effect->closeControls(); }

    // The index is not checked, so callers keep to the rows the style has: 0 to 7 with the darken
    // and brighten row, 0 to 6 without it.
    juce::Component* row (int index) const { return page->getController()->getRows()[(size_t) index]; }

    // Members are destroyed in reverse order, so the effect goes first, then the manager and the
    // reports it points to, and the host last. Keep the effect below them.
    ControlsTestHost host { 300, 1040 };
    Reports reports;
    LayerManager manager;
    std::unique_ptr<BlackWhite> effect;
    // Not owned: the effect deletes the page in closeControls, and this pointer is not cleared
    // then.
    SxMainTabComponent* page = nullptr;
};

struct Style
{
    const char* name;
    // A factory rather than an object, so each fixture gets a fresh effect that no earlier test
    // has changed.
    std::function<std::unique_ptr<BlackWhite>()> make;
    bool hasDarkenBrighten;
};

const Style styles[] = {
    { "Zezor & Vurud", [] { return std::make_unique<BlackWhite>(); }, true },
    { "Murovel B&W", [] { return std::make_unique<MurovelBlackWhite>(); }, false },
    { "Infrared", [] { return std::make_unique<MurovelInfrared>(); }, true },
};

/** A row of the page: its name, the texts of its labels and the tooltip of its slider. */
struct RowSpec
{
    const char* name;
    std::vector<juce::String> labels;
    const char* tooltip;
    // A pointer to member, applied with .* to an effect's parameters. It lets one loop check and
    // change a different field for each row.
    float BlackWhiteParameters::*target;
};

// Lists the rows from top to bottom; the position in the vector is the row index on the page.
// Without the darken and brighten row the grain row moves from index 7 to 6, while rows 0 to 2
// keep theirs.
std::vector<RowSpec> expectedRows (bool withDarkenBrighten)
{
    std::vector<RowSpec> rows {
        { "redGreenBlueSlider", {}, "Red Filter Strength.", &BlackWhiteParameters::red },
        { "saturationOutsideSlider", { "Zezor and Vurud Strength" },
          "Move slider right to increase the opacity of the Zezor and Vurud effect or left to blend the original "
          "color back in.",
          &BlackWhiteParameters::blackWhiteStrength },
        { "toneStrengthSlider", { "Tone" },
          "Create a mood or add depth using the tone slider. Select a color then move slider right to tone the image.",
          &BlackWhiteParameters::toneStrength },
        { "brightnessSlider", { "Darken", "Brighten" }, "Enhances the lighter tones in the image.",
          &BlackWhiteParameters::darkenBrighten },
        { "contrastOutsideSlider", { "Contrast" },
          "Increase highlights in the image and darken shadows. Move slider right to increase contrast strength.",
          &BlackWhiteParameters::contrast },
        { "blurOutsideSlider", { "Soften", "Sharpen" },
          "Move slider left to for a dreamy feel or right to bring out details in the image.",
          &BlackWhiteParameters::softenSharpen },
        { "brightnessOutsideSlider", { "Spotlight" },
          "Fade black in and around the placed spotlight. Move slider right to increase spotlight opacity.",
          &BlackWhiteParameters::spotlightStrength },
        { "grainImageListSlider", { "Grain Strength" },
          "Add interest to the image by choosing a darkroom-style grain. Move slider right to increase  grain "
          "opacity.",
          &BlackWhiteParameters::grainStrength },
    };
    if (! withDarkenBrighten)
        rows.erase (rows.begin() + 3);
    return rows;
}

// Looks at direct children only and keeps their order, so the result can be compared with a
// RowSpec's labels, left text first.
juce::StringArray labelTexts (juce::Component& row)
{
    juce::StringArray texts;
    for (auto* child : row.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            texts.add (label->getText());
    return texts;
}

// The first child with the name decides: if it is of another type the result is null, even when a
// later child would fit.
template <typename Type>
Type* childNamed (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return dynamic_cast<Type*> (child);
    return nullptr;
}

/** Drags the slider's thumb through real mouse events from its middle to three quarters. */
void dragSlider (ControlsTestHost& host, juce::Slider& slider)
{
    const auto area = host.getLocalArea (&slider, slider.getLocalBounds());
    const int y = area.getCentreY();
    host.press ({ area.getCentreX(), y });
    host.drag ({ area.getX() + area.getWidth() * 3 / 4, y });
    host.release ({ area.getX() + area.getWidth() * 3 / 4, y });
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
}
} // namespace

TEST (EffectControls, EachStyleShowsItsAdjustPageRowsLabelsAndTooltips)
{
    for (const auto& style : styles)
    {
        SCOPED_TRACE (style.name);
        ShownEffect shown (style.make());
        ASSERT_EQ (shown.effect->getControlPages().size(), 1u);
        EXPECT_EQ (shown.page->getName(), "Adjust");
        EXPECT_TRUE (shown.page->isShowing());
        EXPECT_EQ (shown.page->getTabButton()->getWidth(), 24);

        const auto rows = expectedRows (style.hasDarkenBrighten);
        ASSERT_EQ (shown.page->getController()->getRows().size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
        {
            auto* row = shown.row ((int) i);
            SCOPED_TRACE (rows[i].name);
            EXPECT_EQ (row->getName(), rows[i].name);
            auto* slider = dynamic_cast<SxSlider*> (row);
            ASSERT_NE (slider, nullptr);
            EXPECT_EQ (slider->getSlider()->getTooltip(), rows[i].tooltip);
            EXPECT_NEAR (slider->getSlider()->getValue(), shown.effect->getParameters().*rows[i].target, 0.0051)
                << "the row shows its parameter (to the slider's step)";
            // The RGB row has no labels in the table, so its label texts are not compared.
            if (! rows[i].labels.empty())
            {
                EXPECT_EQ (labelTexts (*row), juce::StringArray (rows[i].labels.data(), (int) rows[i].labels.size()));
            }
        }

        auto* rgb = dynamic_cast<SxRGBSlider*> (shown.row (0));
        ASSERT_NE (rgb, nullptr);
        EXPECT_EQ (rgb->getGreenSlider()->getTooltip(), "Green Filter Strength.");
        EXPECT_EQ (rgb->getBlueSlider()->getTooltip(), "Blue Filter Strength.");

        auto* tone = dynamic_cast<SxColorChipSelectionSlider*> (shown.row (2));
        ASSERT_NE (tone, nullptr);
        EXPECT_EQ (tone->getPicker()->getTooltip(), "Select a tone color");
        EXPECT_EQ (tone->getColourTarget(), &shown.effect->getParameters().toneColour);

        // Grain is the last row in each style, so it is found from the end rather than by a fixed
        // index.
        auto* grain = dynamic_cast<SxLabelImageListSlider*> (shown.row ((int) rows.size() - 1));
        ASSERT_NE (grain, nullptr);
        ASSERT_NE (grain->getImageList(), nullptr);
        ASSERT_NE (grain->getImageList()->getChooserButton(), nullptr);
        EXPECT_EQ (grain->getImageList()->getChooserButton()->getTooltip(), "Choose a darkroom-style grain");
        EXPECT_EQ (grain->getImageList()->getCallback(), shown.effect.get());
    }
}

TEST (EffectControls, DraggingEachSliderWritesItsParameterAndAsksForARender)
{
    for (const auto& style : styles)
    {
        SCOPED_TRACE (style.name);
        ShownEffect shown (style.make());
        const auto rows = expectedRows (style.hasDarkenBrighten);

        // Starts at 1 because the RGB row changes three weights at once and has its own test.
        for (size_t i = 1; i < rows.size(); ++i)
        {
            SCOPED_TRACE (rows[i].name);
            auto& slider = *dynamic_cast<SxSlider*> (shown.row ((int) i))->getSlider();
            auto& value = shown.effect->getParameters().*rows[i].target;
            // Starting from the minimum makes sure the drag has a change to make, whatever the
            // default was. The counters are read after the refresh, so only the drag is measured.
            value = (float) slider.getMinimum();
            shown.effect->refreshControls();
            const int renders = shown.reports.renders, undo = shown.reports.undoRecords;

            dragSlider (shown.host, slider);
            // Checks for the upper half rather than exactly three quarters, since the thumb's
            // travel need not span the full width. For a range of -1 to 1 the limit is 0.
            EXPECT_GT (slider.getValue(), slider.getMinimum() + 0.5 * (slider.getMaximum() - slider.getMinimum()));
            EXPECT_EQ (value, (float) slider.getValue());
            // Press, drag and release together must count as one change, with one render and one
            // undo record.
            EXPECT_EQ (shown.reports.renders, renders + 1);
            EXPECT_EQ (shown.reports.undoRecords, undo + 1);
        }
    }
}

TEST (EffectControls, MovingOneChannelRebalancesTheOthersOnScreen)
{
    ShownEffect shown (std::make_unique<BlackWhite>());
    auto& p = shown.effect->getParameters();
    // The weights start with a sum of 1. Moving red to c scales the other two by 1 - c, which
    // keeps both the sum and their 0.6 to 0.4 ratio: at c = 0.75 green becomes 0.15 and blue 0.1.
    p.red = 0.0f;
    p.green = 0.6f;
    p.blue = 0.4f;
    shown.effect->refreshControls();
    auto& rgb = *dynamic_cast<SxRGBSlider*> (shown.row (0));

    dragSlider (shown.host, *rgb.getSlider());
    const float c = p.red;
    ASSERT_GT (c, 0.5f);
    EXPECT_NEAR (p.green, 0.6f * (1.0f - c), 1.0e-5f);
    EXPECT_NEAR (p.blue, 0.4f * (1.0f - c), 1.0e-5f);
    EXPECT_NEAR (rgb.getGreenSlider()->getValue(), p.green, 0.0051) << "the other sliders show the new weights";
    EXPECT_NEAR (rgb.getBlueSlider()->getValue(), p.blue, 0.0051);
    // Rebalancing the other two sliders must not ask for renders of its own.
    EXPECT_EQ (shown.reports.renders, 1);
}

TEST (EffectControls, ToneColourAndGrainPickReachTheEffect)
{
    ShownEffect shown (std::make_unique<MurovelInfrared>());
    auto& p = shown.effect->getParameters();
    auto& tone = *dynamic_cast<SxColorChipSelectionSlider*> (shown.row (2));
    tone.colorPickerChanged (tone.getPicker(), argb::pack (255, 10, 20, 30));
    EXPECT_EQ (p.toneColour, argb::pack (255, 10, 20, 30));
    EXPECT_EQ (shown.reports.renders, 1);
    EXPECT_EQ (shown.reports.undoRecords, 1);

    // Index 7 holds because this style has the darken and brighten row.
    auto& grain = *dynamic_cast<SxLabelImageListSlider*> (shown.row (7));
    const auto names = ResourceArchive::getEntryNames (BlackWhite::grainGroup, false);
    ASSERT_GT (names.size(), 2) << "the grain textures are built beside the tests";
    // Calls the effect directly; that the list reports to this effect is checked in the page test
    // above. The index counts into the archive's entry names.
    shown.effect->imageListSelectionChanged (grain.getImageList(), 2);
    EXPECT_EQ (p.grainFileName, names[2]);
    EXPECT_EQ (shown.reports.renders, 2);

    // Another list, or an index outside the grains, changes nothing.
    GenericImageList other (false, false, {}, false);
    shown.effect->imageListSelectionChanged (&other, 1);
    // names.size() is the first index past the end and -1 the first before the start, so both
    // edges are covered.
    shown.effect->imageListSelectionChanged (grain.getImageList(), names.size());
    shown.effect->imageListSelectionChanged (grain.getImageList(), -1);
    EXPECT_EQ (p.grainFileName, names[2]);
    EXPECT_EQ (shown.reports.renders, 2);
}

TEST (EffectControls, AToolChangeIsAControlChangeAndSelectionIsIgnored)
{
    ShownEffect shown (std::make_unique<BlackWhite>());
    SxToolCallback& asToolCallback = *shown.effect;
    SxTool tool ("someTool");

    asToolCallback.toolSelectionChanged (&tool, true);
    // A zero here also shows that building and showing the controls asked for no render.
    EXPECT_EQ (shown.reports.renders, 0);
    EXPECT_EQ (shown.reports.undoRecords, 0);

    asToolCallback.toolChanged (&tool);
    EXPECT_EQ (shown.reports.renders, 1);
    EXPECT_EQ (shown.reports.undoRecords, 1);
}

TEST (EffectControls, SpotlightRowHoldsItsLabelsAndButtons)
{
    ShownEffect shown (std::make_unique<BlackWhite>());
    auto row = shown.effect->buildToolControls();
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getName(), "");
    EXPECT_EQ (row->getPosition(), juce::Point<int>());
    EXPECT_EQ (row->getHeight(), 28);
    // This expects exactly one selectTool call, with null; an empty list would fail.
    EXPECT_EQ (shown.reports.selectedTools, std::vector<SxTool*> { nullptr })
        << "without the spotlight tool no tool is selected";

    // For a label the text is what it shows, for a button it is the tooltip. The x and width are
    // lower limits, since wide fonts push items to the right.
    struct Item
    {
        const char* name;
        const char* text;
        juce::Rectangle<int> bounds;
    };
    const Item labels[] = {
        { "Spotlight", "Spotlight:", { 0, 2, 62, 23 } },
        { "Add Spotlight", "Add Spotlight:", { 98, 2, 90, 23 } },
        { "Delete Spotlight", "Delete Spotlight:", { 221, 2, 99, 23 } },
    };
    for (const auto& item : labels)
    {
        auto* label = childNamed<juce::Label> (*row, item.name);
        ASSERT_NE (label, nullptr) << item.name;
        EXPECT_EQ (label->getText(), item.text);
        // Nothing stands before the first label, so its bounds can be checked exactly.
        if (item.bounds.getX() == 0)
            EXPECT_EQ (label->getBounds(), item.bounds) << "the first text fits its place";
        // The places hold where the text fits; a label whose text in its font needs more room
        // gets it, and what follows moves right by as much.
        EXPECT_EQ (label->getY(), item.bounds.getY());
        EXPECT_EQ (label->getHeight(), item.bounds.getHeight());
        EXPECT_GE (label->getX(), item.bounds.getX());
        EXPECT_GE (label->getWidth(), item.bounds.getWidth());
        // Takes the next child as the neighbour on the right, so the check depends on children
        // being added from left to right. The last child is held to the row's width.
        const int index = row->getIndexOfChildComponent (label);
        const int next = index + 1 < row->getNumChildComponents() ? row->getChildComponent (index + 1)->getX() : row->getWidth();
        EXPECT_LE ((float) label->getX() + (float) label->getBorderSize().getLeft() + label->getFont().getStringWidthFloat (item.text),
                   (float) next)
            << item.name << ": its text ends before the next item";
        EXPECT_EQ (label->getFont().getHeight(), 12.0f);
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (250, 250, 250));
        // A scale of 1 stops the label from squeezing its text, so the width measured above is the
        // width drawn.
        EXPECT_EQ (label->getMinimumHorizontalScale(), 1.0f);
        // Both start as true, so the check passes only if the call sets both to false.
        bool clicks = true, childClicks = true;
        label->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks || childClicks);
    }

    const Item buttons[] = {
        { "addEllipseTool",
          "Add a spotlight to the image - use multiple ones for a creative look. Resize the spotlight using anchor "
          "points on ellipses place on top of the image.",
          { 170, 0, 50, 27 } },
        { "removeEllipseTool", "Delete spotlight(s) placed on the image.", { 304, 0, 50, 27 } },
    };
    for (const auto& item : buttons)
    {
        auto* button = childNamed<juce::ImageButton> (*row, item.name);
        ASSERT_NE (button, nullptr) << item.name;
        EXPECT_EQ (button->getTooltip(), item.text);
        EXPECT_EQ (button->getY(), item.bounds.getY());
        EXPECT_EQ (button->getWidth(), item.bounds.getWidth());
        EXPECT_EQ (button->getHeight(), item.bounds.getHeight());
        EXPECT_GE (button->getX(), item.bounds.getX());
        EXPECT_LE (button->getRight(), row->getWidth());
        // The image is twice the button's 50 by 27 in each direction.
        EXPECT_EQ (button->getNormalImage().getBounds(), juce::Rectangle<int> (0, 0, 100, 54));
    }

    // A click on a row button reaches the effect as a control change.
    shown.host.addAndMakeVisible (*row);
    // Puts the row just below the 1000 pixel page, inside the 1040 pixel host. The click at (195,
    // 1013) is (195, 13) in the row, the middle of the add button at x 170, and still hits it if
    // the labels push it up to 25 pixels right.
    row->setTopLeftPosition (0, 1000);
    shown.host.press ({ 195, 1013 });
    shown.host.release ({ 195, 1013 });
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_EQ (shown.reports.renders, 1);
}

TEST (EffectControls, ClosingDeletesPagesAndForgetsControlsAndBuildingAgainWorks)
{
    ShownEffect shown (std::make_unique<BlackWhite>());
    // A SafePointer turns null when its component is deleted, so it can prove the deletion without
    // touching the page.
    juce::Component::SafePointer<juce::Component> page (shown.page);
    // This view lives on the stack, so closing the controls must forget it without deleting it.
    SxLabelSlider valueView ("extra", nullptr, "Extra", false);
    float extra = 0.25f;
    valueView.setValueTarget (&extra);
    shown.effect->addValueView (&valueView);
    shown.effect->refreshControls();
    EXPECT_EQ (valueView.getSlider()->getValue(), 0.25);

    // From here on shown.page and shown.row() must not be used; the rest asks the effect for its
    // pages.
    shown.effect->closeControls();
    EXPECT_EQ (page.getComponent(), nullptr);
    EXPECT_TRUE (shown.effect->getControlPages().empty());
    EXPECT_TRUE (shown.effect->getValueViews().empty());

    // With the controls gone, changes and refreshes touch nothing.
    shown.effect->randomize();
    shown.effect->refreshControls();
    shown.effect->imageListSelectionChanged (nullptr, 0);

    shown.effect->buildControls();
    ASSERT_EQ (shown.effect->getControlPages().size(), 1u);
    // The new page is not added to the host, and the fixture's destructor closes it.
    EXPECT_EQ (shown.effect->getControlPages().front()->getController()->getRows().size(), 8u);
}

TEST (EffectControls, BasePagesAreNamedByIndexAndOnlyTheFirstIsShown)
{
    // Overrides only the page count, so the naming and visibility under test are those of the base
    // class.
    struct ThreePages : Layer
    {
        int getExtraPageCount() const override { return 3; }
    };

    for (int count : { 1, 3 })
    {
        std::unique_ptr<Layer> layer = count == 1 ? std::make_unique<Layer>() : std::make_unique<ThreePages>();
        layer->buildControls();
        const auto pages = layer->getControlPages();
        ASSERT_EQ ((int) pages.size(), count);
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ (pages[(size_t) i]->getName(), juce::String (i));
            EXPECT_EQ (pages[(size_t) i]->getBounds(), juce::Rectangle<int> (0, 0, 256, 1000));
            // isVisible reads the page's own flag, which works here although the pages are in no
            // window; isShowing would need one.
            EXPECT_EQ (pages[(size_t) i]->isVisible(), i == 0);
        }
        // A plain layer has no tool row, so null is a normal result that callers must expect.
        EXPECT_EQ (layer->buildToolControls(), nullptr);
    }
}
