// The control page and the spotlight tool row of the black-and-white styles.

#include "layers/BlackWhite.h"

#include "layers/LayerCallback.h"
#include "layers/SpotlightEditing.h"
#include "uikit/ColorComponent.h"
#include "uikit/KitControlsArt.h"
#include "uikit/KitToolRowArt.h"
#include "uikit/SxColorChipSelectionSlider.h"
#include "uikit/SxImageButton.h"
#include "uikit/SxLabel.h"
#include "uikit/SxLabelImageListSlider.h"
#include "uikit/SxLabelSlider.h"
#include "uikit/SxMainTabComponent.h"
#include "uikit/SxNegativeToOneLabelSlider.h"
#include "uikit/SxRGBSlider.h"

// Builds and tears down the "Adjust" page and the spotlight tool row of a black-and-white layer,
// and turns clicks there into edits of its parameters and spotlights. The page's rows are created
// first, then tied to the parameters by matching slider names against the style's table, and
// finally refreshed to show the values. The layer only watches these controls through pointers
// that clear themselves, so handlers test them before use. The flag below outlives a single layer:
// closing one layer's controls stores whether the spotlight tool was selected, and the next tool
// row restores it. Starting as true, it selects the tool in the first row built.
bool BlackWhite::spotlightToolSelected = true;

namespace
{
// Returns the row as its concrete type, so the caller can keep a typed pointer or go on setting it
// up. The tooltip goes on the inner slider rather than the row, and a null tooltip leaves the
// slider as it is.
template <typename Row>
Row* addRow (SxMainTabComponent& page, Row* row, juce::Slider::Listener* listener, const char* tooltip)
{
    row->addSliderListener (listener);
    if (tooltip != nullptr)
        row->getSlider()->setTooltip (tooltip);
    page.addRow (row, false);
    return row;
}

SxLabel* addRowLabel (juce::Component& row, const char* name, const char* text, juce::Rectangle<int> bounds)
{
    auto* label = new SxLabel (name, text);
    label->setFont (juce::Font (12.0f, juce::Font::plain));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (juce::Justification::left);
    // A minimum scale of 1 stops JUCE from squeezing the text to fit, so the text keeps its full
    // width and makeRoomForLabels has to make the space instead.
    label->setMinimumHorizontalScale (1.0f);
    // Label bounds overlap their neighbours: "Add Spotlight:" starts at x 98 while the tool before
    // it reaches 103. The later child lies on top, so without this the label would swallow clicks
    // on the tool's right edge.
    label->setInterceptsMouseClicks (false, false);
    label->setBounds (bounds);
    row.addAndMakeVisible (label);
    return label;
}

/** Widens each label of a row whose text, in its font, would run into the item after it, and
    moves everything after it right by as much, so the row's places hold wherever the text fits.
    Returns the row's width. */
int makeRoomForLabels (juce::Component& row, int width)
{
    // Children are visited in the order they were added, which must also be their order from left
    // to right. The shift only grows, and carries over to the items that follow.
    int shift = 0;
    const int count = row.getNumChildComponents();
    for (int i = 0; i < count; ++i)
    {
        auto* item = row.getChildComponent (i);
        item->setTopLeftPosition (item->getX() + shift, item->getY());
        auto* label = dynamic_cast<SxLabel*> (item);
        if (label == nullptr)
            continue;
        // The end of the text is compared, not the label's bounds, because the bounds may overlap
        // the next item by design. Example: if the first label's text ends at 50 and the tool
        // stands at 43, the shift becomes 7, the tool moves to 50 and the following label from 98
        // to 105.
        const int textRight = label->getX() + label->getTextWidth() + 1 + label->getBorderSize().getRight();
        // The next child has not been moved yet, so the shift so far is added to its old position.
        // For the last child the row's own right edge takes its place.
        const int next = i + 1 < count ? row.getChildComponent (i + 1)->getX() + shift : width + shift;
        if (textRight > next)
        {
            shift += textRight - next;
            // The label is only ever widened; one already wide enough for its text keeps its
            // width.
            label->setSize (juce::jmax (label->getWidth(), textRight - label->getX()), label->getHeight());
        }
    }
    return width + shift;
}

juce::Button* addRowButton (juce::Component& row, const char* name, juce::Image normal, juce::Image over,
                            juce::Image down, int x, const char* tooltip, juce::Button::Listener* listener)
{
    auto* button = new SxImageButton (name);
    button->setImages (false, true, true, normal, 1.0f, juce::Colours::transparentBlack, over, 1.0f,
                       juce::Colours::transparentBlack, down, 1.0f, juce::Colours::transparentBlack);
    // The width is fixed at 50, so the x positions given by the caller must leave that much room
    // before the next item.
    button->setBounds (x, 0, 50, 27);
    button->setTooltip (tooltip);
    button->addListener (listener);
    row.addAndMakeVisible (button);
    return button;
}
} // namespace

void BlackWhite::buildControls()
{
    // The base class goes first because buildAdjustPage takes the first control page, and front()
    // on an empty list is undefined.
    Layer::buildControls();
    buildAdjustPage (true);
}

void BlackWhite::buildAdjustPage (bool withDarkenBrighten)
{
    auto& page = *getControlPages().front();
    auto& p = parameters;
    page.buildLayout (5, 3);
    page.setName ("Adjust");

    // The first string given to a row is the key by which bindSliders finds its slider in the
    // parameter table. Renaming one here without changing the table leaves that slider unbound.
    rgbSlider = addRow (page, new SxRGBSlider ("redGreenBlueSlider", nullptr, "RGB", false), this, nullptr);

    addRow (page, new SxLabelSlider ("saturationOutsideSlider", nullptr, "Zezor and Vurud Strength", false), this,
            "Move slider right to increase the opacity of the Zezor and Vurud effect or left to blend the original "
            "color back in.");

    auto* tone = addRow (page, new SxColorChipSelectionSlider ("toneStrengthSlider", nullptr, "Tone", &p.toneColour,
                                                               false, false),
                         this,
                         "Create a mood or add depth using the tone slider. Select a color then move slider right "
                         "to tone the image.");
    tone->getPicker()->setTooltip ("Select a tone color");
    // The tone colour is a packed colour and not a float, so the parameter table cannot bind it.
    // The row gets the address of toneColour directly, and this layer is set as its control
    // callback.
    tone->setControlCallback (this);

    // Without this row darkenBrightenSlider stays null, and bindSliders simply meets no slider of
    // that name.
    if (withDarkenBrighten)
    {
        darkenBrightenSlider = addRow (page, new SxNegativeToOneLabelSlider ("brightnessSlider", nullptr, "Darken",
                                                                             "Brighten"),
                                       this, "Enhances the lighter tones in the image.");
    }

    addRow (page, new SxLabelSlider ("contrastOutsideSlider", nullptr, "Contrast", false), this,
            "Increase highlights in the image and darken shadows. Move slider right to increase contrast strength.");

    softenSharpenSlider = addRow (page, new SxNegativeToOneLabelSlider ("blurOutsideSlider", nullptr, "Soften",
                                                                        "Sharpen"),
                                  this,
                                  "Move slider left to for a dreamy feel or right to bring out details in the image.");

    addRow (page, new SxLabelSlider ("brightnessOutsideSlider", nullptr, "Spotlight", false), this,
            "Fade black in and around the placed spotlight. Move slider right to increase spotlight opacity.");

    grainSlider = addRow (page, new SxLabelImageListSlider ("grainImageListSlider", nullptr, "Grain Strength",
                                                            grainThumbnailGroup, "Grain", false, false,
                                                            "0, 0, left + parent.width, top + parent.height", true,
                                                            true, false),
                          this,
                          "Add interest to the image by choosing a darkroom-style grain. Move slider right to "
                          "increase  grain opacity.");
    // Picking a texture arrives through imageListSelectionChanged, separately from the strength
    // slider, which reports to the listener set by addRow.
    grainSlider->getImageList()->setCallback (this);
    if (auto* chooser = grainSlider->getImageList()->getChooserButton())
        chooser->setTooltip ("Choose a darkroom-style grain");

    page.relayout();
    // Binding has to wait until the rows are on the page, since it finds the sliders by walking
    // the page's children. The refresh comes last so that it works on bound sliders.
    bindSliders (page);
    refreshControls();
}

void BlackWhite::bindSliders (juce::Component& page)
{
    // Walks the whole component tree with an explicit stack, because a slider may be nested inside
    // its row. The visiting order does not matter, as sliders are matched by name alone.
    std::vector<juce::Component*> pending { &page };
    while (! pending.empty())
    {
        auto* component = pending.back();
        pending.pop_back();
        for (auto* child : component->getChildren())
            pending.push_back (child);

        auto* slider = dynamic_cast<SxSliderBase*> (component);
        if (slider == nullptr)
            continue;
        // The table comes from a virtual call, so a derived style supplies its own ranges and
        // hides a parameter by giving it a null control.
        for (const auto& parameter : getParameterTable())
            if (parameter.control != nullptr && slider->getName() == parameter.control)
            {
                slider->setRange ((double) parameter.low, (double) parameter.high, slider->getInterval());
                // The slider receives the address of the float inside this layer's parameters, so
                // the parameters must stay in place for as long as the slider uses them.
                slider->setValueTarget (&(parameters.*parameter.member));
            }
    }
}

std::unique_ptr<juce::Component> BlackWhite::buildToolControls()
{
    auto row = std::make_unique<ColorComponent>();
    row->setSize (370, 28);

    addRowLabel (*row, "Spotlight", "Spotlight:", { 0, 2, 62, 23 });

    // A tool left from an earlier call is deleted before a new one is made; deleting null does
    // nothing. The safe pointer clears itself, so it stays null when there is no callback or the
    // callback makes no tool.
    delete spotlightTool.getComponent();
    if (auto* callback = getLayerCallback())
        if (auto tool = callback->createEllipseTool (*this))
        {
            tool->setBounds (43, 0, 60, 27);
            tool->setTooltip ("Show or hide the spotlight(s) placed on the image.");
            // The pointer is noted before release() gives up the unique_ptr's ownership. From then
            // on the tool is a child of the row and is only watched here.
            spotlightTool = tool.get();
            row->addAndMakeVisible (tool.release());
        }

    addRowLabel (*row, "Add Spotlight", "Add Spotlight:", { 98, 2, 90, 23 });
    // The button names are what spotlightButtonClicked compares against, so both places must
    // change together.
    addButton = addRowButton (*row, "addEllipseTool", SX_KIT_ART (addSpotlight), SX_KIT_ART (addSpotlightOver),
                              SX_KIT_ART (addSpotlightDown), 170,
                              "Add a spotlight to the image - use multiple ones for a creative look. Resize the "
                              "spotlight using anchor points on ellipses place on top of the image.",
                              this);
    addRowLabel (*row, "Delete Spotlight", "Delete Spotlight:", { 221, 2, 99, 23 });
    removeButton = addRowButton (*row, "removeEllipseTool", SX_KIT_ART (removeSpotlight),
                                 SX_KIT_ART (removeSpotlightOver), SX_KIT_ART (removeSpotlightDown), 304,
                                 "Delete spotlight(s) placed on the image.", this);
    // Runs only after the last item is in place, since an item added later would not be shifted.
    // The row grows by the same total shift.
    row->setSize (makeRoomForLabels (*row, row->getWidth()), row->getHeight());

    if (auto* callback = getLayerCallback())
    {
        // The selection is cleared first, so that no tool stays selected when the flag is false or
        // this row has no tool.
        callback->selectTool (nullptr);
        if (spotlightToolSelected && spotlightTool != nullptr)
            callback->selectTool (spotlightTool.getComponent());
    }

    return row;
}

void BlackWhite::closeControls()
{
    Layer::closeControls();
    // The state must be read before selectTool (nullptr) below clears the selection and the tool
    // is deleted. With no tool left, the flag becomes false.
    spotlightToolSelected = spotlightTool != nullptr && spotlightTool->isSelected();
    grainSlider = nullptr;
    rgbSlider = nullptr;
    darkenBrightenSlider = nullptr;
    softenSharpenSlider = nullptr;

    if (spotlightTool != nullptr)
    {
        if (auto* callback = getLayerCallback())
            callback->selectTool (nullptr);
        delete spotlightTool.getComponent();
    }
    spotlightTool = nullptr;

    addButton = nullptr;
    removeButton = nullptr;
}

void BlackWhite::refreshControls()
{
    Layer::refreshControls();

    if (grainSlider != nullptr)
        grainSlider->selectImageName (parameters.grainFileName);

    // The buttons follow the number of spotlights: at 0 only adding is enabled, from 1 to 3 both
    // are, and at 4 only deleting.
    if (spotlightTool != nullptr && addButton != nullptr && removeButton != nullptr)
    {
        const auto count = getSpotlights().size();
        addButton->setEnabled (count < (size_t) maxToolSpotlights);
        removeButton->setEnabled (count > 0);
    }
}

bool BlackWhite::spotlightButtonClicked (const juce::String& name)
{
    if (spotlightTool == nullptr)
        return false;

    if (name == "addEllipseTool")
    {
        // The limit is tested here as well as in the button's enabled state. At four spotlights
        // the click still counts as handled, but the list and the selection stay unchanged.
        if ((int) getSpotlights().size() < maxToolSpotlights)
        {
            deselectSpotlights();
            if (SpotlightEditing::add (getEllipses(), makeDefaultSpotlight(), maxToolSpotlights))
                ellipsesChanged();
            refreshControls();
        }
        return true;
    }

    if (name == "removeEllipseTool")
    {
        // The change is announced only when the call reports that something was removed, while the
        // buttons are refreshed either way.
        if (SpotlightEditing::removeSelected (getEllipses(), true))
            ellipsesChanged();
        refreshControls();
        return true;
    }

    return false;
}

void BlackWhite::imageListSelectionChanged (GenericImageList* list, int index)
{
    // Other lists, and calls arriving after the page has closed, are ignored. chooseGrain itself
    // rejects an index outside the grain group.
    if (grainSlider != nullptr && list == grainSlider->getImageList())
        chooseGrain (index);
}
