/*
 * Assembles a panel from stretched pieces of art stacked in one container. Children paint in the
 * order they are added, so the sequence in buildBody decides what covers what and must not be
 * shuffled. buildBody calls the virtual buildTitleBar early, which lets a subclass replace the
 * title alone. The two constructor flags choose the bounds of the pieces and cannot change later.
 */
#include "uikit/SxPanelComponent.h"

#include "uikit/ColorComponent.h"
#include "uikit/HorizontalTileComponent.h"
#include "uikit/KitControlsArt.h"
#include "uikit/SxImageComponent.h"

namespace
{
// Adds a stretched picture to the container, which then owns it. It joins the container before its
// bounds are set, because the expressions read the parent's size.
juce::Component* addInset (juce::Component& container, const juce::String& name, const juce::Image& image,
                           const juce::String& bounds)
{
    auto* inset = new SxImageComponent (name);
    inset->setImage (image, juce::RectanglePlacement::stretchToFit);
    container.addAndMakeVisible (inset);
    sx::setBounds (*inset, bounds);
    return inset;
}
} // namespace

SxPanelComponent::SxPanelComponent (bool withoutTitle, bool withExtraBottom)
    : SxComponent (juce::String()), noTitle (withoutTitle), extraBottom (withExtraBottom)
{
}

void SxPanelComponent::setTitle (const juce::String& text)
{
    title = text;

    if (titleLabel != nullptr)
        titleLabel->setText (title, juce::sendNotification);
}

void SxPanelComponent::buildBody()
{
    // A kit component, so that it deletes the panel's pieces with itself.
    auto* container = new SxComponent ("mainContainer");
    addAndMakeVisible (container);
    sx::setBounds (*container, "0,0, left + parent.width, top + parent.height");
    buildTitleBar (container);

    auto* frame = new HorizontalTileComponent (SX_KIT_ART (panelFrameLeft), SX_KIT_ART (panelFrameMiddle),
                                               SX_KIT_ART (panelFrameRight));
    // Opaque tells the framework not to paint what lies behind, so the art has to fill the whole
    // frame.
    frame->setOpaque (true);
    container->addAndMakeVisible (frame);
    // In a panel 300 pixels high with a title bar, the frame runs from 27 for 246 pixels and ends
    // at 273, where the bottom bar begins.
    sx::setBounds (*frame, noTitle ? "0, 0, left + parent.width, top + parent.height - 27"
                                   : "0, 27, left + parent.width, top + parent.height - 27 - 27");

    // The bottom inset shades the body's lower edge; the opaque bottom bar covers its lower half.
    addInset (*container, "bottomInsetImgComp", SX_KIT_ART (panelBottomInset),
              "3, parent.height - 27 - 13, left+parent.width - 6, top+27");

    auto* bottomBar = new HorizontalTileComponent (SX_KIT_ART (panelBottomLeft), SX_KIT_ART (panelBottomMiddle),
                                                   SX_KIT_ART (panelBottomRight));
    bottomBar->setOpaque (true);
    container->addAndMakeVisible (bottomBar);
    sx::setBounds (*bottomBar, "0, parent.height - 27, left + parent.width, top+27");

    addInset (*container, "topInsetImgComp", SX_KIT_ART (panelTopInset),
              noTitle ? "3, 23, left+parent.width - 6, top+27" : "3, 30, left+parent.width - 6, top+27");

    juce::String centreBounds = noTitle ? "3, 23, left+parent.width - 6, top+parent.height - 27"
                                        : "3, 27, left+parent.width - 6, top+parent.height - 27 - 27";
    // Two pixels narrower on each side than the centre inset, which therefore stays visible as a
    // thin rim left and right of the body.
    juce::String bodyBounds = noTitle ? "5, 23, left+parent.width - 10, top+parent.height - 27"
                                      : "5, 27, left+parent.width - 10, top+parent.height - 27 - 27";

    // Replaces both sets of bounds, so this flag wins over noTitle here. The body gives up 10
    // pixels above the bottom bar: at a height of 300 it is 236 high and ends at 263 instead of
    // 273.
    if (extraBottom)
    {
        centreBounds = "3, 27, left+parent.width - 6, top+parent.height - 27 - 27 - 10";
        bodyBounds = "5, 27, left+parent.width - 10, top+parent.height - 27 - 27 - 10";
    }

    addInset (*container, "centerInsetImgComp", SX_KIT_ART (panelCentreInset), centreBounds);

    auto* body = new ColorComponent();
    body->setColor (juce::Colour (32, 32, 32));
    body->setOpaque (true);
    container->addAndMakeVisible (body);
    sx::setBounds (*body, bodyBounds);
}

void SxPanelComponent::buildTitleBar (juce::Component* container)
{
    if (! noTitle)
    {
        auto* bar = new HorizontalTileComponent (SX_KIT_ART (panelTitleLeft), SX_KIT_ART (panelTitleMiddle),
                                                 SX_KIT_ART (panelTitleRight));
        container->addAndMakeVisible (bar);
        sx::setBounds (*bar, "0, 0, left+parent.width, top+27");
    }

    // The label is made even without a title bar, so setTitle and getTitleLabel work the same way
    // in both cases.
    auto label = std::make_unique<juce::Label> ("SxPanelComponentTitleLabel", title);
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (juce::Justification::centred);
    // Taken before the label is moved or released, since the unique_ptr is empty afterwards.
    titleLabel = label.get();

    if (noTitle)
    {
        unshownTitleLabel = std::move (label);
        return;
    }

    // A child from here on: the kit component deletes it with the panel.
    auto* shown = label.release();
    // Added to the panel and not to the container. The container became a child earlier, so the
    // title paints above all of its art.
    addAndMakeVisible (shown);
    shown->setSize (190, 23);
    sx::setBounds (*shown, "(parent.width / 2) - (width / 2), 3, left + 190, top + 23");
}

// Dialogs always have the title bar and never the extra gap at the bottom.
SxDialogPanelComponent::SxDialogPanelComponent() : SxPanelComponent (false, false)
{
}

void SxDialogPanelComponent::buildHeader()
{
    // One picture serves as both ends and the middle, so the strip has no distinct end caps. It is
    // a direct child of the panel, so when added after buildBody it covers the title as well.
    const auto inset = SX_KIT_ART (panelCentreInset);
    auto* header = new HorizontalTileComponent (inset, inset, inset);
    addAndMakeVisible (header);
    sx::setBounds (*header, "0, 0, left+parent.width, top+27");
}
