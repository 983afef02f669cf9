#include "uikit/SxLabelImageListSlider.h"

SxLabelImageListSlider::SxLabelImageListSlider (const juce::String& name, juce::Component* popupParent,
                                                const juce::String& labelText, const juce::String& sourceName,
                                                const juce::String& title, bool fullWindowPanel, bool usesCallOut,
                                                const juce::String& layoutExpression, bool showsNumberBadges,
                                                bool showsSelectionFrame, bool compact)
    : SxSlider (name, popupParent)
{
    if (labelText.isEmpty())
        return;

    sx::setBounds (*this, compact ? "0, 3, left + parent.width, top + 50" : "0, 0, left + parent.width, top + 60");

    label = new juce::Label ("SxLabelImageListSliderLabel", labelText);
    addRowLabel (label, juce::Justification::left);
    label->setBounds (0, compact ? 10 : 5, compact ? 95 : 190, 23);

    imageList = new GenericImageList (fullWindowPanel, usesCallOut, layoutExpression, false);
    imageList->setName (name);
    addAndMakeVisible (imageList);
    imageList->setSource (sourceName, {});
    imageList->columnCount = 3;
    imageList->thumbnailSize = 65;
    imageList->hasChooserButton = true;
    imageList->showsNumberBadges = showsNumberBadges;
    imageList->showsSelectionFrame = showsSelectionFrame;
    imageList->title = title;
    imageList->setSize (50, 50);
    imageList->preparePanel();
    sx::setBounds (*imageList, compact ? "parent.width - 50 - 1, 0, left + 50, top + 50"
                                       : "parent.width - 50 - 1, 10, left + 50, top + 50");

    sx::setBounds (*getSlider(), compact ? "100, 8, parent.width - 50 - 10, top + 34"
                                    : "5, 18, left + parent.width - 50 - 10, top + 34");
}

void SxLabelImageListSlider::updateComponent()
{
    if (imageList != nullptr)
        imageList->updateComponent();

    getSlider()->refreshFromTarget();
}

void SxLabelImageListSlider::selectImageName (const juce::String& name)
{
    if (imageList != nullptr)
        imageList->selectName (name);
}
