#include "KitTestHost.h"

#include "uikit/SxColorChipSelectionSlider.h"
#include "uikit/SxColorPicker.h"
#include "uikit/SxLabelColorPicker.h"

#include <gtest/gtest.h>

namespace
{
/** A document view showing a 100 x 100 picture panned by (10, 20) and zoomed 2x; pixel (x, y)
    is red x, green y, blue 7, with a transparent pixel at (0, 0). Events go to the installed
    intercept, or else count as reaching the current tool. */
struct StandInDocument : public juce::Component
{
    // Takes off the pan first, then the zoom: (50, 60) becomes (40 / 2, 40 / 2) = (20, 20). The
    // view point (11, 21) becomes (0.5, 0.5), inside the transparent pixel.
    juce::Point<float> toImage (juce::Point<float> p) const { return { (p.x - 10.0f) / 2.0f, (p.y - 20.0f) / 2.0f }; }

    PackedArgb pixelAt (juce::Point<int> p) const
    {
        // A point off the picture and the transparent pixel both give 0, so the value alone cannot
        // tell them apart. Past this check x and y are below 100 and fit into a colour channel.
        if (p.x < 0 || p.y < 0 || p.x >= 100 || p.y >= 100 || p == juce::Point<int>())
            return 0;

        return argb::pack (255, (juce::uint8) p.x, (juce::uint8) p.y, 7);
    }

    void mouseDown (const juce::MouseEvent& e) override { intercept != nullptr ? intercept->mouseDown (e) : tool(); }
    void mouseDrag (const juce::MouseEvent& e) override { intercept != nullptr ? intercept->mouseDrag (e) : tool(); }
    void mouseUp (const juce::MouseEvent& e) override { intercept != nullptr ? intercept->mouseUp (e) : tool(); }
    void tool() { ++toolEvents; }

    // Not owned; null means that no intercept is installed and events count for the tool.
    GenericAppDocumentMouseInterceptCallback* intercept = nullptr;
    int toolEvents = 0;
};

struct PickerHost : public KitTestHost
{
    PickerHost() : KitTestHost (900, 600)
    {
        addAndMakeVisible (document);
        // The view takes the left 500 pixels, so a picker placed at x 850 lies outside it and its
        // own click never lands on the document.
        document.setBounds (0, 0, 500, 600);
    }

    juce::Component* getDocumentView() override { return &document; }
    void setDocumentMouseIntercept (GenericAppDocumentMouseInterceptCallback* c) override { document.intercept = c; }
    juce::Point<float> documentViewToImage (juce::Point<float> p) override { return document.toImage (p); }
    PackedArgb getDocumentPixelAt (juce::Point<int> p) override { return document.pixelAt (p); }
    // Must match the 100 x 100 limit in pixelAt(), or a point could be inside the picture by one
    // measure and outside by the other.
    juce::Point<int> getPreviewImageSize() override { return { 100, 100 }; }

    void click (juce::Point<int> where)
    {
        move (where);
        press (where);
        release (where);
    }

    StandInDocument document;
};

// Keeps colours reported by a picker apart from rows reported as changed, so one recorder can
// serve both kinds of test.
struct ColourRecorder : public SxColorPickerCallback, public SxControlChangedCallback
{
    void colorPickerChanged (SxColorPicker*, PackedArgb c) override { colours.push_back (c); }
    void controlChanged (juce::Component* c) override { controls.push_back (c); }
    std::vector<PackedArgb> colours;
    std::vector<juce::Component*> controls;
};


juce::Point<int> centreOf (const juce::Component& c, juce::Component& host)
{
    return host.getLocalPoint (&c, c.getLocalBounds().getCentre());
}
} // namespace

TEST (SxColorPicker, EyedropperTakesThePixelUnderTheMouseAndAClickOffThePictureCloses)
{
    PickerHost host;
    auto* picker = new SxColorPicker ("toneColor", juce::Colours::white, juce::Colours::white, false);
    host.addAndMakeVisible (picker);
    picker->setBounds (850, 10, 23, 23);
    ColourRecorder recorder;
    picker->setCallback (&recorder);

    bool openWhileLooping = false, interceptInstalled = false;
    // The order matters: the click off the picture closes the call-out, so it must follow the two
    // clicks that should leave it open.
    const auto later = KitTestHost::runLater ({
        [&]
        {
            openWhileLooping = picker->getCallOut() != nullptr && picker->getCallOut()->isCurrentlyModal();
            interceptInstalled = host.document.intercept == picker;
            host.click ({ 50, 60 }); // picture point (20, 20)
        },
        [&] { host.click ({ 11, 21 }); }, // the transparent pixel: not taken
        [&] { host.click ({ 250, 290 }); }, // picture point (120, 135): outside, closes
        [&] { host.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)); }, // never hang
    });

    host.click (centreOf (*picker, host)); // returns when the call-out has closed
    ASSERT_TRUE (KitTestHost::waitUntilIdle());

    EXPECT_TRUE (openWhileLooping);
    EXPECT_TRUE (interceptInstalled);
    // A single entry shows both that the transparent pixel was not taken and that closing added no
    // report.
    EXPECT_EQ (recorder.colours, std::vector<PackedArgb> { argb::pack (255, 20, 20, 7) });
    EXPECT_EQ (picker->getPackedColor(), argb::pack (255, 20, 20, 7));
    EXPECT_EQ (picker->getCallOut(), nullptr);
    EXPECT_EQ (host.document.intercept, nullptr);
    EXPECT_EQ (host.document.toolEvents, 0) << "the tool sees no event while the picker intercepts";
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (host.controlsEnabled);

    // Reopening shows the colour chosen last time.
    EXPECT_EQ (picker->getSelector()->getCurrentColour(), juce::Colour (20, 20, 7));
    delete picker;
}

TEST (SxColorPicker, DeletedDuringItsModalLoopLeavesNothingBehind)
{
    PickerHost host;
    // The safe pointer turns null when the picker is deleted, which lets the test detect the
    // deletion without touching the dead object.
    juce::Component::SafePointer<SxColorPicker> picker (
        new SxColorPicker ("toneColor", juce::Colours::white, juce::Colours::white, false));
    host.addAndMakeVisible (picker.getComponent());
    picker->setBounds (850, 10, 23, 23);

    const auto later = KitTestHost::runLater ({ [&] { delete picker.getComponent(); } });
    // The point is worked out before the click starts. The queued step then deletes the picker
    // while its own opening call is still running.
    host.click (centreOf (*picker, host));
    ASSERT_TRUE (KitTestHost::pumpUntil ([&] { return picker == nullptr; }));
    ASSERT_TRUE (KitTestHost::waitUntilIdle());

    EXPECT_EQ (picker.getComponent(), nullptr);
    EXPECT_EQ (host.document.intercept, nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (host.controlsEnabled);
}

TEST (SxColorPicker, AlphaOptionShowsTheAlphaSliderAndTheCheckerboard)
{
    SxColorPicker picker ("backgroundColorChipColor", juce::Colours::white, juce::Colours::white, false);
    picker.setSize (23, 23);
    // Counts visible sliders: four means red, green, blue and alpha. The selector is fetched anew
    // on every call because switching alpha rebuilds it, and a stored pointer would go stale.
    const auto alphaSliderShown = [&]
    {
        int shown = 0;

        for (auto* c : picker.getSelector()->getChildren())
            if (dynamic_cast<juce::Slider*> (c) != nullptr && c->isVisible())
                ++shown;

        return shown == 4;
    };

    EXPECT_FALSE (alphaSliderShown());
    // An alpha of 0 reads back as 255 while the option is off, but it is not lost: once alpha is
    // enabled below, the same colour reads as 0.
    picker.setColor (argb::pack (0, 10, 20, 30));
    EXPECT_EQ (picker.getPackedColor(), argb::pack (255, 10, 20, 30)) << "without alpha, colours are opaque";

    picker.setAlphaEnabled (true);
    EXPECT_TRUE (alphaSliderShown());
    EXPECT_EQ (picker.getPackedColor(), argb::pack (0, 10, 20, 30));
    EXPECT_EQ (picker.getSelector()->getCurrentColour().getRed(), 10) << "the rebuilt selector keeps the colour";

    // The current colour is fully transparent, so the checkerboard shows through. With 2-pixel
    // squares, x 4 and x 6 fall in neighbouring squares, and x 8 is back to the first shade.
    const auto swatch = picker.createComponentSnapshot (picker.getLocalBounds());
    EXPECT_NE (swatch.getPixelAt (4, 4), swatch.getPixelAt (6, 4)) << "a checkerboard of 2-pixel squares";
    EXPECT_EQ (swatch.getPixelAt (4, 4), swatch.getPixelAt (8, 4));
    EXPECT_EQ (swatch.getPixelAt (0, 0), juce::Colours::white) << "white outer frame";
    EXPECT_EQ (swatch.getPixelAt (1, 1), juce::Colours::black) << "black inner frame";

    picker.setAlphaEnabled (false);
    // Repeating the call must change nothing.
    picker.setAlphaEnabled (false);
    EXPECT_FALSE (alphaSliderShown());

    // The selector is dark so that its white channel names read.
    EXPECT_LT (picker.getSelector()->findColour (juce::ColourSelector::backgroundColourId).getBrightness(), 0.3f);
    EXPECT_EQ (picker.getSelector()->findColour (juce::ColourSelector::labelTextColourId), juce::Colours::white);
}

TEST (SxColorPicker, LabelRowIgnoresTheSameColourWhileTheChipRowWritesAndReportsIt)
{
    KitTestHost host;
    ColourRecorder recorder;
    // The row writes through this pointer, so the variable is declared first and outlives the row.
    PackedArgb background = argb::pack (255, 1, 2, 3);
    auto rowOwner = std::make_unique<SxLabelColorPicker> ("backgroundColorChip", "Background Color", &background,
                                                          false, false);
    auto* row = rowOwner.get();
    host.addAndMakeVisible (row);
    row->setControlCallback (&recorder);
    // The picker starts at 376 and ends at 399, leaving one pixel free on the right. The label
    // ends 3 pixels before it, at 373.
    EXPECT_EQ (row->getPicker()->getBounds(), juce::Rectangle<int> (400 - 24, 0, 23, 23)) << "a 400-wide row";
    EXPECT_EQ (row->getLabel()->getRight(), row->getPicker()->getX() - 3);

    // This colour equals the one already in background, so the row stays silent. Waiting before
    // the check would expose a queued report.
    row->colorPickerChanged (row->getPicker(), background);
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_TRUE (recorder.controls.empty());
    row->colorPickerChanged (row->getPicker(), argb::pack (255, 9, 9, 9));
    EXPECT_EQ (background, argb::pack (255, 9, 9, 9));
    EXPECT_EQ (recorder.controls, std::vector<juce::Component*> { row });

    PackedArgb tone = 0xface87ffu;
    auto chipOwner = std::make_unique<SxColorChipSelectionSlider> ("toneSlider", nullptr, "Tone", &tone, false, false);
    auto* chip = chipOwner.get();
    host.addAndMakeVisible (chip);
    chip->setControlCallback (&recorder);
    // The chip covers 355 to 399. The slider ends at 5 + 345 = 350, so 5 pixels separate the two.
    EXPECT_EQ (chip->getPicker()->getBounds(), juce::Rectangle<int> (400 - 45, 16, 44, 23));
    EXPECT_EQ (chip->getSlider()->getBounds(), juce::Rectangle<int> (5, 10, 345, 34));
    chip->colorPickerChanged (chip->getPicker(), tone);
    // The first entry is the label row's earlier report and the second is this one. Unlike that
    // row, the chip row does not drop a pick that matches its target.
    EXPECT_EQ (recorder.controls.size(), 2u) << "the chip row reports a pick of the same colour";

    // The target is changed directly, so the chip cannot know of it until updateComponent() reads
    // it again.
    tone = argb::pack (255, 40, 50, 60);
    chip->updateComponent();
    EXPECT_EQ (chip->getPicker()->getPackedColor(), tone);
    ASSERT_TRUE (KitTestHost::waitUntilIdle());
    EXPECT_EQ (recorder.controls.size(), 2u) << "a refresh reports nothing";
}
