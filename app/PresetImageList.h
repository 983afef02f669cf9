#pragma once

#include "uikit/SxScaleToFillImageButton.h"

#include "uikit/SxColorComponent.h"
#include "uikit/SxComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PresetImageList;
class SxImageRgbaBytes;
class SxScroller;

/** The owner of a preset image list hears of picks and deletions. */
class PresetImageListCallback
{
public:
    virtual void presetChosen (const juce::File& /*presetFile*/) {}
    virtual void presetDeleted (const juce::File& /*presetFile*/) {}

protected:
    ~PresetImageListCallback() = default;
};

/** One rendered preview kept by the list. */
class PresetRenderedCacheImage
{
public:
    PresetRenderedCacheImage (juce::Image i, juce::File f) : image (std::move (i)), file (std::move (f)) {}
    virtual ~PresetRenderedCacheImage() = default;

    const juce::Image& getImage() const noexcept { return image; }
    void setImage (const juce::Image& newImage) { image = newImage; }
    const juce::File& getFile() const noexcept { return file; }

private:
    juce::Image image;
    juce::File file;
};

class PresetImageListButton;
class SxCallOutBox;

/** The content of a thumbnail's name call-out: the preset's name over the thumbnail as it was
    when the call-out opened, on a dark 300 x 300 panel. */
class PresetImageButtonHoverOverComponent : public SxColorComponent
{
public:
    PresetImageButtonHoverOverComponent (const juce::String& name, PresetImageListButton& button);
    ~PresetImageButtonHoverOverComponent() override;

private:
    PresetImageListButton& button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetImageButtonHoverOverComponent)
};

/** The thumbnail of one preset. While the pointer rests on it a call-out shows the preset's name
    (one call-out in the whole program, closed after ten seconds at the latest). It refuses to
    click after a hold or a drag (the owner list's suppress-click flag) and refuses dropped files.
*/
class PresetImageListButton : public SxScaleToFillImageButton,
                              public juce::MultiTimer
{
public:
    explicit PresetImageListButton (const juce::String& name) : SxScaleToFillImageButton (name) {}
    ~PresetImageListButton() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent& e) override;
    void timerCallback (int timerId) override;

    /** The open hover call-out of any thumbnail, or nullptr. */
    static SxCallOutBox* getOpenCallOut();

    void setOwnerList (PresetImageList* list) noexcept { ownerList = list; }
    /** The name shown under the thumbnail, or nullptr in a grid. */
    juce::Label* getNameLabel() const noexcept { return nameLabel; }
    void setNameLabel (juce::Label* label) noexcept { nameLabel = label; }
    const juce::File& getPresetFile() const noexcept { return presetFile; }
    void setPresetFile (const juce::File& file) { presetFile = file; }
    PresetImageButtonHoverOverComponent* getHoverComponent() const noexcept { return hoverComponent.get(); }

    static constexpr int closeTimerId = 1;
    static constexpr int longestHoverMs = 10000;

private:
    void closeCallOut();

    PresetImageList* ownerList = nullptr;
    juce::Label* nameLabel = nullptr;
    juce::File presetFile;
    std::unique_ptr<PresetImageButtonHoverOverComponent> hoverComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetImageListButton)
};

/** The thumbnail strip of the presets of one folder: sorted in natural order with the user's
    favourites first, a click applies, a one-second hold (or the strip's remove button) enters
    an edit mode with delete badges and favourite toggles. Rendered previews of the current
    photo replace the stored thumbnails as they arrive.
*/
class PresetImageList : public juce::Component,
                        public juce::Button::Listener,
                        public juce::MultiTimer,
                        public SxModalReleaseHandler
{
public:
    PresetImageList (const juce::String& listName, bool gridMode);
    ~PresetImageList() override;

    virtual juce::File getPresetDirectory (const juce::String& sub = {}) const;
    virtual juce::Array<juce::File> findPresetFiles (const juce::String& sub = {}) const;
    juce::Array<juce::File> findThumbnailFiles (const juce::String& sub = {}) const;

    /** The preset files in display sort order; reads only the list name and the folder. */
    juce::Array<juce::File> getSortedPresetFiles() const;

    /** Lists, sorts and lays out the thumbnails anew. */
    void rebuild();

    /** Keeps a rendered preview and shows it on the thumbnail of that preset. */
    void setRenderedImage (const juce::File& presetFile, SxImageRgbaBytes& image);
    void forgetRenderedImage (const juce::File& presetFile);
    void clearRenderedPreviews();
    juce::Array<juce::File> getRenderedFiles() const;

    void toggleEditMode();
    bool isEditMode() const;
    void saveFavourites();

    void buttonClicked (juce::Button* button) override;
    void timerCallback (int timerId) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void inputReleasedWhenModal() override { toggleEditMode(); }

    const juce::String& getListName() const noexcept { return listName; }
    void setListName (const juce::String& name) { listName = name; }
    void setCallback (PresetImageListCallback* newCallback) noexcept { callback = newCallback; }
    /** True after a hold or a drag, when the thumbnail under the pointer must not apply. */
    bool isClickSuppressed() const noexcept { return suppressClick; }
    /** The next edit mode shows the delete badges only, without the favourite toggles. */
    void setRemoveMode (bool shouldRemoveOnly) noexcept { removeMode = shouldRemoveOnly; }
    void setColumns (int numColumns) noexcept { columns = numColumns; }
    bool areHoverCallOutsEnabled() const noexcept { return hoverCallOutsEnabled; }
    float getThumbnailSize() const noexcept { return thumbnailSize; }
    static constexpr int labelHeight = 39;

    const juce::Array<juce::File>& getPresetFiles() const noexcept { return presetFiles; }
    const juce::Array<PresetImageListButton*>& getButtons() const noexcept { return buttons; }
    const juce::Array<juce::ImageButton*>& getDeleteBadges() const noexcept { return deleteBadges; }
    SxScroller* getScroller() const noexcept { return scroller.get(); }

    /** False while thumbnails fade or move or the favourites wait to be rebuilt. */
    bool isSettled() const noexcept { return ! isTimerRunning (favouritesRebuildTimerId) && ! animator.isAnimating(); }

    static constexpr int holdTimerId = 100;
    static constexpr int favouritesRebuildTimerId = 200;

private:
    void createPresetButton (int index, int x, int y);
    juce::Image thumbnailFor (const juce::File& presetFile) const;
    void fade (juce::Component* component, bool in);
    bool hasWorkingImage() const;

    juce::String listName;
    PresetImageListCallback* callback = nullptr;
    bool suppressClick = false;
    bool holdArmed = false;
    bool keepEditMode = false;
    bool removeMode = false;
    bool favouritesChanged = false;
    bool swallowRelease = false;
    bool gridMode = false;
    int columns = 1;
    bool addSelectionFrame = true;
    bool hoverCallOutsEnabled = true;
    float thumbnailSize = 0.0f;

    juce::StringArray favourites;
    juce::Array<juce::File> presetFiles, thumbnailFiles;
    juce::Array<PresetImageListButton*> buttons;
    juce::Array<juce::ImageButton*> deleteBadges, favouriteToggles;
    juce::Component* selectionFrame = nullptr;

    // The edit mode shows while the badges fade in and counts as left as soon as they start to fade out.
    bool editModeOn = false;
    std::unique_ptr<SxScroller> scroller;
    juce::Component* insideComponent = nullptr;
    // The selection frame while it is kept out of the thumbnails (add-selection-frame flag clear).
    std::unique_ptr<juce::Component> ownedFrame;
    juce::OwnedArray<PresetRenderedCacheImage> renderedCache;
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetImageList)
};
