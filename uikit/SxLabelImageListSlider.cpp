/*
 * Builds a slider row with an image chooser at its right edge, and refreshes both together. The
 * chooser and label exist only when a label text was given, so methods that use the chooser check
 * for it first.
 */
#include "uikit/SxLabelImageListSlider.h"

SxLabelImageListSlider::SxLabelImageListSlider (const juce::String& name, juce::Component* popupParent,
                                                const juce::String& labelText, const juce::String& sourceName,
                                                const juce::String& title, bool fullWindowPanel, bool usesCallOut,
                                                const juce::String& layoutExpression, bool showsNumberBadges,
                                                bool showsSelectionFrame, bool compact)
    : SxSlider (name, popupParent)
{
    // Without a text the row also gets no bounds here, and the slider keeps the placement it
    // already had.
    if (labelText.isEmpty())
        return;

    sx::setBounds (*this, compact ? "0, 3, left + parent.width, top + 50" : "0, 0, left + parent.width, top + 60");

    auto* rowLabel = new juce::Label ("SxLabelImageListSliderLabel", labelText);
    label = rowLabel;
    addRowLabel (rowLabel, juce::Justification::left);
    rowLabel->setBounds (0, compact ? 10 : 5, compact ? 95 : 190, 23);

    auto* list = new GenericImageList (fullWindowPanel, usesCallOut, layoutExpression, false);
    imageList = list;
    list->setName (name);
    addAndMakeVisible (list);
    list->setSource (sourceName, {});
    list->setGridShape (3, 0);
    list->setHasChooserButton (true);
    list->setShowsNumberBadges (showsNumberBadges);
    list->setShowsSelectionFrame (showsSelectionFrame);
    list->setPanelTitle (title);
    list->setSize (50, 50);
    list->preparePanel();
    // The third term is a right edge, not a width: in a row 300 wide the chooser spans 249 to 299.
    sx::setBounds (*list, compact ? "parent.width - 50 - 1, 0, left + 50, top + 50"
                                  : "parent.width - 50 - 1, 10, left + 50, top + 50");

    // Ends short of the chooser at 249: in a row 300 wide the compact slider spans 100 to 240,
    // starting 5 after its label, and the other spans 5 to 245, because its right edge counts from
    // its left.
    sx::setBounds (*getSlider(), compact ? "100, 8, parent.width - 50 - 10, top + 34"
                                    : "5, 18, left + parent.width - 50 - 10, top + 34");
}

void SxLabelImageListSlider::updateComponent()
{
    // The safe pointer is null when the chooser was never built or has since been deleted.
    if (imageList != nullptr)
        imageList->updateComponent();

    getSlider()->refreshFromTarget();
}

void SxLabelImageListSlider::selectImageName (const juce::String& name)
{
    if (imageList != nullptr)
        imageList->selectName (name);
}
