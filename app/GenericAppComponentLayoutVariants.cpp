// The interface variants that other products' answers build: the manual render controls, the
// host's "Apply to Photo" button, the centred tool bar with its tool strip, and the layers
// mode's control panel split between the layers panel and the effect controls.

#include "app/GenericAppComponent.h"

#include "app/GenericAppComponentStretchableLayoutResizerBar.h"
#include "app/LayoutVariantArt.h"
#include "layers/LayerController.h"
#include "uikit/SxCheckbox.h"
#include "uikit/SxColorComponent.h"
#include "uikit/SxLabel.h"
#include "uikit/SxMainTabController.h"
#include "uikit/SxRoundRectangleButton.h"
#include "uikit/SxTabSegmentController.h"
#include "uikit/SxToolTabController.h"

namespace
{
/** The main component lays itself out again while the bar is dragged. */
/** The effect panel's size changes re-apply the split (a move alone changes nothing). */
class EffectPanelWatcher : public juce::ComponentListener
{
public:
    // Keeps a reference to the main component, so it must not outlive it; the main component holds
    // the watcher itself in effectPanelWatcher.
    explicit EffectPanelWatcher (GenericAppComponent& owner) : mainComponent (owner) {}

    void componentMovedOrResized (juce::Component& component, bool /*moved*/, bool wasResized) override
    {
        // False re-applies the split without writing the shares to the settings. The layout
        // changes the panel's children and not the panel's own size, so it does not call back into
        // here.
        if (wasResized && component.getComponentID() == "effectControlComponent")
            mainComponent.layOutLayersSplit (false);
    }

private:
    GenericAppComponent& mainComponent;
};

// The splitter's fixed height in pixels. It matches the gap between the starting bounds, from
// height/2 - 4 to height/2 + 4.
constexpr int splitterHeight = 8;
} // namespace

// Manual render -------------------------------------------------------------------------------

bool GenericAppComponent::isManualRedrawSet() const
{
    // The cast is needed because getUserSettings() is not const; the settings are only read.
    // Without settings, or without a stored value, rendering is automatic.
    auto* settings = const_cast<GenericAppComponent*> (this)->getUserSettings();
    return settings != nullptr && settings->getBoolValue ("manualRedraw", false);
}

void GenericAppComponent::addManualRenderControls()
{
    // Read once, so the checkbox and the Render button start from the same answer.
    const bool manual = isManualRedrawSet();

    auto* mode = new SxCheckbox ("renderingModeCheckbox", {}, this);
    mode->setStateImages (layoutart::padlock (false), layoutart::padlock (true));
    mode->setComponentID ("renderingModeCheckbox");
    addAndMakeVisible (mode);
    // Placed from the save or apply button, which must already exist. The save button ends at 132,
    // so the checkbox starts at 152; the wider apply button ends at 145, which moves it to 165.
    sx::setBounds (*mode, "savePhotoButton.right + 20, 4, left + 30, top + 24");
    mode->getTitleLabel()->setColour (juce::Label::textColourId, juce::Colour (154, 155, 157));
    mode->getImageButton()->setTooltip ("Controls how rendering is handled. Automatically render when you make a change or "
                                   "manual updating by hitting the 'Render' button.");
    mode->setChecked (manual);

    auto* render = new SxRoundRectangleButton ("renderButton", "Render", "Render the project. (Ctrl/Cmd R)", 3,
                                               argb::pack (255, 69, 69, 69), argb::pack (255, 129, 129, 129),
                                               argb::pack (255, 79, 195, 212), argb::pack (255, 59, 59, 59));
    render->setComponentID ("renderButton");
    render->addListener (this);
    // Added hidden and shown only once it has its place, and only in manual mode. Beside the save
    // button it runs from 187 to 262.
    addChildComponent (render);
    sx::setBounds (*render, "renderingModeCheckbox.right + 5, 6, left + 75, top + 20");
    render->setVisible (manual);
}

// The host's "Apply to Photo" -------------------------------------------------------------------

void GenericAppComponent::addHostApplyButton()
{
    struct HostApply
    {
        HostKind kind;
        int corner;
        const char* tooltip;
    };
    // Matched by host kind, first match wins. A new host needs a row here as well as an entry in
    // the condition in buildInterface() that chooses this button.
    static const HostApply kinds[] = {
        { HostKind::photoshop, 0, "Apply your image back to Host." },
        { HostKind::paintShop, 0, "Apply your image back to Host." },
        { HostKind::affinityPhoto, 0, "Apply your image back to Host." },
        { HostKind::lightroom, 1, "Apply your image back to Lightroom." },
        { HostKind::aperture, 1, "Apply your image back to Aperture." },
        { HostKind::applePhotos, 1, "Apply your image back to Photos." },
    };

    // These defaults stay if no row matches: a corner value of 1 and an empty tooltip.
    int corner = 1;
    juce::String tooltip;
    for (const auto& entry : kinds)
        if (isHost (entry.kind))
        {
            corner = entry.corner;
            tooltip = entry.tooltip;
            break;
        }

    // Shares its name and ID with the standalone save button, so code that finds the control by
    // either one works in both layouts.
    auto* apply = new SxRoundRectangleButton ("savePhotoButton", "Apply to Photo", {}, corner,
                                              argb::pack (255, 79, 195, 212), argb::pack (255, 129, 129, 129),
                                              argb::pack (255, 39, 39, 39), argb::pack (255, 49, 49, 49));
    apply->setComponentID ("savePhotoButton");
    addAndMakeVisible (apply);
    sx::setBounds (*apply, "15, 5, left + 130, top + 24");
    apply->addListener (this);
    apply->setTooltip (tooltip);
}

// The centred tool bar --------------------------------------------------------------------------

void GenericAppComponent::placeCentredToolBar()
{
    // The offsets step by 60 around the middle. With 140, redo is the centred button: at 1024 wide
    // it starts at 512 - 25 = 487, and crop at 487 - 320 + 140 = 307. With manual rendering, 200
    // shifts the group 60 pixels right, so undo takes the centre.
    const int spread = supportsManualRender() ? 200 : 140;
    const struct
    {
        const char* name;
        int offset;
    } centreGroup[] = { { "cropButton", 320 }, { "zoomInButton", 260 }, { "undoButton", 200 },
                        { "redoButton", 140 }, { "zoomOutButton", 80 }, { "originalButton", 20 } };
    for (const auto& button : centreGroup)
        if (auto* control = findControl (button.name))
            sx::setBounds (*control, "(parent.width / 2 - 25) - " + juce::String (button.offset) + " + " + juce::String (spread)
                                         + ", 1, left + 50, top + 30");

    // 33 is the height buildInterface() gives the top bar, used when there is no bar to ask.
    const auto barHeight = juce::String (topBar != nullptr ? topBar->getHeight() : 33);
    if (subToolBar != nullptr)
    {
        // Brings the tool bar out from behind the top bar, to rows 33 to 63. The document's top
        // edge is tied to this bar, so the view moves down with it.
        sx::setBounds (*subToolBar, "0, " + barHeight + ", effectControlComponent.left, top+30");
        subToolBar->setVisible (true);
    }
    if (subToolHolder == nullptr)
        return;
    // Starts 50 pixels in, while the right edge still meets the effect panel because the two
    // "left" terms cancel.
    sx::setBounds (*subToolHolder, "50, " + barHeight + ", left + effectControlComponent.left - left, top+30");
    subToolHolder->setVisible (true);

    auto* strip = new SxToolTabController (layerManager.get());
    subToolHolder->addAndMakeVisible (strip);
    sx::setBounds (*strip, "4, 0, left + parent.width, top + parent.height");
    toolStrip = strip;
    // Built after the strip has a parent and bounds, and after toolStrip is set.
    strip->build (true, true);
}

SxToolTabController* GenericAppComponent::getToolStrip() const noexcept
{
    // Null until placeCentredToolBar() has made the strip, and again if the strip is deleted.
    return toolStrip.getComponent();
}

void GenericAppComponent::rebuildToolStrip (bool showSubToolBar)
{
    auto* strip = toolStrip.getComponent();
    // Without a strip, as in the layout that is not centred, the request is ignored and the tool
    // bar stays where it is.
    if (strip == nullptr)
        return;

    if (showSubToolBar && subToolBar != nullptr && subToolHolder != nullptr)
    {
        // Uses the same bounds as placeCentredToolBar(), so a tool bar that was moved or hidden
        // returns to the same place. Keep the two in step.
        sx::setBounds (*subToolBar, "0, " + juce::String (topBar != nullptr ? topBar->getHeight() : 33)
                                        + ", effectControlComponent.left, top+30");
        subToolBar->setVisible (true);
        subToolHolder->setVisible (true);
    }
    strip->build (true, true);
}

// The layers mode's split control panel ------------------------------------------------------------

void GenericAppComponent::buildLayersModePanel (juce::Component& panel)
{
    // Attached before the parts exist; layOutLayersSplit() returns early until the list, the
    // splitter and the lower area are all there.
    effectPanelWatcher = std::make_unique<EffectPanelWatcher> (*this);
    panel.addComponentListener (effectPanelWatcher.get());

    auto* layers = new LayerController();
    layers->setDelegate (this);
    layers->setLayerManager (layerManager.get());
    layers->setComponentID ("layerContainer");
    panel.addAndMakeVisible (layers);
    // These halves are only the starting layout. The first complete layOutLayersSplit() drops the
    // expressions and applies the shares.
    sx::setBounds (*layers, "0, 0, parent.width, parent.height/2 - 4");
    layersPanel = layers;

    // The controls below keep the panel's ID: their children's expressions name it.
    auto* lower = new SxComponent (juce::String());
    lower->setComponentID ("effectControlComponent");
    panel.addAndMakeVisible (lower);
    sx::setBounds (*lower, "0, parent.height/2 + 4, left + parent.width, parent.height");
    layersControlArea = lower;

    auto* titleBar = new SxColorComponent();
    titleBar->setColor (argb::pack (255, 77, 77, 77));
    titleBar->setComponentID ("effectTabSegmentTitleBar");
    lower->addAndMakeVisible (titleBar);
    sx::setBounds (*titleBar, "0,0,parent.width,30");

    auto* tabs = new SxTabSegmentController();
    tabs->setCentred (false);
    lower->addAndMakeVisible (tabs);
    // Leaves 62 pixels for the "ADJUST" label; the right edge, 62 + parent.width - 62, is the
    // parent's own.
    sx::setBounds (*tabs, "62, 0, left + parent.width - 62, 30");
    pageTabStrip = tabs;

    auto* label = new SxLabel ({}, "ADJUST");
    label->setFont (juce::Font (14.0f));
    label->setJustificationType (juce::Justification::centredLeft);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    lower->addAndMakeVisible (label);
    sx::setBounds (*label, "2,3, 300, top + 23");
    // The label reaches across to 300 and lies over the tabs, so it must let clicks through to
    // them.
    label->setInterceptsMouseClicks (false, false);
    effectNameLabel = label;

    auto* randomize = new juce::ImageButton ("randomizeEffectButton");
    // The first flag is false, so the button keeps the size from its bounds and does not take the
    // image's.
    randomize->setImages (false, true, true, layoutart::effectDie (0), 1.0f, juce::Colours::transparentBlack,
                          layoutart::effectDie (1), 1.0f, juce::Colours::transparentBlack, layoutart::effectDie (2), 1.0f,
                          juce::Colours::transparentBlack);
    lower->addAndMakeVisible (randomize);
    // From -7 with a height of 44 the middle falls at 15, the centre line of the 30-pixel title
    // bar.
    sx::setBounds (*randomize, "parent.width - 50, -7, left + 44, top + 44");
    randomize->setTooltip ("Randomizes the settings. This feature keeps the chosen 'Style' and varies the adjust settings.");
    randomize->addListener (this);
    // The button reaches down to row 37, and the page holder added below starts at 35, so without
    // this the holder would cover its lowest rows.
    randomize->setAlwaysOnTop (true);
    // Varying settings by this button is offered unless the category has exactly one effect.
    randomize->setVisible (getCurrentCategory().effects.size() != 1);

    auto* holder = new SxMainTabController();
    lower->addAndMakeVisible (holder);
    sx::setBounds (*holder, "0, 35, left + parent.width, parent.height");
    holder->setTabSegments (tabs);
    tabs->setMainTabController (holder);
    controlPageHolder = holder;

    auto* splitter = createLayersSplitter();
    panel.addAndMakeVisible (splitter);
    // Fills the 8-pixel gap between the two halves.
    sx::setBounds (*splitter, "0, parent.height / 2 -4, parent.width, top + 8");
    layersSplitter = splitter;

    // The shares pass through single precision, as they always have.
    auto* settings = getUserSettings();
    // Negative sizes are JUCE's way to give a share of the whole: -0.25 is a quarter. These
    // defaults also apply when there are no settings.
    const double layerShare = (float) (settings != nullptr ? settings->getDoubleValue ("layerSplitterBarSize", -0.25) : -0.25);
    const double controlShare = (float) (settings != nullptr ? settings->getDoubleValue ("controlSplitterBarSize", -0.75) : -0.75);
    layersSplitLayout.clearAllItems();
    // Arguments are item, minimum, maximum and preferred size. In a 600-pixel panel the list may
    // take from 150 to 480 pixels.
    layersSplitLayout.setItemLayout (0, -0.25, -0.8, layerShare);
    // Equal minimum, maximum and preferred sizes keep the splitter at 8 pixels whatever the
    // panel's height.
    layersSplitLayout.setItemLayout (1, splitterHeight, splitterHeight, splitterHeight);
    layersSplitLayout.setItemLayout (2, -0.25, -0.8, controlShare);

    layers->updateComponent();
}

juce::StretchableLayoutResizerBar* GenericAppComponent::createLayersSplitter()
{
    // The 1 is the splitter's item number in the layout, and must match its place in the stacked
    // array below.
    return new GenericAppComponentStretchableLayoutResizerBar (&layersSplitLayout, 1, this);
}

// Divides the panel's height between list, splitter and controls. With storeShares set it also
// records the resulting shares, which buildLayersModePanel() reads back the next time.
void GenericAppComponent::layOutLayersSplit (bool storeShares)
{
    auto* panel = effectControlPanel;
    auto* lower = layersControlArea.getComponent();
    auto* layers = layersPanel.getComponent();
    auto* splitter = layersSplitter.getComponent();
    // Resizes can arrive before the parts are built or in other modes, so anything missing ends
    // the call before a change is made.
    if (! isLayersMode() || panel == nullptr || lower == nullptr || layers == nullptr || splitter == nullptr)
        return;

    // The starting expressions would otherwise put the parts back at half height when the panel
    // changes, undoing the split.
    for (auto* placed : { static_cast<juce::Component*> (splitter), lower, layers })
        sx::removePositioner (*placed);

    // The order has to match the item numbers: 0 the list, 1 the splitter, 2 the controls. The
    // final false makes the layout set only vertical position and height.
    juce::Component* stacked[] = { layers, splitter, lower };
    layersSplitLayout.layOutComponents (stacked, 3, 0, 0, panel->getWidth(), panel->getHeight(), true, false);

    if (! storeShares)
        return;
    if (auto* settings = getUserSettings())
    {
        // The sizes come back as negative shares, the same form the defaults use, so they can be
        // fed straight into setItemLayout().
        settings->setValue ("layerSplitterBarSize", layersSplitLayout.getItemCurrentRelativeSize (0));
        settings->setValue ("controlSplitterBarSize", layersSplitLayout.getItemCurrentRelativeSize (2));
    }
}

void GenericAppComponent::resized()
{
    juce::ImageComponent::resized();
    // Passing true means that a resize of the main component stores the shares too, unlike the
    // watcher's call for the panel alone.
    layOutLayersSplit (true);
}
