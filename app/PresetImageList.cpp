/*
 * Shows a folder of presets as clickable thumbnails and lets the user apply, delete and favour
 * them. A rebuild reads the folder, places favourites first and names the controls by their index
 * in the sorted file list; a click turns that name back into a file. Rendered previews live in a
 * cache of their own, so they outlast a rebuild. Presses reach the list through a mouse listener
 * on the scroller, and a few flags shared by the mouse, timer and click handlers decide whether a
 * press is a click, a scroll or a hold.
 */
#include "app/PresetImageList.h"

#include "app/GenericAppComponent.h"
#include "files/PresetContainer.h"
#include "files/PresetFileOrder.h"
#include "platform/SettingsFile.h"
#include "uikit/KitPopoverArt.h"
#include "uikit/SxScroller.h"
#include "uikit/WhiteTurquoiseBorderComponent.h"

namespace
{
// The list's art, drawn once at twice its shown size.
juce::Image drawArt (int side, const std::function<void (juce::Graphics&, float)>& draw)
{
    juce::Image image (juce::Image::ARGB, side, side, true);
    juce::Graphics g (image);
    draw (g, (float) side);
    return image;
}

// Ten nested rectangles of 5 % black, each one pixel further in, add up to a soft edge: one layer
// at the rim, ten in the middle, about 40 % black (1 - 0.95^10). The picture is drawn at the first
// call and kept.
const juce::Image& shadowArt()
{
    static const auto image = drawArt (220, [] (juce::Graphics& g, float s) {
        for (int i = 0; i < 10; ++i)
            g.setColour (juce::Colours::black.withAlpha (0.05f)), g.fillRoundedRectangle (i * 1.0f, i * 1.0f, s - 2.0f * i, s - 2.0f * i, 12.0f);
    });
    return image;
}

const juce::Image& deleteBadgeArt()
{
    static const auto image = drawArt (46, [] (juce::Graphics& g, float s) {
        g.setColour (juce::Colour (40, 120, 230));
        g.fillEllipse (2.0f, 2.0f, s - 4.0f, s - 4.0f);
        g.setColour (juce::Colours::white);
        g.drawLine (s * 0.32f, s * 0.32f, s * 0.68f, s * 0.68f, 4.0f);
        g.drawLine (s * 0.68f, s * 0.32f, s * 0.32f, s * 0.68f, 4.0f);
    });
    return image;
}

// Two mirrored curves, from the bottom tip up to the notch and back; s scales the fractions to the
// picture's side.
juce::Path heart (float s)
{
    juce::Path p;
    p.startNewSubPath (s * 0.5f, s * 0.85f);
    p.cubicTo (s * 0.05f, s * 0.5f, s * 0.15f, s * 0.1f, s * 0.5f, s * 0.3f);
    p.cubicTo (s * 0.85f, s * 0.1f, s * 0.95f, s * 0.5f, s * 0.5f, s * 0.85f);
    p.closeSubPath();
    return p;
}

const juce::Image& favouriteOnArt()
{
    static const auto image = drawArt (46, [] (juce::Graphics& g, float s) {
        g.setColour (juce::Colour (253, 66, 57));
        g.fillPath (heart (s));
        g.setColour (juce::Colours::white);
        g.strokePath (heart (s), juce::PathStrokeType (2.5f));
    });
    return image;
}

const juce::Image& favouriteOffArt()
{
    static const auto image = drawArt (46, [] (juce::Graphics& g, float s) {
        g.setColour (juce::Colours::white);
        g.strokePath (heart (s), juce::PathStrokeType (3.0f));
    });
    return image;
}

// Uses one picture for normal, over and down, so the pointer changes nothing. The first false
// keeps the button's size, which lets a favourite toggle swap its picture in place.
void setOneImage (juce::ImageButton& button, const juce::Image& image)
{
    const auto clear = juce::Colours::transparentBlack;
    button.setImages (false, true, true, image, 1.0f, clear, image, 1.0f, clear, image, 1.0f, clear);
}

// Case is ignored, so paths that differ only in capitals count as the same preset.
bool samePath (const juce::File& a, const juce::File& b)
{
    return a.getFullPathName().equalsIgnoreCase (b.getFullPathName());
}
} // namespace

// Favourites are preset names without extension, read from the settings once; later rebuilds use
// this copy in memory. The thumbnails themselves appear with the first rebuild().
PresetImageList::PresetImageList (const juce::String& name, bool grid) : listName (name), gridMode (grid)
{
    if (auto* app = GenericAppComponent::getInstance())
        if (auto* settings = app->getUserSettings())
            favourites = presetFileOrder::parseFavourites (settings->getValue ("presetFavString"));
}

PresetImageList::~PresetImageList()
{
    animator.cancelAllAnimations (false);
    ownedFrame.reset();
    scroller.reset();
}

// In layers mode the lists share the EffectPresets folder; otherwise, or without an application
// component, each list name has its own folder below it. A sub "B" of list "A" gives
// EffectPresets/B in the first case and EffectPresets/A/B in the second.
juce::File PresetImageList::getPresetDirectory (const juce::String& sub) const
{
    auto* app = GenericAppComponent::getInstance();
    auto folder = ProductServices::get().getApplicationSupportFolder().getChildFile ("EffectPresets");
    if (app == nullptr || ! app->isLayersMode())
        folder = folder.getChildFile (listName);
    return sub.isNotEmpty() ? folder.getChildFile (sub) : folder;
}

juce::Array<juce::File> PresetImageList::findPresetFiles (const juce::String& sub) const
{
    return presetFileOrder::findPresetFiles (getPresetDirectory (sub));
}

// Looks at the folder itself, not below it, and gives an empty array when it does not exist. The
// extension test ignores case, so ".JPG" is found too.
juce::Array<juce::File> PresetImageList::findThumbnailFiles (const juce::String& sub) const
{
    juce::Array<juce::File> found;
    const auto folder = getPresetDirectory (sub);
    if (folder.isDirectory())
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
            if (file.hasFileExtension ("jpg"))
                found.add (file);
    return found;
}

juce::Array<juce::File> PresetImageList::getSortedPresetFiles() const
{
    auto files = findPresetFiles();
    presetFileOrder::sortFiles (files);
    return files;
}

bool PresetImageList::hasWorkingImage() const
{
    auto* app = GenericAppComponent::getInstance();
    return app != nullptr && app->getWorkingImage() != nullptr;
}

void PresetImageList::rebuild()
{
    // Fades and the plain pointers to the old controls are dropped before the scroller goes, so
    // nothing here still refers to them.
    animator.cancelAllAnimations (false);
    ownedFrame.reset();
    deleteBadges.clear();
    favouriteToggles.clear();
    buttons.clear();
    selectionFrame = nullptr;
    insideComponent = nullptr;
    scroller.reset();

    editModeOn = false;
    // The order fixed here must stay until the next rebuild, because the controls' names are
    // indices into this array.
    presetFiles = getSortedPresetFiles();
    thumbnailFiles = findThumbnailFiles();
    presetFileOrder::sortFiles (thumbnailFiles);

    scroller = std::make_unique<SxScroller> ("ImageListScroller");
    scroller->setHorizontal (! gridMode);
    scroller->setComponentID ("scrollerComponent");
    scroller->addMouseListener (this, true);
    addAndMakeVisible (scroller.get());
    scroller->setBounds (getLocalBounds());

    // An empty folder leaves a bare scroller and does not clear keepEditMode; buttonClicked() does
    // that after the last preset is deleted.
    if (presetFiles.isEmpty())
        return;

    const int n = presetFiles.size();
    // Integer division keeps whole pixels: a grid 312 wide with 3 columns gives 300 / 3 - 5 = 95,
    // a strip 132 high gives 132 - 39 - 13 = 80. At least one column is assumed, so zero cannot
    // divide.
    thumbnailSize = gridMode ? (float) ((getWidth() - 12) / std::max (1, columns) - 5)
                             : (float) (getHeight() - labelHeight - 13);
    auto* inside = new juce::Component ("insideComponent");
    // A grid wraps at the list's width; a strip is one row as wide as its thumbnails.
    const int stripWidth = (int) ((float) n * 5.0f + (float) n * thumbnailSize + 5.0f);
    // The grid's height is provisional and is replaced once the rows are known. The strip's width
    // is exact: 4 thumbnails of 80 need 20 + 320 + 5 = 345, so the wrap test below does not break
    // the row before the last one is placed.
    if (gridMode)
        inside->setBounds (0, 0, getWidth(), (int) (2.0f * (float) n * thumbnailSize));
    else
        inside->setBounds (0, 0, stripWidth, getHeight());
    insideComponent = inside;

    int x = 5, y = 5;
    auto place = [&] (int index) {
        createPresetButton (index, x, y);
        x += (int) thumbnailSize + 5;
        // Wraps when another thumbnail would not fit. At width 312 and size 95 the columns start
        // at 5, 105 and 205; 305 + 95 passes 312, so a new row begins.
        if ((float) x + thumbnailSize > (float) inside->getWidth())
        {
            y += (int) thumbnailSize + 5;
            x = 5;
        }
    };
    // The first pass places favourites, the second the rest, both in sorted order. With A, B, C
    // and C a favourite the buttons come as C, A, B but are named 2, 0, 1, so a position in the
    // buttons array is not a file index.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i)
            if (favourites.contains (presetFiles[i].getFileNameWithoutExtension()) == (pass == 0))
                place (i);

    if (gridMode)
    {
        scroller->setScrollBarsShown (true, false);
        inside->setBounds (0, 0, scroller->getWidth(), y + (int) thumbnailSize + 5);
    }
    else
    {
        scroller->setScrollBarsShown (false, true);
    }
    scroller->setScrollBarThickness (10);
    scroller->setViewedComponent (inside, true);
    // Lets the scroller also hear presses and drags that begin on a thumbnail.
    inside->addMouseListener (scroller.get(), true);
    // Only now is the content's width known to resized(), which may centre a short strip.
    resized();
    // keepEditMode is a one-time request. createPresetButton() reads it for the badges and
    // toggles, so it is cleared only after they are made.
    editModeOn = keepEditMode;
    keepEditMode = false;
}

// A rendered preview of the current photo wins over the stored thumbnail.
juce::Image PresetImageList::thumbnailFor (const juce::File& presetFile) const
{
    for (const auto& cached : renderedCache)
        if (samePath (cached->getFile(), presetFile))
            return cached->getImage();

    if (auto image = presetContainer::findThumbnail (presetFile, thumbnailFiles); image.isValid())
        return image;
    // Damaged or missing: the list's placeholder, so the preset still shows and can be chosen.
    return kitart::load (kitart::imageListPlaceholder, kitart::imageListPlaceholderSize);
}

// Adds the controls of one preset from back to front: shadow, label, thumbnail, then badge and
// toggle on top. The index becomes the name that buttonClicked() reads back, so it must be the
// place in presetFiles, not the place on screen.
void PresetImageList::createPresetButton (int index, int x, int y)
{
    const int t = (int) thumbnailSize;
    const auto& file = presetFiles.getReference (index);

    auto* shadow = new juce::ImageComponent();
    shadow->setImage (shadowArt(), juce::RectanglePlacement::stretchToFit);
    // Six pixels larger from the same corner, so the shadow shows at the right and bottom.
    shadow->setBounds (x, y, t + 6, t + 6);
    shadow->setInterceptsMouseClicks (false, false);
    insideComponent->addAndMakeVisible (shadow);

    auto* button = new PresetImageListButton (juce::String (index));
    button->setPresetFile (file);
    const auto image = thumbnailFor (file);
    const auto clear = juce::Colours::transparentBlack;
    button->setImages (false, true, true, image, 0.9f, clear, image, 1.0f, clear, image, 1.0f, clear);
    button->setOwnerList (this);
    button->setBounds (x, y, t, t);
    button->addListener (this);
    button->setBufferedToImage (true);

    if (! gridMode)
    {
        auto* label = new juce::Label ("presetLabel", file.getFileNameWithoutExtension());
        label->setFont (juce::Font (13.0f));
        label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
        label->setJustificationType (juce::Justification::centred);
        label->setMinimumHorizontalScale (1.0f);
        label->setSize (85, labelHeight);
        // Half of the label's 39 pixels is 19, so its top meets the thumbnail's lower edge.
        label->setCentrePosition (x + t / 2, y + t + (int) 19.5f);
        insideComponent->addAndMakeVisible (label);
        button->setNameLabel (label);
    }

    insideComponent->addAndMakeVisible (button);
    buttons.add (button);

    // The list has one selection frame, made along with the first sorted file. It starts hidden
    // and lets clicks through; buttonClicked() moves it to the chosen thumbnail.
    if (index == 0)
    {
        auto* frame = new WhiteTurquoiseThickBorderComponent ("borderImageComp");
        frame->setBounds (x, y, t, t);
        frame->setInterceptsMouseClicks (false, false);
        frame->setAlpha (0.0f);
        if (addSelectionFrame)
            insideComponent->addChildComponent (frame);
        else
            ownedFrame.reset (frame);
        selectionFrame = frame;
    }

    auto* badge = new juce::ImageButton (juce::String (index));
    setOneImage (*badge, deleteBadgeArt());
    badge->setBounds (x + (int) (t * 0.05f), y + 2, 29, 29);
    // A control with alpha 0 would still take clicks, so visibility and clicking are switched
    // together.
    badge->setAlpha (keepEditMode ? 1.0f : 0.0f);
    badge->setInterceptsMouseClicks (keepEditMode, keepEditMode);
    badge->addListener (this);
    badge->setTooltip ("Permanently deletes this preset");
    insideComponent->addAndMakeVisible (badge);
    deleteBadges.add (badge);

    const bool favourite = favourites.contains (file.getFileNameWithoutExtension());
    auto* toggle = new juce::ImageButton (juce::String (index));
    setOneImage (*toggle, favourite ? favouriteOnArt() : favouriteOffArt());
    toggle->setBounds (x + (int) (t * 0.65f), y + 5, 23, 23);
    // A favourite's heart shows outside the edit mode too, but as a mark only: it takes clicks in
    // the edit mode alone. Remove mode hides the hearts altogether.
    toggle->setAlpha (removeMode ? 0.0f : (favourite || keepEditMode ? 1.0f : 0.0f));
    toggle->setInterceptsMouseClicks (keepEditMode && ! removeMode, keepEditMode && ! removeMode);
    toggle->addListener (this);
    toggle->setTooltip ("Moves this preset to the beginning");
    insideComponent->addAndMakeVisible (toggle);
    favouriteToggles.add (toggle);
}

void PresetImageList::resized()
{
    if (scroller == nullptr)
        return;
    // Centres a strip that is more than 60 pixels narrower than the list: two thumbnails of 80
    // make 175, so in a list 400 wide the scroller starts at 112.
    if (insideComponent != nullptr && ! gridMode && insideComponent->getWidth() < getWidth() - 60)
        scroller->setBounds ((getWidth() - insideComponent->getWidth()) / 2, 0, insideComponent->getWidth(), getHeight());
    else
        scroller->setBounds (getLocalBounds());
}

void PresetImageList::setRenderedImage (const juce::File& presetFile, SxImageRgbaBytes& picture)
{
    juce::Image shared;
    picture.toJuceImage (shared);
    // The copy has pixels of its own, so the caller may change or release the picture afterwards.
    const auto image = shared.createCopy();

    // One entry per path: an existing one is replaced, so thumbnailFor() cannot meet an outdated
    // picture first. A file without a button is cached as well and shown by the next rebuild.
    bool found = false;
    for (auto* cached : renderedCache)
        if (samePath (cached->getFile(), presetFile))
            cached->setImage (image), found = true;
    if (! found)
        renderedCache.add (new PresetRenderedCacheImage (image, presetFile));

    const auto clear = juce::Colours::transparentBlack;
    for (auto* button : buttons)
        if (samePath (button->getPresetFile(), presetFile))
        {
            button->setBufferedToImage (false);
            button->setImages (false, true, false, image, 1.0f, clear, image, 1.0f, clear, image, 1.0f, clear);
        }
}

void PresetImageList::forgetRenderedImage (const juce::File& presetFile)
{
    // Runs backwards because removing an entry shifts those after it.
    for (int i = renderedCache.size(); --i >= 0;)
        if (samePath (renderedCache[i]->getFile(), presetFile))
            renderedCache.remove (i);
}

// Empties the cache only; the thumbnails keep the pictures they show until the next rebuild.
void PresetImageList::clearRenderedPreviews()
{
    renderedCache.clear();
    if (selectionFrame != nullptr)
        animator.fadeOut (selectionFrame, 300);
}

juce::Array<juce::File> PresetImageList::getRenderedFiles() const
{
    juce::Array<juce::File> files;
    for (auto* cached : renderedCache)
        files.add (cached->getFile());
    return files;
}

// Without badges there is no edit mode, so an emptied list does not count as being in it.
bool PresetImageList::isEditMode() const
{
    return editModeOn && ! deleteBadges.isEmpty();
}

void PresetImageList::fade (juce::Component* component, bool in)
{
    animator.animateComponent (component, component->getBounds(), in ? 1.0f : 0.0f, 300, false, 1.0, 1.0);
}

void PresetImageList::toggleEditMode()
{
    if (deleteBadges.isEmpty())
        return;

    // The release that ends a hold must neither apply the thumbnail nor leave the mode just
    // entered; buttonClicked() and mouseUp() both look at this flag.
    suppressClick = true;
    auto* app = GenericAppComponent::getInstance();
    if (isEditMode())
    {
        editModeOn = false;
        if (app != nullptr)
            app->exitModalComponent (this);
        for (auto* badge : deleteBadges)
        {
            badge->setInterceptsMouseClicks (false, false);
            fade (badge, false);
        }
        for (auto* toggle : favouriteToggles)
        {
            toggle->setInterceptsMouseClicks (false, false);
            // The toggles are stored in placement order, so the file is found through the name.
            // Hearts of favourites stay visible.
            if (! favourites.contains (presetFiles[toggle->getName().getIntValue()].getFileNameWithoutExtension()))
                fade (toggle, false);
        }
        // Remove mode lasts for one edit mode; a later hold brings the favourite toggles back.
        removeMode = false;
        // Waits 350 ms so that the 300 ms fades are over before a rebuild replaces the controls.
        startTimer (favouritesRebuildTimerId, 350);
    }
    else
    {
        editModeOn = true;
        if (app != nullptr)
            app->enterModalComponent (this, false);
        for (auto* badge : deleteBadges)
        {
            badge->setInterceptsMouseClicks (true, true);
            fade (badge, true);
        }
        if (! removeMode)
            for (auto* toggle : favouriteToggles)
            {
                toggle->setInterceptsMouseClicks (true, true);
                fade (toggle, true);
            }
    }
}

// Writes the settings at once; without settings the favourites last only as long as this list.
void PresetImageList::saveFavourites()
{
    if (auto* app = GenericAppComponent::getInstance())
        if (auto* settings = app->getUserSettings())
        {
            settings->setValue ("presetFavString", presetFileOrder::formatFavourites (favourites));
            platform::saveSettings (*settings);
        }
}

// Serves three kinds of button: delete badges, favourite toggles and the thumbnails themselves,
// told apart by the array that holds the pointer.
void PresetImageList::buttonClicked (juce::Button* button)
{
    if (suppressClick)
        return;

    const int index = button->getName().getIntValue();
    if (! juce::isPositiveAndBelow (index, presetFiles.size()))
        return; // out of range: never a file without a name
    // Copies, since a deletion rebuilds presetFiles while the file and its name are still in use.
    const auto file = presetFiles[index];
    const auto name = file.getFileNameWithoutExtension();

    if (deleteBadges.contains (static_cast<juce::ImageButton*> (button)))
    {
        // The deletion is the last test, so a missing photo, a missing file or a failed delete
        // leaves the list as it was.
        if (! hasWorkingImage() || ! file.existsAsFile() || ! file.deleteFile())
            return;
        favourites.removeString (name);
        forgetRenderedImage (file);
        if (callback != nullptr)
            callback->presetDeleted (file);
        for (const auto& thumbnail : thumbnailFiles)
            if (thumbnail.getFileNameWithoutExtension() == name)
                thumbnail.deleteFile();
        // The new badges must appear already lit, and the hold timer of this same press must not
        // switch the mode off again.
        keepEditMode = true;
        holdArmed = false;
        rebuild();
        // toggleEditMode() does nothing without badges, so after the last deletion the modal state
        // is ended here directly.
        if (deleteBadges.isEmpty())
        {
            keepEditMode = false;
            if (auto* app = GenericAppComponent::getInstance())
                app->exitModalComponent (this);
        }
        return;
    }

    if (favouriteToggles.contains (static_cast<juce::ImageButton*> (button)))
    {
        if (! hasWorkingImage() || ! isEditMode())
            return;
        auto* toggle = static_cast<juce::ImageButton*> (button);
        if (favourites.contains (name))
        {
            favourites.removeString (name);
            setOneImage (*toggle, favouriteOffArt());
        }
        else
        {
            favourites.add (name);
            setOneImage (*toggle, favouriteOnArt());
        }
        // The order changes only after the edit mode ends, so thumbnails do not move while the
        // user is still picking.
        favouritesChanged = true;
        // Otherwise the release of this very click would reach mouseUp() and leave the edit mode.
        swallowRelease = true;
        saveFavourites();
        return;
    }

    // A thumbnail clicked in the edit mode ends the mode and is applied as well. Any rebuild comes
    // later by timer, so the button stays valid below.
    if (isEditMode())
        toggleEditMode();
    if (selectionFrame != nullptr)
    {
        // Moving is enough because the thumbnails share one size. The frame has to come to the
        // front, as controls added after it would cover it.
        selectionFrame->setTopLeftPosition (button->getPosition());
        selectionFrame->setVisible (true);
        selectionFrame->toFront (false);
        fade (selectionFrame, true);
    }
    if (callback != nullptr)
        callback->presetChosen (file);
}

void PresetImageList::timerCallback (int timerId)
{
    // These timers repeat by themselves; stopping first makes both fire once.
    stopTimer (timerId);
    // An ordinary release leaves the timer running and only clears holdArmed, so a late call does
    // nothing.
    if (timerId == holdTimerId && hasWorkingImage() && holdArmed)
    {
        suppressClick = true;
        holdArmed = false;
        toggleEditMode();
    }
    else if (timerId == favouritesRebuildTimerId && favouritesChanged)
    {
        rebuild();
    }
}

// Each press starts afresh: an old suppression ends and the one-second hold begins again.
void PresetImageList::mouseDown (const juce::MouseEvent&)
{
    suppressClick = false;
    holdArmed = true;
    startTimer (holdTimerId, 1000);
}

void PresetImageList::mouseDrag (const juce::MouseEvent& e)
{
    // From 9 pixels on the press is a scroll, which cancels both hold and click; at 8 it can still
    // be either.
    if (e.getDistanceFromDragStart() >= 9)
    {
        suppressClick = true;
        holdArmed = false;
    }
}

void PresetImageList::mouseUp (const juce::MouseEvent& e)
{
    // A favourite toggle has already dealt with this press. holdArmed is still set here, so the
    // timer must stop or the hold would fire after the release.
    if (swallowRelease)
    {
        stopTimer (holdTimerId);
        swallowRelease = false;
        return;
    }
    // Cleared only now, so that it still holds for a click reported during this release.
    if (suppressClick)
    {
        suppressClick = false;
        holdArmed = false;
        return;
    }
    holdArmed = false;
    auto* app = GenericAppComponent::getInstance();
    auto* document = app != nullptr ? app->getDocument() : nullptr;
    if (document == nullptr || document->getSourceImage() == nullptr)
        return;
    // A plain release ends the edit mode, unless the scroller is being dragged.
    if (isEditMode() && (scroller == nullptr || ! scroller->isDragging()))
        toggleEditMode();
    else
        juce::Component::mouseUp (e);
}
