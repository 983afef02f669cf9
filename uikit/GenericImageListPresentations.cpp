// The chooser list's call-out and framed presentations.

#include "uikit/GenericImageList.h"

#include "uikit/ColorComponent.h"
#include "uikit/HorizontalTileComponent.h"
#include "uikit/ImageListParts.h"
#include "uikit/KitControlsArt.h"
#include "uikit/SxAppContext.h"
#include "uikit/SxImageComponent.h"
#include "uikit/SxPanelComponent.h"

// Prepares callOutPanel once, without making it a child of the list; openCallOut() later wraps it
// in a bubble. The scroller is moved into the panel here, so the list's items travel with it each
// time the bubble opens and closes.
void GenericImageList::buildCallOutFrame()
{
    // The call-out has no close button: Escape and a release outside it close it.
    framedWithCancelHandler = false;
    callOutPanel = std::make_unique<SxPanelComponent> (false, false);
    auto& panel = *callOutPanel;

    // The panel's expression is read where the bubble shows it, against the main component,
    // and then kept as numbers so that the bubble can place it.
    auto* main = SxAppContext::getInstance() != nullptr ? &SxAppContext::getInstance()->getAppComponent() : nullptr;

    // An expression that names parent.width or parent.height needs a parent to resolve, so the
    // panel is a child of the main component just while its bounds are worked out.
    // addChildComponent() leaves its visibility alone, and the panel is taken out again below so
    // that the bubble can adopt it.
    if (main != nullptr)
        main->addChildComponent (panel);

    sx::setBounds (panel, layoutExpression);
    sx::removePositioner (panel);

    if (main != nullptr)
        main->removeChildComponent (&panel);

    panel.setTitle (title);
    panel.buildBody();
    panel.addAndMakeVisible (scroller);
    // The third and fourth terms are the right and bottom edges. In a panel 400 high the scroller
    // runs from 27 to 386, which leaves 14 pixels free below it.
    sx::setBounds (*scroller, "0, 27, left + parent.width, top + parent.height - 41");
}

// Lays the frame directly on the list, back to front: later children cover earlier ones, so the
// strips come first and the title and scroller last. Changing the order of the blocks changes what
// is hidden.
void GenericImageList::buildFramedFrame()
{
    using imagelistparts::addPicture;
    const int e = edgeExtra();

    const struct
    {
        juce::Image left, middle, right;
        const char* bounds;
    } tiles[] = {
        { SX_KIT_ART (framedListTitleLeft), SX_KIT_ART (framedListTitleMiddle), SX_KIT_ART (framedListTitleRight),
          "0, 0, left+parent.width + %d, top+27" },
        { SX_KIT_ART (framedListBodyLeft), SX_KIT_ART (framedListBodyMiddle), SX_KIT_ART (framedListBodyRight),
          "0, 27, left + parent.width + %d, top + parent.height - 27 - 27" },
        { SX_KIT_ART (framedListBottomLeft), SX_KIT_ART (framedListBottomMiddle), SX_KIT_ART (framedListBottomRight),
          "0, parent.height - 27, left + parent.width + %d, top+27" },
    };

    // The three strips meet without gaps: at a height of 400 they cover 0 to 27, 27 to 373 and 373
    // to 400. Each right edge is moved by edgeExtra().
    for (const auto& tile : tiles)
    {
        auto* strip = new HorizontalTileComponent (tile.left, tile.middle, tile.right);
        addAndMakeVisible (strip);
        sx::setBounds (*strip, sx::format (tile.bounds, e));
    }

    // setOpaque (true) promises JUCE that the component fills its bounds, so nothing behind it
    // need be painted; stretchToFit is what makes the picture reach every edge.
    const auto addInset = [this] (const juce::String& name, const juce::Image& art, const char* bounds)
    {
        auto* inset = addPicture (*this, art, juce::RectanglePlacement::stretchToFit);
        inset->setName (name);
        inset->setOpaque (true);
        sx::setBounds (*inset, bounds);
    };

    addInset ("topInsetImgComp", SX_KIT_ART (framedListTopInset), "3, 30, left+parent.width - 6, top+27");
    addInset ("centerInsetImgComp", SX_KIT_ART (framedListCentreInset),
              "3, 27, left+parent.width - 6, parent.height - 27 - 71");

    // At a width of 300 the centre inset spans 3 to 297 and this ground 4 to 297, so one pixel of
    // the inset shows at the left.
    auto* body = new ColorComponent();
    body->setColor (juce::Colour (32, 32, 32));
    body->setOpaque (true);
    addAndMakeVisible (body);
    sx::setBounds (*body, "4, 27, left+parent.width - 7, parent.height - 27 - 71");

    addInset ("bottomInsetImgComp", SX_KIT_ART (framedListBottomInset),
              "3, parent.height - 27 - 71, left+parent.width - 6, top+27");

    auto* titleLabel = imagelistparts::addTextLabel (*this, "presetEffectTitleLabel", title, 14.0f);
    sx::setBounds (*titleLabel, "0, 3, left + parent.width, top + 23");

    addAndMakeVisible (scroller);
    sx::setBounds (*scroller, "0, 30, left + parent.width-2, parent.height - 73");
}

// Needs the panel from buildCallOutFrame() and a chooser button, and does nothing without them.
void GenericImageList::openCallOut()
{
    auto* app = SxAppContext::getInstance();

    if (app == nullptr || callOutPanel == nullptr || chooserButton == nullptr)
        return;

    // Takes the panel out of an earlier bubble before a new one receives it.
    closeCallOut();
    auto& main = app->getAppComponent();
    // The button's bounds are in the list's coordinates, while the bubble is placed in the main
    // component's.
    const auto area = main.getLocalArea (this, chooserButton->getBounds());
    callOutBox = std::make_unique<SxCallOutBox> (*callOutPanel, area, &main, true);
    callOutBox->setOwner (this);
    app->enterModalComponent (callOutBox.get(), false);
}

void GenericImageList::closeCallOut()
{
    if (callOutBox == nullptr)
        return;

    // The panel stays with the list for the next opening.
    if (callOutPanel != nullptr && callOutPanel->getParentComponent() == callOutBox.get())
        callOutBox->removeChildComponent (callOutPanel.get());

    SxCallOutBox::deleteSoon (std::move (callOutBox));
}
