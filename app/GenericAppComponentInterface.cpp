// The main component's permanent children: the top bar and its buttons, the effect control panel,
// the preset strip's place, the arrows that hide and show the panel, the sub-tool bar and the
// pan tool, with the document view placed between them.

#include "app/GenericAppComponent.h"

#include "uikit/KitControlsArt.h"
#include "uikit/KitMainWindowArt.h"
#include "uikit/SxColorComponent.h"
#include "uikit/SxLabel.h"
#include "uikit/SxMainLookAndFeel.h"
#include "uikit/SxMainMenuButton.h"
#include "uikit/SxMainTabController.h"
#include "uikit/SxRoundRectangleButton.h"
#include "uikit/SxTabSegmentController.h"
#include "app/LayoutVariantArt.h"
#include "app/SxPanTool.h"
#include "uikit/SxTool.h"

namespace
{
// The component comes back without a parent, an ID or bounds, so each caller supplies what its
// place needs.
SxColorComponent* makeColourComponent (PackedArgb colour)
{
    auto* component = new SxColorComponent();
    component->setColor (colour);
    return component;
}

/** One of the arrows beside the effect panel: the same chevron in all three states. */
juce::ImageButton* makeArrowButton (const juce::String& name, const juce::Image& chevron)
{
    auto* button = new juce::ImageButton (name);
    // The overlays are transparent black, so hover and press add no tint. The three leading flags
    // size the button to the image, rescale the image with the button and keep its proportions;
    // the bounds set later replace the initial size.
    button->setImages (true, true, true, chevron, 1.0f, juce::Colours::transparentBlack, chevron, 1.0f,
                       juce::Colours::transparentBlack, chevron, 1.0f, juce::Colours::transparentBlack);
    return button;
}
} // namespace

// Order matters throughout: many bounds are expressions that name siblings by component ID
// (topBar, effectControlComponent, subToolBarComp), so a new child goes after the ones it refers
// to. The z-order calls near the end likewise rely on everything they reorder having been added.
void GenericAppComponent::buildInterface()
{
    // A real size comes first so that parent.width has a value when the expressions below are
    // resolved; the worked positions in this method assume 1024. The resized() this triggers finds
    // no split panel yet and leaves the layout alone.
    setSize (1024, 768);
    // Written before saveIfNeeded(), so the flag is part of what goes to disk here.
    writeSetting ("freshProject", true);
    if (settingsFile != nullptr)
        settingsFile->saveIfNeeded();

    // With no settings file, or no stored value, tooltips count as switched on.
    if (settingsFile == nullptr || settingsFile->getBoolValue ("showToolTips", true))
        showTooltips();
    else
        hideTooltips();

    // The listener is a parameter because the zoom buttons report to the document view and the
    // others to this component. Returning the button lets a caller set its ID or keep it for later
    // changes.
    auto addButton = [this] (juce::Button* button, const char* bounds, juce::Button::Listener* listener,
                             const juce::String& tooltip)
    {
        addAndMakeVisible (button);
        sx::setBounds (*button, bounds);
        button->addListener (listener);
        button->setTooltip (tooltip);
        return button;
    };

    auto* bar = makeColourComponent (argb::pack (255, 65, 65, 65));
    bar->setComponentID ("topBar");
    addAndMakeVisible (bar);
    // The four entries are left, top, right and bottom edges, not a width and a height: "top+33"
    // makes the bar 33 pixels high.
    sx::setBounds (*bar, "0, 0, left+parent.width, top+33");
    topBar = bar;

    auto* shadow = new juce::ImageComponent();
    shadow->setImage (SX_KIT_ART (topBarShadow), juce::RectanglePlacement::stretchToFit);
    shadow->setComponentID ("topBarShadow");
    addAndMakeVisible (shadow);
    // The bar's height is read once and written into the text as a number, giving rows 33 to 41.
    // The shadow follows the bar's width but would not follow a later change of its height.
    sx::setBounds (*shadow, "0, " + juce::String (bar->getHeight()) + ", topBar.width, top+8");
    shadow->toBehind (bar);
    shadow->setEnabled (false);

    auto* photoButton = new SxMainMenuButton ("getPhotoButton", SX_KIT_ART (mainPhotoIcon), {});
    // In other hosts the button still exists as a hidden child, so findControl() returns it, but
    // it gets no bounds and no listener.
    if (isAnyHostOf ({ HostKind::standalone, HostKind::touchHost }))
        addButton (photoButton, "16, 1, left + 50, top + 30", this, "Load a photo from your hard drive. ");
    else
        addChildComponent (photoButton);

    // Both branches make a control named "savePhotoButton" with the same ID, so lookups and
    // expressions that use it work in either case.
    if (isAnyHostOf ({ HostKind::photoshop, HostKind::aperture, HostKind::lightroom, HostKind::applePhotos,
                      HostKind::paintShop, HostKind::affinityPhoto }))
    {
        addHostApplyButton();
    }
    else
    {
        auto* save = new SxMainMenuButton ("savePhotoButton", SX_KIT_ART (mainSaveIcon), {});
        save->setComponentID ("savePhotoButton");
        addButton (save, "82, 1, left + 50, top + 30", this, "Save your image to your hard drive.");
    }

    // Runs after the save or apply button exists, because the checkbox is placed from
    // savePhotoButton.right.
    if (supportsManualRender())
        addManualRenderControls();

    auto* crop = new SxMainMenuButton ("cropButton", SX_KIT_ART (mainCropIcon), {});
    if (isAnyHostOf ({ HostKind::standalone, HostKind::touchHost }) && supportsCrop())
    {
        // At a width of 1024 the shared term (1024 - 256 - 130) / 2 is 319, so crop starts at 319
        // - 188 + 165 = 296.
        addButton (crop, "(parent.width - 256 - 130)/2 - 188 + 165, 1, left + 50, top + 30", this,
                   "Cut off unwanted areas around the image.");
        // Cropping starts unavailable even where the product supports it; something else has to
        // enable the button.
        crop->setEnabled (false);
    }
    else
    {
        addChildComponent (crop);
    }

    // The centre buttons step by 62 pixels, 50 for the button and 12 for the gap. At 1024 wide,
    // undo starts at 358, zoom in at 420, zoom out at 544, redo at 606 and original at 668. The
    // free slot at 482 is for the pan tool made further down.
    addButton (new SxMainMenuButton ("undoButton", SX_KIT_ART (mainUndoIcon), {}),
               "(parent.width - 256 - 130)/2 - 146 + 165 + 20, 1, left + 50, top + 30", this, "Undo the last edit");
    // The document view tells its two buttons apart by component ID; a kit button has only a name.
    addButton (new SxMainMenuButton ("zoomInButton", SX_KIT_ART (mainZoomInIcon), {}),
               "(parent.width - 256 - 130)/2 - 104 + 165 + 40, 1, left + 50, top + 30", getDocument(),
               "Zoom in to examine small details.")
        ->setComponentID ("zoomInButton");
    addButton (new SxMainMenuButton ("zoomOutButton", SX_KIT_ART (mainZoomOutIcon), {}),
               "(parent.width - 256 - 130)/2 - 20 + 165 + 80, 1, left + 50, top + 30", getDocument(),
               "Zoom Out to view a larger proportion of your image.")
        ->setComponentID ("zoomOutButton");
    addButton (new SxMainMenuButton ("redoButton", SX_KIT_ART (mainRedoIcon), {}),
               "(parent.width - 256 - 130)/2 + 22 + 165 + 100, 1, left + 50, top + 30", this,
               "Redo the last edit that was undone.");

    auto* original = new SxMainMenuButton ("originalButton", SX_KIT_ART (mainPhotoIcon), {});
    // The comparison lasts as long as the button is held, so the listener needs to hear of the
    // press and the release, not just a finished click.
    original->setReportsPressAndRelease (true);
    if (supportsOriginalButton())
        addButton (original, "(parent.width - 256 - 130)/2 + 64 + 165 + 120, 1, left + 50, top + 30", this,
                   "Hold down to view the original image for a quick comparison.");
    else
        addChildComponent (original);

    // These last three buttons are anchored to the right edge: at 1024 wide they start at 844, 898
    // and 956.
    addButton (new SxMainMenuButton ("infoButton", SX_KIT_ART (mainInfoIcon), {}), "parent.width - 180, 1, left + 50, top + 30",
               this, "Opens the Info Page for this product. Internet connection required to view Info Page using web browser.");
    addButton (new SxMainMenuButton ("productsButton", SX_KIT_ART (mainProductsIcon), {}),
               "parent.width - 126, 1, left + 50, top + 30", this, "Takes you to our website.");
    auto* randomize = addButton (new SxMainMenuButton ("randomizeButton", SX_KIT_ART (mainRandomizeIcon), {}),
                                 "parent.width - 68, 1, left + 50, top + 30", this,
                                 "Randomizes the Styles. This feature creates thousands of variations by switching "
                                 "'Styles' and adjusting their settings.");
    // The button is made in every mode and only hidden here, so findControl() can still return it.
    if (isLayersMode() && ! showsRandomizeInLayersMode())
        randomize->setVisible (false);

    // The preset strip sits here, parked below the bottom edge until it slides up.
    presetStrip = createPresetStrip();

    auto* panel = makeColourComponent (argb::pack (255, 52, 52, 52));
    addAndMakeVisible (panel);
    // The left edge equals parent.width, so the panel starts wholly outside the right edge, at
    // 1024 to 1280. Whatever is anchored to effectControlComponent.left therefore spans the full
    // width at first.
    sx::setBounds (*panel, "parent.width, topBar.height, left + 256, presetControlComponent.top");
    panel->setComponentID ("effectControlComponent");
    effectControlPanel = panel;

    // Either branch must set pageTabStrip, effectNameLabel and controlPageHolder.
    if (isLayersMode())
    {
        buildLayersModePanel (*panel);
    }
    else
    {
        auto* titleBar = makeColourComponent (argb::pack (255, 77, 77, 77));
        panel->addAndMakeVisible (titleBar);
        sx::setBounds (*titleBar, "0,0,parent.width, 30");

        auto* label = new SxLabel ({}, {});
        label->setFont (juce::Font (13.0f, juce::Font::plain));
        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        titleBar->addAndMakeVisible (label);
        sx::setBounds (*label, "0,5, parent.width, top + 23");
        effectNameLabel = label;

        auto* tabs = new SxTabSegmentController();
        tabs->setCentred (false);
        titleBar->addAndMakeVisible (tabs);
        // The third entry is the right edge, so in a 256-pixel panel the tabs run from 40 to 256
        // and are 216 wide.
        sx::setBounds (*tabs, "40, 0, parent.width, parent.height");
        pageTabStrip = tabs;

        auto* holder = new SxMainTabController();
        panel->addAndMakeVisible (holder);
        panel->setComponentID ("effectControlComponent");
        sx::setBounds (*holder, "0, 30, left + parent.width, parent.height");
        // The strip and the page holder each need a reference to the other, so the link is made in
        // both directions.
        holder->setTabSegments (tabs);
        tabs->setMainTabController (holder);
        controlPageHolder = holder;
    }

    auto* hideArrow = makeArrowButton ("arrowRightButton", SX_KIT_ART (panelChevronRight));
    // The panel starts off screen, so the arrow that hides it begins fully transparent and the one
    // that shows it begins opaque. Its place, 735 at 1024 wide, is 33 pixels left of where a fully
    // shown panel begins (768).
    hideArrow->setAlpha (0.0f);
    addButton (hideArrow, "parent.width - 256 - 33, 33, left + 41, top + 30", this, "Click to hide the Adjust Tab.");

    auto* showArrow = makeArrowButton ("leftArrowButton", SX_KIT_ART (panelChevronLeft));
    showArrow->setAlpha (1.0f);
    showArrow->setEnabled (true);
    addButton (showArrow, "parent.width - 35, 33, left + 41, top + 30", this, "Click to show the Adjust Tab.");

    // The panel and arrows were added after the strip and would cover it. False keeps the raise
    // from taking keyboard focus.
    presetStrip->toFront (false);

    auto* toolBar = makeColourComponent (argb::pack (255, 77, 77, 77));
    toolBar->setComponentID ("subToolBarComp");
    addAndMakeVisible (toolBar);
    sx::setBounds (*toolBar, "0, " + juce::String (bar->getHeight()) + ", effectControlComponent.left, top+30");
    toolBar->toBehind (bar);
    // This replaces the bounds just set: the tool bar parks at rows 0 to 30, hidden behind the
    // 33-pixel top bar. placeCentredToolBar() and rebuildToolStrip() are what bring it down below
    // the bar.
    sx::setBounds (*toolBar, "0, 0, effectControlComponent.left, top+30");
    subToolBar = toolBar;

    auto* toolHolder = new juce::Component ("subToolInsideControlComponent");
    addAndMakeVisible (toolHolder);
    // "left + x - left" cancels out, so the right edge is effectControlComponent.left whatever the
    // left edge is. With a 33-pixel bar the rows are 34 to 63.
    sx::setBounds (*toolHolder, "0, 1+" + juce::String (bar->getHeight()) + ", left + effectControlComponent.left - left, top+29");
    toolHolder->toBehind (bar);
    subToolHolder = toolHolder;

    // The view's top follows the tool bar's bottom edge: 30 while that bar is parked, 63 once it
    // sits below the top bar. The extra pixel at the right and bottom tucks the view under its
    // neighbours.
    if (auto* document = getDocument())
        sx::setBounds (*document, "0, subToolBarComp.height + subToolBarComp.top, left + effectControlComponent.left - left + 1, "
                                  "top + presetControlComponent.top - top + 1");

    // Raised again because children added since would otherwise cover the shadow.
    shadow->toFront (false);

    // The in-app notifications' view: empty until a notification arrives.
    auto* advertisement = new juce::Component();
    addAndMakeVisible (advertisement);
    sx::setBounds (*advertisement, "0, 0, 0, 0");

    // In the centred tool bar the pan tool sits in the tool strip with a small icon.
    auto* pan = usesCenteredToolBar()
                    ? new SxPanTool ("panTool", layoutart::panArrows (false), layoutart::panArrows (true), layoutart::panArrows (true))
                    : new SxPanTool ("panTool", SX_KIT_ART (panToolNormal), SX_KIT_ART (panToolOver), SX_KIT_ART (panToolDown));
    // In the centred layout the tool is not added here, since the strip is where it is shown; it
    // is still registered, listened to and selected like in the other layout.
    if (! usesCenteredToolBar())
        addAndMakeVisible (pan);
    tools.push_back (pan);
    // This is the slot left between the zoom buttons: 319 - 62 + 165 + 60 = 482.
    sx::setBounds (*pan, "(parent.width - 256 - 130)/2 - 62 + 165 + 60, 1, left + 50, top + 30");
    pan->addListener (this);
    pan->setTooltip ("Use this to move the image within the app.");
    panTool = pan;

    // Moves buttons that it looks up by name, so it has to follow their creation.
    if (usesCenteredToolBar())
        placeCentredToolBar();

    // The starting state is the pan tool selected and the controls disabled; refresh() enables
    // them again.
    selectTool (pan);
    disableControls();

    if (isLayersMode())
        createLayersPanel();

    grabKeyboardFocus();
    // The document asks last, so it ends up with the focus if both requests succeed.
    if (auto* document = getDocument())
        document->grabKeyboardFocus();
    startTimer (documentFocusTimerId, 600);
}

// Does nothing if the window already exists or the user's setting is off, so callers may call it
// repeatedly.
void GenericAppComponent::showTooltips()
{
    if (tooltipWindow != nullptr || (settingsFile != nullptr && ! settingsFile->getBoolValue ("showToolTips", true)))
        return;

    // A null parent makes this a desktop window of its own. The delay of 700 ms given here is
    // replaced by 800 on the next line.
    tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, 700);
    tooltipWindow->setMillisecondsBeforeTipAppears (800);
    // Having no parent, the window would not inherit this component's look and feel, so it is set
    // explicitly.
    tooltipWindow->setLookAndFeel (&getLookAndFeel());
}

void GenericAppComponent::hideTooltips()
{
    tooltipWindow.reset();
}

void GenericAppComponent::paint (juce::Graphics& g)
{
    // The base class's paint is not called, so this grey is all the component itself draws behind
    // its children.
    g.fillAll (juce::Colour (120, 120, 120));
}

void GenericAppComponent::refresh()
{
    enableControls();
    grabKeyboardFocus();
    if (presetStrip != nullptr)
        presetStrip->setEnabled (true);
    if (auto* document = getDocument())
        document->repaint();
}

// Searches direct children only, hidden ones included, so controls inside the effect panel are not
// found. The first match in child order wins, and null means no match.
juce::Component* GenericAppComponent::findControl (const juce::String& nameOrId) const
{
    for (auto* child : getChildren())
        if (child->getName() == nameOrId || child->getComponentID() == nameOrId)
            return child;
    return nullptr;
}

juce::Component* GenericAppComponent::getEffectControlComponent()
{
    // This is the outer panel, even in layers mode, where a child inside it carries the same
    // component ID. It is set by buildInterface().
    return effectControlPanel;
}
