/*
 * Draws a button from left, middle and right image slices, with one set for rest and one for the
 * pressed state. loadArt fills both sets, at construction and again on enablement changes, and
 * paintButton picks one by the mouse state.
 */
#include "uikit/SxThreeImageButton.h"

#include "uikit/HorizontalTileComponent.h"
#include "uikit/KitControlsArt.h"
#include "uikit/SxImageButton.h"

juce::Label* makeButtonLabel (juce::Component& button, const juce::String& text)
{
    return sx::addItemCaption (button, button.getName() + "label", text, 12.0f);
}

SxThreeImageButton::SxThreeImageButton (const juce::String& name, const juce::String& buttonText,
                                        bool alternateArt)
    : juce::Button (name), useAlternateArt (alternateArt)
{
    loadArt();

    if (buttonText.isNotEmpty())
        label = makeButtonLabel (*this, buttonText);

    repaint();
}

SxThreeImageButton::~SxThreeImageButton()
{
    // The label is a child held here only by a safe pointer, so this is where it gets deleted.
    deleteAllChildren();
}

void SxThreeImageButton::loadArt()
{
    normalLeft = SX_KIT_ART (threeSliceLeft);
    normalMiddle = SX_KIT_ART (threeSliceMiddle);
    normalRight = SX_KIT_ART (threeSliceRight);
    pressedLeft = SX_KIT_ART (threeSliceLeftPressed);
    pressedMiddle = SX_KIT_ART (threeSliceMiddlePressed);
    pressedRight = SX_KIT_ART (threeSliceRightPressed);

    // Alternate art shows the pressed slices at rest, but only while enabled. All six images are
    // reloaded above first, so disabling the button brings the normal slices back.
    if (useAlternateArt && isEnabled())
    {
        normalLeft = pressedLeft;
        normalMiddle = pressedMiddle;
        normalRight = pressedRight;
    }
}

void SxThreeImageButton::enablementChanged()
{
    loadArt();
    repaint();
}

void SxThreeImageButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Full opacity is reached only while hovered and not pressed; resting and pressed both draw at
    // 0.9.
    g.setOpacity (down || ! highlighted ? 0.9f : 1.0f);
    const int middleWidth = getWidth() - 12;

    if (down)
        HorizontalTileComponent::paintSlices (g, getWidth(), getHeight(), pressedLeft, pressedMiddle, pressedRight,
                                              middleWidth);
    else
        HorizontalTileComponent::paintSlices (g, getWidth(), getHeight(), normalLeft, normalMiddle, normalRight,
                                              middleWidth);
}
