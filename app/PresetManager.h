#pragma once

#include "app/PresetImageList.h"
#include "files/PresetSegmentController.h"
#include "uikit/EaseComponentAnimator.h"
#include "uikit/SxScroller.h"

#include "uikit/SxComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SxImageRgbaBytes;

/** What the preset strip asks of its owner (the main component). */
class PresetManagerCallback
{
public:
    virtual void applyPresetFile (const juce::File& file) = 0;
    virtual void presetsChanged (const juce::File& deletedFile) = 0;
    virtual void randomizeCurrentEffect() = 0;
    virtual void effectSelected (int effectIndex) = 0;
    virtual juce::StringArray getCategoryNames() const { return {}; }
    virtual void setCategory (int /*categoryIndex*/, int /*effectIndex*/, bool /*renderNow*/) {}

protected:
    ~PresetManagerCallback() = default;
};

/** The preset strip ("Style Browser") at the bottom of the main window: a row of effect tabs,
    the thumbnails of the chosen effect's presets, and buttons to hide the strip, save a preset
    and delete presets. It slides up over the document view and down out of sight.
*/
class PresetManager : public juce::Component,
                      public PresetImageListCallback,
                      public PresetSegmentControllerCallback,
                      public juce::Button::Listener,
                      public juce::MultiTimer,
                      public SxScrollerCallback,
                      public SxModalReleaseHandler
{
public:
    PresetManager();
    ~PresetManager() override;

    /** First call builds the children; later calls point the list at the selected tab's effect. */
    virtual void buildInterface();
    void buildTabRows();
    virtual void selectEffectTab (int index);
    virtual void selectEffectTabByName (const juce::String& name);

    /** Marks a category tab, rebuilds the effect tabs for it and centres the tab. */
    void selectCategoryTab (int index);
    void setTitleText (const juce::String& text);
    const juce::String& getTitleText() const noexcept { return title; }

    /** A row of category tabs shows above the effect tabs when there are two categories or more
        (never in a host panel or a plug-in host kind that exchanges files). */
    bool showsCategoryRow() const;

    /** The pop-up of categories ("changeAppButton"), reporting to categoryMenuFinished. */
    void showCategoryMenu (juce::Button& target);
    void categoryMenuFinished (int result);
    virtual juce::StringArray getEffectTabNames() const;

    juce::File getEffectPresetsRoot() const;
    virtual juce::File getCurrentPresetFolder() const;
    juce::File getLayerPresetFolder() const;

    void setRenderedPreview (const juce::File& presetFile, SxImageRgbaBytes& image);
    void clearRenderedPreviews();

    void openStrip();
    void closeStrip();
    bool isSliding() const;

    virtual void setEnabled (bool shouldBeEnabled);
    void resized() override;
    void inputReleasedWhenModal() override { closeStrip(); }

    void buttonClicked (juce::Button* button) override;
    void timerCallback (int timerId) override;
    void presetChosen (const juce::File& file) override;
    void presetDeleted (const juce::File& file) override;
    void segmentClicked (int index, PresetSegmentController* controller, juce::Button* tab) override;
    void scrollerMoved (SxScroller* scroller, const juce::Rectangle<int>& visibleArea) override;

    void setCallback (PresetManagerCallback* newCallback) noexcept { callback = newCallback; }
    PresetImageList* getImageList() const noexcept { return imageList; }

    /** False while the strip slides, a tab's choice waits on its timer or the thumbnails move. */
    virtual bool isSettled() const;
    PresetSegmentController* getEffectTabs() const noexcept { return effectTabs; }
    SxScroller* getTabScroller() const noexcept { return tabScroller; }
    PresetSegmentController* getCategoryTabs() const noexcept { return categoryTabs; }
    SxScroller* getCategoryScroller() const noexcept { return categoryScroller; }
    juce::Component* getTabRow() const noexcept { return tabRow; }
    juce::ImageButton* getUpArrowButton() const noexcept { return upArrowButton.getComponent(); }
    /** The arrows that show when the effect tabs run past either side. */
    juce::ImageButton* getLeftArrow() const noexcept { return leftArrow; }
    juce::ImageButton* getRightArrow() const noexcept { return rightArrow; }

    static constexpr int closedTimerId = 200;
    static constexpr int openedTimerId = 201;
    static constexpr int effectTabTimerId = 350;
    static constexpr int categoryTabTimerId = 351;
    static constexpr int tabRowHeight = 28;

protected:
    /** The thumbnail list the first build makes; the folder browser makes its own kind. */
    virtual PresetImageList* createImageList() { return new PresetImageList ("presetImageList", false); }

private:
    template <typename ComponentType>
    ComponentType* own (ComponentType* component)
    {
        ownedChildren.add (component);
        return component;
    }

    void placeTabScroller();
    void placeCategoryScroller();
    void buildCategoryRow (juce::Component& background);
    void writeOpenedSetting (bool opened);
    juce::ImageButton* addImageButton (juce::Component& parent, const juce::String& name, const juce::Image& normal,
                                       const juce::Image& down, const juce::String& bounds, const juce::String& tip,
                                       bool keepProportions);

    PresetManagerCallback* callback = nullptr;
    juce::ImageButton* leftArrow = nullptr;
    juce::ImageButton* rightArrow = nullptr;
    int pendingEffectIndex = 0;
    int pendingCategoryIndex = 0;
    juce::Component* insideComponent = nullptr;
    juce::Component* scrollerParent = nullptr;
    SxScroller* tabScroller = nullptr;
    juce::Component* tabRow = nullptr;
    PresetSegmentController* effectTabs = nullptr;
    PresetImageList* imageList = nullptr;
    juce::Component* categoryRowParent = nullptr;
    SxScroller* categoryScroller = nullptr;
    PresetSegmentController* categoryTabs = nullptr; // owned by its scroller
    juce::String title;
    // A child of the main component, which deletes it with its other children.
    juce::Component::SafePointer<juce::ImageButton> upArrowButton;
    juce::OwnedArray<juce::Component> ownedChildren;
    EaseComponentAnimator animator;
    bool enabledFlag = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
