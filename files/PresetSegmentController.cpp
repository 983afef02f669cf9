/*
 * Builds a row of labelled image buttons on a background strip and keeps one of them selected by
 * swapping its images. The calls have an order: size the component, add tabs with createTabButton,
 * then call build, which places them and selects the first. A click arrives in buttonClicked,
 * moves the selection through setSelectedIndex and then reaches the callback. The selected tab's
 * own images wait in savedNormal, savedOver and savedDown until another tab takes over.
 */
#include "files/PresetSegmentController.h"

#include "foundation/PackedArgbColour.h"
#include "uikit/ColorComponent.h"
#include "uikit/SxComponent.h"

PresetSegmentController::PresetSegmentController (bool centreTabs) : centre (centreTabs) {}

PresetSegmentController::~PresetSegmentController()
{
    // Labels are children of their tabs, tabs children of the background: last made go first.
    labels.clear();
    ownedTabs.clear();
    background.reset();
}

void PresetSegmentController::setTabImages (juce::ImageButton& tab, const juce::Image& normal, const juce::Image& over,
                                            const juce::Image& down)
{
    const auto clear = juce::Colours::transparentBlack;
    // The button keeps its bounds and stretches the art to fill them, without a tint. The last
    // argument is the alpha threshold for hits, so clicks on clear parts of the art miss the tab.
    tab.setImages (false, true, false, normal, 1.0f, clear, over, 1.0f, clear, down, 1.0f, clear, 0.5f);
}

void PresetSegmentController::createTabButton (const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                                               const juce::String& name)
{
    auto* tab = ownedTabs.add (new juce::ImageButton ("newButton"));
    setTabImages (*tab, normal, over, down);
    tabButtons.add (tab);
    tabNames.add (name);
    // The first tab sets the width for the whole row: art 240 pixels wide gives 120. The height is
    // the component's at this moment, so it needs its size beforehand.
    tabWidth = tabButtons.getFirst()->getNormalImage().getWidth() / 2;
    tabHeight = getHeight();
}

void PresetSegmentController::build()
{
    const int rowWidth = tabWidth * tabButtons.size();
    background = std::make_unique<ColorComponent>();
    addAndMakeVisible (background.get());
    sx::setBounds (*background, "0, 0, left + " + juce::String (rowWidth) + ", top + parent.height");

    for (int i = 0; i < tabButtons.size(); ++i)
    {
        auto* tab = tabButtons[i];
        // buttonClicked reads the index back from this name.
        tab->setName (juce::String (i));
        tab->setBounds (i * tabWidth, 0, tabWidth, tabHeight);
        tab->addListener (this);
        background->addAndMakeVisible (tab);
        tab->toFront (false);

        auto* label = labels.add (new juce::Label ("SxTiledButtonsLabel", tabNames[i]));
        label->setComponentID ("SxTiledButtonsLabel");
        label->setFont (juce::Font (14.0f, juce::Font::plain));
        label->setColour (juce::Label::textColourId, argb::toColour (normalLabelColour));
        label->setJustificationType (juce::Justification::centred);
        label->setInterceptsMouseClicks (false, false);
        label->setSize (190, 23);
        tab->addAndMakeVisible (label);
        // Centres within the parent, so the label must already be a child of the tab and have its
        // size.
        label->setCentreRelative (0.5f, 0.5f);
    }

    if (centre)
        sx::setBounds (*background, "(parent.width / 2) - (width / 2), 0, left + " + juce::String (rowWidth) + ", top + parent.height");

    // Comes after the listeners are added, since selecting tab 0 takes its listener away again.
    if (! tabButtons.isEmpty())
        setSelectedIndex (0);
}

void PresetSegmentController::setLabelColour (juce::ImageButton& tab, PackedArgb colour)
{
    for (auto* child : tab.getChildren())
        if (child->getComponentID() == "SxTiledButtonsLabel")
            if (auto* label = dynamic_cast<juce::Label*> (child))
                label->setColour (juce::Label::textColourId, argb::toColour (colour));
}

void PresetSegmentController::setSelectedIndex (int index)
{
    auto* tab = tabButtons[index];
    // Selecting the same tab twice would save its down image as the normal one and lose the real
    // art.
    if (tab == nullptr || tab == selectedTab)
        return;

    // The old tab gets its images back first, because the saved ones are overwritten below.
    if (selectedTab != nullptr)
    {
        setTabImages (*selectedTab, savedNormal, savedOver, savedDown);
        selectedTab->addListener (this);
        setLabelColour (*selectedTab, normalLabelColour);
    }

    savedNormal = tab->getNormalImage();
    savedOver = tab->getOverImage().isValid() ? tab->getOverImage() : savedNormal;
    savedDown = tab->getDownImage().isValid() ? tab->getDownImage() : savedOver;
    setTabImages (*tab, savedDown, savedDown, savedDown);
    setLabelColour (*tab, selectedLabelColour);
    tab->removeListener (this); // a click on the selected tab reaches nobody
    selectedTab = tab;
}

void PresetSegmentController::setEnabled (bool shouldBeEnabled)
{
    juce::Component::setEnabled (shouldBeEnabled);
    enabledFlag = shouldBeEnabled;
}

void PresetSegmentController::buttonClicked (juce::Button* button)
{
    if (! enabledFlag)
        return;

    const int index = button->getName().getIntValue();
    // The selection moves first, so the callback already gets the new tab from getSelectedIndex.
    setSelectedIndex (index);
    if (callback != nullptr)
        callback->segmentClicked (index, this, button);
}

juce::Component* PresetSegmentController::getBackground() const noexcept
{
    return background.get();
}
