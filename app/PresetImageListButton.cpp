// The preset thumbnail's own behaviour: the name call-out while the pointer rests on it, and
// the refusal to click after a hold or a drag.

#include "app/PresetImageList.h"

#include "app/GenericAppComponent.h"
#include "uikit/ColorComponent.h"
#include "uikit/SxCallOutBox.h"
#include "uikit/SxImageComponent.h"

namespace
{
// One call-out for all thumbnails. Watched, not owned: the main component deletes its children
// (the box among them) when it goes, possibly before the thumbnails.
juce::Component::SafePointer<SxCallOutBox> openCallOut;

/** A name tag, not a panel: the pointer passes through it, so it never takes the hover from the
    thumbnails it may overlap. */
class HoverCallOutBox : public SxCallOutBox
{
public:
    using SxCallOutBox::SxCallOutBox;
    bool hitTest (int, int) override { return false; }
};
} // namespace

PresetImageButtonHoverOverComponent::PresetImageButtonHoverOverComponent (const juce::String& name,
                                                                          PresetImageListButton& describedButton)
    : button (describedButton)
{
    setName (name);
    setSize (300, 300);
    setColor (argb::pack (255, 52, 52, 52));

    auto* panel = new ColorComponent();
    panel->setColor (juce::Colour (52, 52, 52));
    panel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (panel);
    sx::setBounds (*panel, "0, 0, left + parent.width, top + parent.height");

    auto* picture = new SxImageComponent ({});
    picture->setImage (button.getNormalImage(), juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible (picture);
    sx::setBounds (*picture, "0, 22, parent.width, parent.height");

    auto* label = new juce::Label ("presetHoverOverLabel", button.getNameLabel() != nullptr ? button.getNameLabel()->getText() : juce::String());
    label->setFont (juce::Font (17.0f, juce::Font::plain));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setMinimumHorizontalScale (1.0f);
    label->setJustificationType (juce::Justification::centredTop);
    addAndMakeVisible (label);
    sx::setBounds (*label, "(parent.width / 2) - (250 / 2), 3, left + 250, top + 45");
}

PresetImageButtonHoverOverComponent::~PresetImageButtonHoverOverComponent()
{
    deleteAllChildren();
}

SxCallOutBox* PresetImageListButton::getOpenCallOut()
{
    return openCallOut.getComponent();
}

void PresetImageListButton::closeCallOut()
{
    // The box may show another thumbnail's content; only this button's own is deleted.
    auto* box = openCallOut.getComponent();
    if (box != nullptr)
        box->inputReleasedWhenModal(); // dismissed and hidden; not modal, so no modal state changes
    hoverComponent.reset();
    delete box;
    openCallOut = nullptr;
}

// Hovering leaves the button's own state alone: the thumbnail looks pressed only when pressed.
void PresetImageListButton::mouseEnter (const juce::MouseEvent&)
{
    auto* app = GenericAppComponent::getInstance();
    if (ownerList == nullptr || ! ownerList->areHoverCallOutsEnabled() || app == nullptr)
        return;

    if (openCallOut != nullptr)
        closeCallOut();
    if (hoverComponent == nullptr)
        hoverComponent = std::make_unique<PresetImageButtonHoverOverComponent> ("hoverOverComponent", *this);

    const auto area = app->getLocalArea (getParentComponent(), getBounds());
    // Above or below the strip only, so it never covers the neighbouring thumbnails.
    openCallOut = new HoverCallOutBox (*hoverComponent, area, app, true);

    stopTimer (closeTimerId);
    startTimer (closeTimerId, longestHoverMs);
}

void PresetImageListButton::mouseExit (const juce::MouseEvent&)
{
    if (openCallOut == nullptr)
        return;
    stopTimer (closeTimerId);
    closeCallOut();
}

void PresetImageListButton::timerCallback (int timerId)
{
    stopTimer (timerId);
    if (timerId == closeTimerId && openCallOut != nullptr)
        closeCallOut();
}

void PresetImageListButton::mouseUp (const juce::MouseEvent& e)
{
    if (ownerList != nullptr && ownerList->isClickSuppressed())
        return;
    if (openCallOut != nullptr)
        closeCallOut();
    SxScaleToFillImageButton::mouseUp (e);
}

PresetImageListButton::~PresetImageListButton()
{
    auto* app = GenericAppComponent::getInstance();
    if (openCallOut != nullptr && (app == nullptr || ! app->isQuitting()))
        closeCallOut();
    hoverComponent.reset();
}
