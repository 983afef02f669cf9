// Every text the window and its panels show fits its place whole and reads against what lies
// behind it. With MUROVEL_SNAPSHOT_DIR set, each surface is also written there as a PNG
// (scripts/make-screenshots.sh collects them at two display sizes).

#include "app/CropController.h"
#include "app/GenericAppComponentLayers.h"
#include "app/MurovelBWAppComponent.h"
#include "app/SxPreferenceComponent.h"
#include "app/TovaMainWindow.h"
#include "files/ImageSavePanel.h"
#include "files/PrintPanel.h"
#include "layers/Layer.h"
#include "uikit/SxCallOutBox.h"
#include "uikit/SxCheckbox.h"
#include "uikit/SxInputCloseComponent.h"
#include "uikit/SxLabelImageListSlider.h"
#include "uikit/GenericImageList.h"
#include "support/ComponentSearch.h"
#include "AppTestSupport.h"
#include "support/LaterSteps.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using apptest::pumpUntil;

/** WCAG's relative luminance of an opaque colour. */
double luminance (juce::Colour c)
{
    auto channel = [] (juce::uint8 v)
    {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
}

double contrast (juce::Colour a, juce::Colour b)
{
    const double la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

/** The area of a component that its parents leave visible, in the top-level component. */
juce::Rectangle<int> visibleArea (juce::Component& c)
{
    auto* top = c.getTopLevelComponent();
    auto area = top->getLocalArea (&c, c.getLocalBounds());
    for (auto* p = c.getParentComponent(); p != nullptr; p = p->getParentComponent())
        area = area.getIntersection (top->getLocalArea (p, p->getLocalBounds()));
    return area;
}

/** The colour covering most of the area of the snapshot, and how much of it it covers. */
std::pair<juce::Colour, double> dominantColour (const juce::Image& snapshot, juce::Rectangle<int> area)
{
    area = area.getIntersection (snapshot.getBounds());
    std::map<juce::uint32, int> counts;
    const juce::Image::BitmapData pixels (snapshot, juce::Image::BitmapData::readOnly);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[pixels.getPixelColour (x, y).getARGB()];
    juce::uint32 best = 0;
    int most = 0;
    for (const auto& [argb, count] : counts)
        if (count > most)
        {
            best = argb;
            most = count;
        }
    return { juce::Colour (best), area.isEmpty() ? 0.0 : (double) most / (double) area.getWidth() / (double) area.getHeight() };
}

/** The area inside a label's border. */
juce::Rectangle<int> lfBorderArea (juce::Label& label)
{
    return label.getLookAndFeel().getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
}

/** Where a label draws its text, in its own coordinates, when it fits the lines it has room
    for; empty with the reason when it needs more lines. Only the ascent counts in height: a
    descender may touch the border. */
juce::Rectangle<float> textArea (juce::Label& label, juce::String& fault)
{
    auto& lf = label.getLookAndFeel();
    const auto font = lf.getLabelFont (label);
    const auto area = lfBorderArea (label).toFloat();
    const int lines = juce::jmax (1, (int) (area.getHeight() / font.getHeight()));
    juce::Point<float> size (font.getStringWidthFloat (label.getText()), font.getAscent());
    if (lines > 1)
    {
        juce::AttributedString wrapped;
        wrapped.append (label.getText(), font);
        wrapped.setWordWrap (juce::AttributedString::byWord);
        juce::TextLayout layout;
        layout.createLayout (wrapped, area.getWidth());
        if (layout.getNumLines() > lines)
        {
            fault = "needs " + juce::String (layout.getNumLines()) + " lines, has room for " + juce::String (lines);
            return {};
        }
        size = { layout.getWidth(), layout.getHeight() - font.getDescent() };
    }
    return label.getJustificationType().appliedToRectangle (juce::Rectangle<float> (size.x, size.y), area);
}

/** Whether a viewport scrolls part of the component out of view. */
bool scrolledPartlyOutOfView (juce::Component& c)
{
    for (auto* p = c.getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (auto* viewport = dynamic_cast<juce::Viewport*> (p))
            return ! viewport->getLocalBounds().contains (viewport->getLocalArea (&c, c.getLocalBounds()));
    return false;
}

/** Whether a component draws anything in that area of its parent. */
bool paintsIn (juce::Component& c, juce::Rectangle<float> areaInParent)
{
    const auto area = (areaInParent - c.getPosition().toFloat()).getSmallestIntegerContainer().getIntersection (c.getLocalBounds());
    if (area.isEmpty())
        return false;
    const auto drawn = c.createComponentSnapshot (area, true);
    const juce::Image::BitmapData pixels (drawn, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < drawn.getHeight(); ++y)
        for (int x = 0; x < drawn.getWidth(); ++x)
            if (pixels.getPixelColour (x, y).getAlpha() > 0)
                return true;
    return false;
}

/** What is wrong with a label as shown: its text cut by its bounds or its parents, a sibling
    drawn over part of the text, or too little contrast with the colour behind it; empty when
    nothing is. */
juce::String labelFault (juce::Label& label, const juce::Image& snapshot)
{
    auto* top = label.getTopLevelComponent();
    const auto visible = label.getLocalArea (top, visibleArea (label));
    const auto what = "\"" + label.getText() + "\" (" + label.getName() + " in " + label.getParentComponent()->getName() + ") ";

    juce::String fault;
    const auto text = textArea (label, fault);
    if (fault.isNotEmpty())
        return what + fault;
    // Half a pixel of slack: glyph advances are fractional, their ink is not.
    const auto room = lfBorderArea (label).getIntersection (visible).toFloat().expanded (0.5f);
    if (! room.contains (text) && ! scrolledPartlyOutOfView (label))
        return what + "needs " + text.toString() + ", is shown in " + room.reduced (0.5f).toString();

    // A sibling in front that covers part of the text (one that covers the whole label, like a
    // check box's click area over its title, is meant to); another label only with its text.
    const auto textInParent = text.translated ((float) label.getX(), (float) label.getY());
    if (auto* parent = label.getParentComponent())
        for (int i = parent->getIndexOfChildComponent (&label) + 1; i < parent->getNumChildComponents(); ++i)
        {
            auto* sibling = parent->getChildComponent (i);
            if (! sibling->isVisible() || sibling->getBounds().contains (label.getBounds()))
                continue;
            auto covering = sibling->getBounds().toFloat();
            if (auto* other = dynamic_cast<juce::Label*> (sibling))
            {
                juce::String ignored;
                covering = other->getText().isEmpty() ? juce::Rectangle<float>() : textArea (*other, ignored).translated ((float) other->getX(), (float) other->getY());
            }
            if (covering.intersects (textInParent) && paintsIn (*sibling, covering.getIntersection (textInParent)))
                return what + "is covered by " + sibling->getName();
        }

    // Contrast against the colour that covers most of the label, where one does.
    const auto textColour = label.findColour (juce::Label::textColourId);
    const auto [background, share] = dominantColour (snapshot, top->getLocalArea (&label, visible));
    if (label.isEnabled() && textColour.getAlpha() > 0 && share > 0.4)
    {
        const auto shown = background.overlaidWith (textColour);
        const auto ratio = contrast (shown, background);
        if (ratio < 4.5)
            return what + "has contrast " + juce::String (ratio, 2) + ":1 on " + background.toDisplayString (false);
    }
    return {};
}

/** Every label shown below root, with what is wrong with it; the surface is written to the
    snapshot folder first when one is named. */
juce::StringArray labelFaults (juce::Component& root, const juce::String& surface)
{
    auto& top = *root.getTopLevelComponent();
    const auto snapshot = top.createComponentSnapshot (top.getLocalBounds());
    if (const auto folder = juce::SystemStats::getEnvironmentVariable ("MUROVEL_SNAPSHOT_DIR", {}); folder.isNotEmpty())
    {
        const auto file = juce::File (folder).getChildFile (surface + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (snapshot, out);
    }

    juce::StringArray faults;
    std::vector<juce::Component*> pending { &root };
    while (! pending.empty())
    {
        auto* c = pending.back();
        pending.pop_back();
        if (! c->isShowing())
            continue;
        for (auto* child : c->getChildren())
            pending.push_back (child);
        if (auto* label = dynamic_cast<juce::Label*> (c); label != nullptr && label->getText().isNotEmpty()
                                                          && ! label->isBeingEdited() && ! visibleArea (*label).isEmpty())
            if (const auto fault = labelFault (*label, snapshot); fault.isNotEmpty())
                faults.add (fault);
    }
    return faults;
}

void expectLabelsReadable (juce::Component& root, const juce::String& surface)
{
    const auto faults = labelFaults (root, surface);
    EXPECT_TRUE (faults.isEmpty()) << "on " << surface << ":\n" << faults.joinIntoString ("\n");
}

struct WindowText : apptest::WindowFixture
{
    void SetUp() override
    {
        WindowFixture::SetUp();
        component->setOpenWithSystem ([] (const juce::String&) {});
        // The control panel and the preset strip open as a user's first start opens them.
        component->startAfterShow();
    }

    void loadPhotoWithPanels (int width = 320, int height = 200)
    {
        loadPhoto (width, height);
        component->enableControls();
        waitForRender();
    }

    /** The dialog the command opens, checked and then closed with its Cancel button. */
    template <typename Panel>
    void checkDialog (juce::CommandID command, const char* surface)
    {
        component->getCommandManager().invokeDirectly (command, false);
        auto* panel = apptest::shownOnDesktop<Panel>();
        ASSERT_NE (panel, nullptr) << surface;
        expectLabelsReadable (*panel, surface);
        apptest::clickCentreOf (*apptest::textButtonNamed (*panel, "Cancel"));
        ASSERT_TRUE (apptest::waitUntilIdle (*component));
    }

    void waitForRender() { ASSERT_TRUE (apptest::waitUntilIdle (*component)); }
};
} // namespace

TEST_F (WindowText, MainWindowWithEveryEffectAndItsToolRow)
{
    expectLabelsReadable (*window, "main-window-empty");

    loadPhotoWithPanels (640, 420);
    const auto effects = component->getCurrentCategory().effects;
    ASSERT_FALSE (effects.empty());
    for (int i = 0; i < (int) effects.size(); ++i)
    {
        component->effectSelected (i);
        waitForRender();
        if (auto* document = component->getDocument())
            document->fitToView (false);
        waitForRender();
        expectLabelsReadable (*window, "main-window-" + effects[(size_t) i]->getTypeName().replaceCharacters (" &", "__"));
    }

    // The grain chooser of the last style, opened from its button.
    auto* grain = dynamic_cast<SxLabelImageListSlider*> (testsupport::findDescendantNamed (*component, "grainImageListSlider"));
    ASSERT_NE (grain, nullptr);
    auto* chooser = grain->getImageList()->getChooserButton();
    ASSERT_NE (chooser, nullptr);
    if (auto* viewport = chooser->findParentComponentOfClass<juce::Viewport>())
    {
        // Scrolled into view as a user would.
        const auto place = viewport->getViewedComponent()->getLocalArea (chooser, chooser->getLocalBounds());
        viewport->setViewPosition (0, juce::jmax (0, place.getBottom() + 20 - viewport->getViewHeight()));
    }
    ASSERT_TRUE (apptest::clickWhenIdle (*component, *chooser));
    // Read once the chooser's panel has slid all the way in.
    ASSERT_TRUE (pumpUntil ([&] { auto* box = testsupport::findDescendantNamed (*component, "shouldCloseImageListCheckbox");
                                    return box != nullptr && box->isShowing()
                                           && ! grain->getImageList()->isTimerRunning (GenericImageList::panelArrivedTimer); }));
    expectLabelsReadable (*window, "grain-chooser");
}

TEST_F (WindowText, PreferencesAboutBoxAndShareCallout)
{
    loadPhotoWithPanels();
    component->showPreferences();
    auto* preferences = component->getPreferencePanel();
    ASSERT_NE (preferences, nullptr);
    pumpUntil ([&] { return ! component->getGeneralAnimator().isAnimating (preferences); });
    expectLabelsReadable (*preferences, "preferences");
    component->closePreferences();
    pumpUntil ([&] { return component->getPreferencePanel() == nullptr; });

    component->getCommandManager().invokeDirectly (GenericAppComponent::aboutCommand, false);
    auto* about = component->findControl ("aboutBox");
    ASSERT_NE (about, nullptr);
    expectLabelsReadable (*about, "about-box");
    dynamic_cast<SxInputCloseComponent&> (*about).inputReleasedWhenModal();

    auto* save = component->findControl ("savePhotoButton");
    ASSERT_NE (save, nullptr);
    ASSERT_TRUE (apptest::clickWhenIdle (*component, *save));
    auto* layered = dynamic_cast<GenericAppComponentLayers*> (component);
    ASSERT_NE (layered, nullptr);
    ASSERT_TRUE (pumpUntil ([layered] { return layered->getShareCallout() != nullptr; }));
    auto* share = layered->getShareCallout();
    expectLabelsReadable (*share, "share-callout");
    share->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
}

TEST_F (WindowText, CropSaveAndPrintPanels)
{
    loadPhotoWithPanels();

    bool checked = false;
    {
        const testsupport::LaterSteps later ({ [&]
            {
                if (auto* box = component->getCropCallOut())
                {
                    expectLabelsReadable (*box, "crop-panel");
                    checked = true;
                    box->inputReleasedWhenModal();
                }
            },
            [&]
            {
                if (auto* box = component->getCropCallOut())
                    box->inputReleasedWhenModal();
            } },
            300);
        auto* crop = component->findControl ("cropButton");
        ASSERT_NE (crop, nullptr);
        ASSERT_TRUE (apptest::clickWhenIdle (*component, *crop));
        pumpUntil ([&] { return later.started() == 2 || (checked && component->getCropCallOut() == nullptr); });
    }
    EXPECT_TRUE (checked) << "the crop panel opened";

    checkDialog<ImageSavePanel> (0x2001, "save-panel");
    checkDialog<PrintPanel> (0x2012, "print-panel");
}
