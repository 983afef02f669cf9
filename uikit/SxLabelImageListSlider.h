#pragma once

#include "uikit/GenericImageList.h"
#include "uikit/SxSlider.h"

/** A strength slider with a 50 x 50 image chooser right of it (the grain strength with its
    grain texture). Without a label text the row builds neither label nor chooser. */
class SxLabelImageListSlider : public SxSlider
{
public:
    SxLabelImageListSlider (const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                            const juce::String& sourceName, const juce::String& title, bool fullWindowPanel,
                            bool usesCallOut, const juce::String& layoutExpression, bool showsNumberBadges,
                            bool showsSelectionFrame, bool compact);

    void updateComponent() override;

    /** Shows the named picture on the chooser without telling the list's callback. */
    virtual void selectImageName (const juce::String& name);

    /** The row's children; null without a label text. */
    GenericImageList* getImageList() const noexcept { return imageList.getComponent(); }
    juce::Label* getLabel() const noexcept { return label.getComponent(); }

private:
    juce::Component::SafePointer<GenericImageList> imageList;
    juce::Component::SafePointer<juce::Label> label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLabelImageListSlider)
};
