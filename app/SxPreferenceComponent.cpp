/*
 * Builds the preferences panel from the user settings and writes each change back to them. The
 * constructor creates the controls with their stored values; afterwards the checkboxes and the
 * colour chip report to controlChanged, and the two buttons to buttonClicked. Controls are told
 * apart mostly by name, so a name given in the constructor must match the one compared in the
 * handlers. The chip works on backgroundColour through a pointer, which is why controlChanged
 * reads that field. Without a settings file the panel shows defaults and ignores changes.
 */
#include "app/SxPreferenceComponent.h"

#include "app/GenericAppComponent.h"
#include "platform/SettingsFile.h"
#include "uikit/SxCheckbox.h"
#include "uikit/SxColorComponent.h"
#include "uikit/SxLabel.h"
#include "uikit/SxLabelColorPicker.h"
#include "uikit/SxThreeImageButton.h"

namespace
{
const juce::Colour labelColour (250, 250, 250);

/** The rebuild button's plate at its art size (386 x 62): a dark rounded slab. */
juce::Image drawPlate (juce::Colour fill)
{
    // The image starts out transparent, so the corners outside the slab stay see-through. The
    // inset of 2 leaves room for the outline, which is centred on the edge and reaches 1 pixel
    // beyond it.
    juce::Image plate (juce::Image::ARGB, 386, 62, true);
    juce::Graphics g (plate);
    const auto area = plate.getBounds().toFloat().reduced (2.0f);
    g.setColour (fill);
    g.fillRoundedRectangle (area, 12.0f);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.drawRoundedRectangle (area, 12.0f, 2.0f);
    return plate;
}

// The bounds text refers to the parent's size, so the fill joins the parent before its bounds are
// set.
SxColorComponent* addPlainFill (juce::Component& parent, PackedArgb colour, const char* bounds)
{
    auto* fill = new SxColorComponent();
    fill->setColor (colour);
    parent.addAndMakeVisible (fill);
    sx::setBounds (*fill, bounds);
    return fill;
}

SxCheckbox* addCheckbox (SxPreferenceComponent& panel, const char* name, const char* text, int y, bool checked)
{
    auto* box = new SxCheckbox (name, text, &panel);
    panel.addAndMakeVisible (box);
    // The place is given in plain pixels, so any positioner is dropped before setBounds.
    sx::removePositioner (*box);
    box->setBounds (25, y, 180, 15);
    box->setChecked (checked);
    return box;
}

// The fallback serves two cases: no settings file at all, and a file that lacks the key.
int settingOr (juce::PropertiesFile* settings, const char* key, int fallback)
{
    return settings != nullptr ? settings->getIntValue (key, fallback) : fallback;
}
} // namespace

SxPreferenceComponent::SxPreferenceComponent (GenericAppComponent& app) : SxComponent (juce::String()), owner (app)
{
    auto* settings = owner.getUserSettings();

    addPlainFill (*this, argb::pack (255, 45, 45, 45), "0, 0, left + parent.width, top + parent.height");
    // Lies over the darker fill and leaves it visible as a border of 4 pixels at the left, right
    // and bottom: in a panel of 300 x 200 it covers x 4 to 296 and y 0 to 196.
    addPlainFill (*this, argb::pack (255, 65, 65, 65), "4, 0, left + parent.width - 8, top + parent.height - 4");

    auto* title = new SxLabel ("SxPreferenceComponentLabel", "Save Info:");
    title->setFont (juce::Font (12.0f, juce::Font::plain));
    title->setColour (juce::Label::textColourId, labelColour);
    title->setSize (190, 23);
    title->setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (title);
    sx::setBounds (*title, "5, 30, left + 190, top + 23");

    // One stored flag drives both location boxes, the second showing its opposite, so the panel
    // opens with exactly one of them checked.
    const bool useImageLocation = settings == nullptr || settings->getBoolValue ("useImageLocation", true);
    useImageLocationBox = addCheckbox (*this, "useImageLocationCheckbox", "Use Image Location", 55, useImageLocation);
    useSaveLocationBox = addCheckbox (*this, "useSaveLocationCheckbox", "Last Saved Location", 73, ! useImageLocation);
    tooltipsBox = addCheckbox (*this, "showTooltips", "Show Tooltips", 100,
                               settings == nullptr || settings->getBoolValue ("showToolTips", true));

    // The fallbacks make a fully transparent white. The channel keys must stay the same as those
    // controlChanged writes.
    backgroundColour = argb::pack ((uint8_t) settingOr (settings, "backgroundColor.alpha", 0),
                                   (uint8_t) settingOr (settings, "backgroundColor.red", 255),
                                   (uint8_t) settingOr (settings, "backgroundColor.green", 255),
                                   (uint8_t) settingOr (settings, "backgroundColor.blue", 255));
    backgroundChip = new SxLabelColorPicker ("backgroundColorChip", "Background Color", &backgroundColour, false, false);
    backgroundChip->getPicker()->setAlphaEnabled (true);
    addAndMakeVisible (backgroundChip);
    sx::removePositioner (*backgroundChip);
    // The row keeps its right edge; it grows to the left where the label's text needs it.
    const int chipWidth = juce::jmax (120, backgroundChip->getWidthShowingLabel());
    // The right edge stays at x = 290: a chip 120 wide starts at 170, one 150 wide at 140.
    backgroundChip->setBounds (290 - chipWidth, 52, chipWidth, 35);
    backgroundChip->setControlCallback (this);
    backgroundChip->updateComponent();

    const auto plate = drawPlate (juce::Colour (38, 38, 38));
    const auto pressed = drawPlate (juce::Colour (24, 24, 24));
    rebuildButton = new juce::ImageButton ("rebuildButton");
    rebuildButton->setImages (true, true, true, plate, 0.9f, juce::Colours::transparentBlack, plate, 1.0f,
                              juce::Colours::transparentBlack, pressed, 1.0f, juce::Colours::transparentBlack);
    // Must follow setImages, whose first argument sizes the button to the full art. Halving gives
    // 193 x 31, and the second argument lets the art scale down with the button.
    rebuildButton->setSize (plate.getWidth() / 2, plate.getHeight() / 2);
    rebuildButton->setTooltip ("Click to rebuild the default presets, will not overwrite custom ones.");
    rebuildButton->addListener (this);
    addAndMakeVisible (rebuildButton);
    sx::setBounds (*rebuildButton, "(parent.width / 2) - (width / 2), parent.height - 72, left + "
                                       + juce::String (plate.getWidth() / 2) + ", top + " + juce::String (plate.getHeight() / 2));

    rebuildLabel = std::make_unique<SxLabel> ("rebuildLabel", "Rebuild Default Presets");
    rebuildLabel->setFont (juce::Font (12.0f));
    rebuildLabel->setColour (juce::Label::textColourId, labelColour);
    rebuildLabel->setJustificationType (juce::Justification::centred);
    // Lets clicks on the caption through to the button beneath it.
    rebuildLabel->setInterceptsMouseClicks (false, false);
    rebuildButton->addAndMakeVisible (rebuildLabel.get());
    rebuildLabel->setSize (190, 23);
    // Works from the button's size and the label's own, so the label is added and sized first. The
    // factor 0.45 sets the caption slightly above the middle.
    rebuildLabel->setCentreRelative (0.5f, 0.45f);

    auto* done = new SxThreeImageButton ("savePreferenceDoneButton", "Done", false);
    done->addListener (this);
    addAndMakeVisible (done);
    sx::setBounds (*done, "(parent.width / 2) - (width / 2), parent.height - 33, left + 92, top + 23");
}

SxPreferenceComponent::~SxPreferenceComponent() = default;

void SxPreferenceComponent::controlChanged (juce::Component* control)
{
    auto* settings = owner.getUserSettings();
    if (control == nullptr || settings == nullptr)
        return;

    const auto name = control->getName();
    if (name == "showTooltips")
    {
        settings->setValue ("showToolTips", tooltipsBox->isChecked());
        if (tooltipsBox->isChecked())
            owner.showTooltips();
        else
            owner.hideTooltips();
    }
    else if (control == useImageLocationBox)
    {
        // Each location box clears the other, and the owner is told which of the two now applies.
        useSaveLocationBox->setChecked (false);
        owner.setUseImageLocation (true);
    }
    else if (name == "useSaveLocationCheckbox")
    {
        useImageLocationBox->setChecked (false);
        owner.setUseImageLocation (false);
    }
    else if (name == "backgroundColorChip")
    {
        settings->setValue ("backgroundColor.red", (int) argb::red (backgroundColour));
        settings->setValue ("backgroundColor.blue", (int) argb::blue (backgroundColour));
        settings->setValue ("backgroundColor.green", (int) argb::green (backgroundColour));
        settings->setValue ("backgroundColor.alpha", (int) argb::alpha (backgroundColour));
    }

    // Runs after whichever branch was taken, and also for a control that matches none of them.
    platform::saveSettings (*settings);
    owner.repaint();
    if (auto* document = owner.getDocument())
        document->repaint();
}

void SxPreferenceComponent::buttonClicked (juce::Button* button)
{
    const auto name = button->getName();
    // Nothing is left to save at this point, since controlChanged has stored each change; the
    // button is handed to the owner, which has to do the closing.
    if (name == "savePreferenceDoneButton" || name == "cancelPreferenceButton")
        owner.controlChanged (button);
    else if (button == rebuildButton)
        owner.rebuildDefaultPresets();
}
