/*
 * Builds and runs the preset strip along the bottom of the main component: an optional category
 * row, a row of effect tabs, the thumbnail list and the buttons around them. The tree is built
 * once; later calls replace the effect tabs or refill the list. A tab click first scrolls the tab
 * towards the middle and, if that moved anything, a one-shot timer delays telling the callback.
 * Opening and closing slide the strip by its own height, and another timer then fixes its final
 * bounds and saves the state. Buttons are told apart by name, so the names given at creation must
 * match those tested on a click.
 */
#include "app/PresetManager.h"

#include "app/GenericAppComponent.h"
#include "layers/Layer.h"
#include "platform/SettingsFile.h"
#include "uikit/ColorComponent.h"
#include "uikit/ModalFocusReturn.h"
#include "uikit/SxColorComponent.h"
#include "uikit/SxComponent.h"

namespace
{
// Fill of the selected effect tab; the unselected ones are light grey.
const juce::Colour turquoise (81, 196, 212);

// With a category row above it, the effect-tab row has no top line of its own.
juce::Image tabArt (bool selected, bool last, bool topLine)
{
    // Drawn at twice the display size, so each 2-pixel line comes out one pixel wide. A tab draws
    // only its left edge, since the next tab's left edge closes it on the right; the last tab has
    // no neighbour and draws both.
    juce::Image image (juce::Image::ARGB, 214, 56, true);
    juce::Graphics g (image);
    g.fillAll (selected ? turquoise : juce::Colour::greyLevel (230.0f / 255.0f));
    g.setColour (juce::Colour (195, 197, 198));
    if (topLine)
        g.fillRect (0, 0, 214, 2);
    g.setColour (juce::Colour::greyLevel (179.0f / 255.0f));
    g.fillRect (0, 54, 214, 2);
    g.setColour (juce::Colour::greyLevel (204.0f / 255.0f));
    g.fillRect (0, 0, 2, 56);
    if (last)
        g.fillRect (212, 0, 2, 56);
    return image;
}

// Continues the look of an unselected tab across the full row, with the same fill and the same top
// and bottom lines, so the space beside centred tabs matches them. It has no vertical lines
// because it is stretched to the row's width.
juce::Image rowBackgroundArt (bool topLine)
{
    juce::Image image (juce::Image::ARGB, 64, 56, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour::greyLevel (230.0f / 255.0f));
    g.setColour (juce::Colour (195, 197, 198));
    if (topLine)
        g.fillRect (0, 0, 64, 2);
    g.setColour (juce::Colour::greyLevel (179.0f / 255.0f));
    g.fillRect (0, 54, 64, 2);
    return image;
}

// The default 82 by 60 is twice the 41 by 30 button. The triangle is 28 wide and 16 high about the
// centre: pointing up, its base lies at y = 37 and its tip at y = 21.
juce::Image arrowArt (juce::Colour colour, bool up, int w = 82, int h = 60)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    juce::Path p;
    const float cx = w * 0.5f, cy = h * 0.5f;
    if (up)
        p.addTriangle (cx - 14, cy + 7, cx + 14, cy + 7, cx, cy - 9);
    else
        p.addTriangle (cx - 14, cy - 7, cx + 14, cy - 7, cx, cy + 9);
    g.setColour (colour);
    g.fillPath (p);
    return image;
}

// The two triangles mirror each other about x = 30, the middle of the image: the left one has its
// tip at 20 and its base at 38, the right one its tip at 40 and its base at 22.
juce::Image sideArrowArt (juce::Colour colour, bool left)
{
    juce::Image image (juce::Image::ARGB, 60, 60, true);
    juce::Graphics g (image);
    juce::Path p;
    if (left)
        p.addTriangle (38, 14, 38, 46, 20, 30);
    else
        p.addTriangle (22, 14, 22, 46, 40, 30);
    g.setColour (colour);
    g.fillPath (p);
    return image;
}

// The category tabs: dark tabs, the chosen one light.
juce::Image categoryTabArt (bool selected, bool last)
{
    // Twice the size of a 101 by 30 tab. buildCategoryRow() halves this width to size the whole
    // row, so a change here also changes the row's width.
    juce::Image image (juce::Image::ARGB, 202, 60, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour::greyLevel ((selected ? 223.0f : 47.0f) / 255.0f));
    g.setColour (juce::Colour::greyLevel (selected ? 0.6f : 0.3f));
    g.fillRect (0, 0, 2, 60);
    if (last)
        g.fillRect (200, 0, 2, 60);
    return image;
}

enum class Glyph { plus, minus, dice };

// The round buttons sit 8 pixels above the strip's top edge, which clips them, in a 44-pixel
// square: the disc is drawn so that it shows whole inside the 28-pixel tab bar, from its
// first pixel to its last but one.
juce::Image circleArt (bool light, Glyph glyph)
{
    // The disc runs from 44 - 26 = 18 to 70, which is 9 to 35 at half size. With the button's top
    // at -8 it covers 1 to 27 of the bar.
    juce::Image image (juce::Image::ARGB, 88, 88, true);
    juce::Graphics g (image);
    const float cx = 44.0f, cy = 44.0f, r = 26.0f;
    g.setColour (juce::Colour::greyLevel ((light ? 230.0f : 65.0f) / 255.0f));
    g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
    g.setColour (light ? juce::Colour::greyLevel (0.2f) : juce::Colour::greyLevel (0.9f));
    // Plus and minus share the horizontal bar, and plus adds the upright one. The dice shows five
    // dots instead: one in each corner and one in the centre.
    if (glyph != Glyph::dice)
        g.fillRect (cx - 12.0f, cy - 3.0f, 24.0f, 6.0f);
    if (glyph == Glyph::plus)
        g.fillRect (cx - 3.0f, cy - 12.0f, 6.0f, 24.0f);
    if (glyph == Glyph::dice)
        for (auto [dx, dy] : { std::pair { -9, -9 }, { 9, 9 }, { 0, 0 }, { -9, 9 }, { 9, -9 } })
            g.fillEllipse (cx + (float) dx - 3.5f, cy + (float) dy - 3.5f, 7.0f, 7.0f);
    return image;
}

// The normal image also serves as the hover image and the overlays are transparent, so a button
// changes its look only while pressed. The images follow the button's size; the button is not
// resized to fit them.
void setAllImages (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down, bool keepProportions)
{
    const auto clear = juce::Colours::transparentBlack;
    button.setImages (false, true, keepProportions, normal, 1.0f, clear, normal, 1.0f, clear, down, 1.0f, clear);
}

// Null when there is no main component or it has no settings, so callers must check.
juce::PropertiesFile* userSettings()
{
    auto* app = GenericAppComponent::getInstance();
    return app != nullptr ? app->getUserSettings() : nullptr;
}
} // namespace

PresetManager::PresetManager() = default;

PresetManager::~PresetManager()
{
    // False leaves components where they are instead of jumping them to their final places, which
    // would be wasted layout work during destruction.
    animator.cancelAllAnimations (false);
    stopTimer (closedTimerId);
    stopTimer (openedTimerId);
    stopTimer (effectTabTimerId);
    stopTimer (categoryTabTimerId);
    if (tabScroller != nullptr)
        tabScroller->setCallback (nullptr); // it reports its last move while it goes
    if (categoryScroller != nullptr)
    {
        categoryScroller->setCallback (nullptr);
        // A scroller deletes its content's children when it goes; the tab row deletes its own.
        categoryScroller->setViewedComponent (nullptr);
        // The scroller owned the tab row, so the call above has deleted it and this pointer must
        // not be used again.
        categoryTabs = nullptr;
    }
    // The up arrow may be a child of the main component and outlive this object, so it must stop
    // calling back here. This comes before the clear below, which deletes the arrow if it was put
    // in ownedChildren.
    if (upArrowButton != nullptr)
        upArrowButton->removeListener (this);
    ownedChildren.clear();
}

// Creates a button that reports to buttonClicked(), where the name given here selects the action.
// The parent is set before the bounds because the bounds text is written in terms of it. The
// button is returned so that the caller can hide or restack it.
juce::ImageButton* PresetManager::addImageButton (juce::Component& parent, const juce::String& name, const juce::Image& normal,
                                                  const juce::Image& down, const juce::String& bounds,
                                                  const juce::String& tip, bool keepProportions)
{
    auto* button = own (new juce::ImageButton (name));
    setAllImages (*button, normal, down, keepProportions);
    button->setTooltip (tip);
    button->addListener (this);
    parent.addAndMakeVisible (button);
    sx::setBounds (*button, bounds);
    return button;
}

juce::File PresetManager::getEffectPresetsRoot() const
{
    return ProductServices::get().getApplicationSupportFolder().getChildFile ("EffectPresets");
}

// Falls back to the root of all effect presets when no single effect applies: without a main
// component, in layers mode, or when there is no effect layer.
juce::File PresetManager::getCurrentPresetFolder() const
{
    auto* app = GenericAppComponent::getInstance();
    if (app == nullptr || app->isLayersMode())
        return getEffectPresetsRoot();
    auto* effect = app->getLayerManager().getFirstEffectLayer();
    return effect != nullptr ? getEffectPresetsRoot().getChildFile (effect->getPresetFolderName()) : getEffectPresetsRoot();
}

juce::File PresetManager::getLayerPresetFolder() const
{
    return ProductServices::get().getApplicationSupportFolder().getChildFile ("Layer_Presets");
}

// Tab i stands for effect i of the current category, and selectEffectTab() indexes the effects by
// the same number, so this order must not be changed or filtered. Without a main component the
// list is empty.
juce::StringArray PresetManager::getEffectTabNames() const
{
    juce::StringArray names;
    if (auto* app = GenericAppComponent::getInstance())
        for (auto* effect : app->getCurrentCategory().effects)
            names.add (effect->getTypeName());
    return names;
}

// Builds the whole tree on the first call. Once the list and the effect tabs exist, a call only
// points the list at the selected tab's effect and refills it, so callers may use it for either
// purpose.
void PresetManager::buildInterface()
{
    if (imageList != nullptr && effectTabs != nullptr)
    {
        auto* app = GenericAppComponent::getInstance();
        if (app == nullptr || effectTabs->getSelectedTab() == nullptr)
            return;
        const auto effects = app->getCurrentCategory().effects;
        // The tab's name is read as its number in the effects: a tab named "2" selects the third.
        // The range check covers a category with fewer effects than the number; the list then
        // keeps its name but is still refilled.
        const int index = effectTabs->getSelectedTab()->getName().getIntValue();
        if (juce::isPositiveAndBelow (index, (int) effects.size()))
            imageList->setListName (effects[(size_t) index]->getPresetFolderName());
        imageList->rebuild();
        return;
    }

    auto* app = GenericAppComponent::getInstance();
    const bool hostPanel = app != nullptr && app->isHost (HostKind::touchHost);
    const bool categoryRow = showsCategoryRow();

    auto* background = own (new SxColorComponent());
    background->setColor (hostPanel ? argb::pack (255, 52, 52, 52) : argb::pack (255, 77, 77, 77));
    addAndMakeVisible (background);
    sx::setBounds (*background, "0, 0, left + parent.width, top + parent.height");

    if (categoryRow)
    {
        auto* rowBackground = own (new SxColorComponent());
        rowBackground->setColor (argb::pack (255, 65, 65, 65));
        background->addAndMakeVisible (rowBackground);
        sx::setBounds (*rowBackground, "0, 0, left + parent.width, top + 30");
    }

    // With a category row the tabs and thumbnails move down by 30, the height of that row, which
    // stays behind in the background panel.
    insideComponent = ownedChildren.add (new SxComponent());
    insideComponent->setComponentID ("mainInsideComponent");
    addAndMakeVisible (insideComponent);
    sx::setBounds (*insideComponent, categoryRow && ! hostPanel ? "0, 30, left + parent.width, top + parent.height"
                                                                : "0, 0, left + parent.width, top + parent.height");

    scrollerParent = ownedChildren.add (new SxComponent());
    // The side arrows' bounds refer to this ID, so they follow the tab area when the strip is
    // resized. Renaming it means changing their bounds text as well.
    scrollerParent->setComponentID ("scrollerParent");
    insideComponent->addAndMakeVisible (scrollerParent);
    // Without a category row the tabs share their line with the down arrow and the round buttons,
    // so 60 pixels stay free on the left and 110 on the right. In an 800-pixel strip the tabs get
    // x = 60 to 690, and the plus button starts at 697.
    sx::setBounds (*scrollerParent, categoryRow ? "0, 0, left + parent.width, top + " + juce::String (tabRowHeight)
                                                : "60, 0, left + parent.width-60-110, top + " + juce::String (tabRowHeight));

    tabScroller = own (new SxScroller ("PresetScroller"));
    tabScroller->setComponentID ("PresetScrollerComponent");
    scrollerParent->addAndMakeVisible (tabScroller);
    sx::setBounds (*tabScroller, "0, 0, left + parent.width, top + " + juce::String (tabRowHeight));
    tabScroller->addMouseListener (this, true);
    tabScroller->setScrollBarsShown (false, true);
    tabScroller->setScrollBarThickness (0);
    tabScroller->setCallback (this);

    tabRow = new juce::Component();
    // The width of 32 is provisional: buildTabRows() sets the real one once the number of tabs is
    // known.
    tabRow->setBounds (0, 0, 32, tabRowHeight);
    tabScroller->setViewedComponent (tabRow, true);
    // The row covers the scroller's surface, so the scroller is also sent the mouse events that
    // land on the row.
    tabRow->addMouseListener (tabScroller, true);

    auto* rowBackground = own (new juce::ImageComponent());
    rowBackground->setImage (rowBackgroundArt (! categoryRow), juce::RectanglePlacement::stretchToFit);
    insideComponent->addAndMakeVisible (rowBackground);
    sx::setBounds (*rowBackground, "0, 0, left + parent.width, top + " + juce::String (tabRowHeight));
    // Added after the tab area, so without this it would be drawn over the tabs.
    rowBackground->toBack();

    const auto teal = juce::Colour (79, 195, 212), dark = juce::Colour (96, 99, 102);
    leftArrow = addImageButton (*insideComponent, "leftArrowButton", sideArrowArt (teal, true), sideArrowArt (dark, true),
                                "scrollerParent.left - 30, 0, left + 30, top + " + juce::String (tabRowHeight), {}, true);
    rightArrow = addImageButton (*insideComponent, "rightArrowButton", sideArrowArt (teal, false), sideArrowArt (dark, false),
                                 "scrollerParent.right, 0, left + 30, top + " + juce::String (tabRowHeight), {}, true);
    // The row starts scrolled fully left, with nothing further in that direction. From here on
    // scrollerMoved() shows and hides both arrows.
    leftArrow->setVisible (false);

    imageList = own (createImageList());
    imageList->setCallback (this);
    imageList->setOpaque (true);
    insideComponent->addAndMakeVisible (imageList);
    sx::setBounds (*imageList, "0, " + juce::String (tabRowHeight) + ", left + parent.width, top + 128");
    imageList->rebuild();

    // Must come after imageList is set. buildTabRows() ends by calling buildInterface() again, and
    // only because the list and the tabs both exist does that inner call stop at the refill
    // instead of building a second tree.
    buildTabRows();

    const auto downArrow = arrowArt (categoryRow ? juce::Colours::white : juce::Colour::greyLevel (77.0f / 255.0f), false);
    addImageButton (*this, "presetArrowDownButton", downArrow, downArrow,
                    categoryRow ? "0, 0, left + 41, top + 30" : "0, -1, left + 41, top + 30",
                    "Click to hide the Style Browser.", true);

    if (categoryRow)
        buildCategoryRow (*background);

    // Made by hand rather than with addImageButton() because it belongs to the main component, not
    // to the strip: it has to stay on screen when the strip has slid below the bottom edge.
    auto* upArrow = new juce::ImageButton ("upArrowButton");
    setAllImages (*upArrow, arrowArt (juce::Colours::white, true), arrowArt (juce::Colours::white, true), true);
    upArrow->setTooltip ("Click to show the Style Browser.");
    upArrow->addListener (this);
    upArrowButton = upArrow;
    if (app != nullptr)
    {
        // The -1 puts the arrow in front of the main component's other children. Its bounds end 3
        // pixels above the bottom edge.
        app->addAndMakeVisible (upArrow, -1);
        sx::setBounds (*upArrow, "0, parent.height - 33, left + 41, top + 30");
    }
    else
    {
        // With no main component to hold the arrow, it is kept here so that the destructor deletes
        // it.
        ownedChildren.add (upArrow);
    }

    // Over the dark category row the round buttons are light, and dark while pressed.
    const auto circle = [categoryRow] (bool down, Glyph glyph) { return circleArt (down != categoryRow, glyph); };
    // In an 800-pixel strip the plus button spans 697 to 741 and the minus button 745 to 789.
    // setEnabled() finds the round buttons by these names too.
    addImageButton (*this, "addPresetButton", circle (false, Glyph::plus), circle (true, Glyph::plus),
                    "parent.width - 103, -8, left + 44, top + 44",
                    "Save Preset. This saves the current settings to a file located in the 'Style Browser' and allows "
                    "you to apply the settings to future projects.",
                    false);
    addImageButton (*this, "removePresetButton", circle (false, Glyph::minus), circle (true, Glyph::minus),
                    "parent.width - 55, -8, left + 44, top + 44",
                    "Blue delete icons will appear on the preset thumbnails in the 'Style Browser'- use them to delete. "
                    "If you delete a default preset (one that came with the app), go to the File menu in Preferences "
                    "and choose 'Rebuild Default Presets'.",
                    true);
    auto* randomize = addImageButton (*this, "randomizeEffectButton", circle (false, Glyph::dice), circle (true, Glyph::dice),
                                      "parent.width - 150, -8, left + 44, top + 44",
                                      "Randomizes the settings. This feature keeps the chosen 'Style' and varies the adjust settings.",
                                      true);
    randomize->setAlwaysOnTop (true);
    // Starts hidden, although its listener and bounds are already in place.
    randomize->setVisible (false);
}

// The row needs a callback that offers at least two categories, so the callback must be set before
// the first buildInterface(). That call fixes the layout, while buildTabRows() asks again each
// time for the tabs' top line.
bool PresetManager::showsCategoryRow() const
{
    auto* app = GenericAppComponent::getInstance();
    if (app != nullptr && app->isAnyHostOf ({ HostKind::touchHost, HostKind::photoshop, HostKind::paintShop, HostKind::affinityPhoto }))
        return false;
    return callback != nullptr && callback->getCategoryNames().size() >= 2;
}

// Adds the row to the background panel, in the same 60-to-right-minus-110 span that the effect
// tabs use when there is no category row, leaving the ends free for the down arrow and the round
// buttons.
void PresetManager::buildCategoryRow (juce::Component& background)
{
    auto* rowParent = own (new SxColorComponent());
    rowParent->setColor (argb::pack (255, 77, 77, 77));
    rowParent->setComponentID ("appSelectionScrollerParent");
    background.addAndMakeVisible (rowParent);
    sx::setBounds (*rowParent, "60, 0, left + parent.width-60-110, top + 30");
    categoryRowParent = rowParent;

    categoryScroller = own (new SxScroller ("appSelectionScroller"));
    categoryScroller->setComponentID ("appSelectionScroller");
    rowParent->addAndMakeVisible (categoryScroller);
    sx::setBounds (*categoryScroller, "0, 0, left + parent.width, top + 30");
    categoryScroller->addMouseListener (this, true);
    categoryScroller->setScrollBarsShown (false, false);
    categoryScroller->setScrollBarThickness (0);
    categoryScroller->setCallback (this);

    const auto names = callback != nullptr ? callback->getCategoryNames() : juce::StringArray();
    categoryTabs = new PresetSegmentController (false);
    categoryTabs->setName ("appSelectionSegmentController");
    categoryTabs->selectedLabelColour = argb::pack (255, 0, 0, 0);
    categoryTabs->normalLabelColour = argb::pack (255, 255, 255, 255);
    categoryTabs->callback = this;
    // Each tab is 202 / 2 = 101 wide, so three categories make a row of 303 by 30.
    categoryTabs->setSize (categoryTabArt (false, false).getWidth() / 2 * names.size(), 30);
    for (int i = 0; i < names.size(); ++i)
    {
        const bool last = i == names.size() - 1;
        const auto normal = categoryTabArt (false, last);
        categoryTabs->createTabButton (normal, normal, categoryTabArt (true, last), names[i]);
    }
    categoryTabs->build();
    categoryScroller->setViewedComponent (categoryTabs, true); // the scroller owns it
    categoryTabs->addMouseListener (categoryScroller, true);

    categoryTabs->setAlwaysOnTop (true);
    categoryScroller->setAlwaysOnTop (true);
    rowParent->setAlwaysOnTop (true);
    // Comes last because it compares the width of the finished tabs with that of their parent.
    placeCategoryScroller();
}

// Centres the tabs when they fit and otherwise gives the scroller the full width to scroll in.
// Four tabs are 404 wide; in a 630-pixel parent they start at 315 - 202 = 113. resized() may call
// this before the row is built, or when there is none, hence the null checks.
void PresetManager::placeCategoryScroller()
{
    if (categoryTabs == nullptr || categoryScroller == nullptr || categoryRowParent == nullptr)
        return;
    const auto height = juce::String (categoryScroller->getHeight() > 0 ? categoryScroller->getHeight() : 30);
    if (categoryTabs->getWidth() < categoryRowParent->getWidth())
        sx::setBounds (*categoryScroller, "(parent.width / 2) - (width / 2), 0, left + " + juce::String (categoryTabs->getWidth())
                                              + ", top + " + height);
    else
        sx::setBounds (*categoryScroller, "0, 0, left + parent.width, top + " + height);
}

// Shows a category as chosen. The effect tabs are rebuilt from the main component's current
// category, not from the index, so that category must have been switched before this is called.
void PresetManager::selectCategoryTab (int index)
{
    if (categoryTabs == nullptr || categoryScroller == nullptr)
        return;
    categoryTabs->setSelectedIndex (index);
    if (callback != nullptr)
        setTitleText (callback->getCategoryNames()[index]);
    buildTabRows();

    if (auto* tab = categoryTabs->getSelectedTab())
    {
        // Brings the tab's centre to the middle of the view. A tab at x = 606, 101 wide, in a
        // 400-pixel view gives 606 + 50.5 - 200 = 456.5, cut to 456. For tabs near the left end
        // the target is negative.
        const auto targetX = (int) ((float) tab->getX() + (float) categoryTabs->getTabWidth() * 0.5f
                                    - (float) categoryScroller->getViewWidth() * 0.5f);
        categoryScroller->scrollToAnimated ({ targetX, 0 }, false, true);
    }
}

void PresetManager::setTitleText (const juce::String& text)
{
    // The strip's background is a plain colour panel, which has no title to show.
    title = text;
}

void PresetManager::showCategoryMenu (juce::Button& target)
{
    if (callback == nullptr)
        return;
    juce::PopupMenu menu;
    const auto names = callback->getCategoryNames();
    // Item numbers start at 1 because the menu reports 0 when it is dismissed without a choice.
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, names[i], true, false);
    if (auto* app = GenericAppComponent::getInstance())
        menu.setLookAndFeel (&app->getLookAndFeel());
    // The menu returns at once and answers later, when this strip may already be gone, so the
    // answer goes through a safe pointer and not through a bare this.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                        juce::ModalCallbackFunction::create ([safe = juce::Component::SafePointer<PresetManager> (this)] (int result) {
                            // Keyboard focus goes back to the main component whatever was chosen,
                            // even if the strip has been deleted meanwhile.
                            if (auto* app = GenericAppComponent::getInstance())
                                modalFocusReturn::returnTo (app->getKeyboardHome());
                            if (safe != nullptr)
                                safe->categoryMenuFinished (result);
                        }));
}

// Undoes the shift by one: result 3 selects category 2, and 0 changes nothing.
void PresetManager::categoryMenuFinished (int result)
{
    if (result != 0 && callback != nullptr)
        callback->setCategory (result - 1, 0, true);
}

// Replaces the effect tabs with a new set for the current category and then refills the
// thumbnails. The old controller is deleted here, so a pointer to it or to its tabs must not be
// kept across this call.
void PresetManager::buildTabRows()
{
    if (tabRow == nullptr)
        return;

    if (effectTabs != nullptr)
        ownedChildren.removeObject (effectTabs);
    effectTabs = own (new PresetSegmentController (true));
    effectTabs->setName ("presetSegmentController");
    tabRow->addAndMakeVisible (effectTabs);
    sx::setBounds (*effectTabs, "0, 0, left + parent.width, top + parent.height");
    effectTabs->callback = this;

    const auto names = getEffectTabNames();
    const bool topLine = ! showsCategoryRow();
    // Four pictures cover every tab: plain and selected, each with and without the closing right
    // edge that only the last tab draws.
    const auto a = tabArt (false, false, topLine), b = tabArt (true, false, topLine), c = tabArt (false, true, topLine),
               d = tabArt (true, true, topLine);
    for (int i = 0; i < names.size(); ++i)
    {
        const bool last = i == names.size() - 1;
        effectTabs->createTabButton (last ? c : a, last ? c : a, last ? d : b, names[i]);
    }
    effectTabs->build();
    effectTabs->setAlwaysOnTop (true);

    // The row takes its full width before the scroller is placed, since placeTabScroller()
    // compares that width with the room available.
    tabRow->setBounds (0, 0, effectTabs->getTabWidth() * names.size(), tabRowHeight);
    tabRow->setVisible (true);
    placeTabScroller();
    buildInterface();
}

// Same rule as for the category row: centred at its own width if it fits, full width otherwise.
// When everything fits there is nowhere to scroll, so both arrows go.
void PresetManager::placeTabScroller()
{
    if (tabRow == nullptr || tabScroller == nullptr || scrollerParent == nullptr)
        return;

    const auto height = juce::String (tabScroller->getHeight() > 0 ? tabScroller->getHeight() : tabRowHeight);
    if (tabRow->getWidth() < scrollerParent->getWidth())
    {
        sx::setBounds (*tabScroller, "(parent.width / 2) - (width / 2), 0, left + " + juce::String (tabRow->getWidth()) + ", top + " + height);
        if (leftArrow != nullptr)
            leftArrow->setVisible (false);
        if (rightArrow != nullptr)
            rightArrow->setVisible (false);
    }
    else
    {
        // The arrows are left alone here, because which of them is needed depends on the scroll
        // position that scrollerMoved() receives.
        sx::setBounds (*tabScroller, "0, 0, left + parent.width, top + " + height);
    }
}

// Marks the tab and loads its thumbnails, building the interface first if needed. Unlike a click,
// it does not itself report the effect to the callback. An index outside the effects leaves the
// list's name as it was.
void PresetManager::selectEffectTab (int index)
{
    if (imageList == nullptr || effectTabs == nullptr)
        buildInterface();
    if (effectTabs == nullptr)
        return;

    effectTabs->setSelectedIndex (index);
    auto* app = GenericAppComponent::getInstance();
    if (app == nullptr)
        return;
    const auto effects = app->getCurrentCategory().effects;
    if (juce::isPositiveAndBelow (index, (int) effects.size()))
        imageList->setListName (effects[(size_t) index]->getPresetFolderName());
    imageList->rebuild();
}

// Ignores case. Without a match the selection stays as it is; if two tabs share a name, the later
// one ends up selected.
void PresetManager::selectEffectTabByName (const juce::String& name)
{
    if (imageList == nullptr || effectTabs == nullptr)
        buildInterface();
    if (effectTabs == nullptr)
        return;
    const auto names = effectTabs->getTabNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].equalsIgnoreCase (name))
            selectEffectTab (i);
}

// A preview that arrives before the list has been built is dropped.
void PresetManager::setRenderedPreview (const juce::File& presetFile, SxImageRgbaBytes& image)
{
    if (imageList != nullptr)
        imageList->setRenderedImage (presetFile, image);
}

void PresetManager::clearRenderedPreviews()
{
    if (imageList != nullptr)
        imageList->clearRenderedPreviews();
}

// Asks about the strip alone, so the up arrow's fade does not count as a slide. The cast is there
// because the animator takes a non-const pointer.
bool PresetManager::isSliding() const
{
    return animator.isAnimating (const_cast<PresetManager*> (this));
}

// Expects the strip to be closed: the target is relative to the present position. With a parent
// 700 high and a strip of 186, it slides from y = 700 to 513, and timerCallback() then settles it
// at 514. A call during a slide is ignored.
void PresetManager::openStrip()
{
    if (isSliding())
        return;
    // The bounds text ties the strip to its parent's edge and would work against the animation, so
    // it is removed for the slide and set again by timerCallback().
    sx::removePositioner (*this);
    const auto target = getBounds().translated (0, -getHeight() - 1);
    animator.animateComponent (this, target, 150, false, 1, 1.0f, 0.5, 0.5);
    // Matches the animation's 150, so the final placing comes when the slide is due to end. The
    // two must be changed together.
    startTimer (openedTimerId, 150);
    // Modal for as long as the strip is open in this host; closeStrip() ends it.
    if (auto* app = GenericAppComponent::getInstance(); app != nullptr && app->isHost (HostKind::touchHost))
        app->enterModalComponent (this, true);
    if (upArrowButton != nullptr)
    {
        // The arrow is made transparent, not hidden, while the strip is open. It fades back in
        // once the strip has closed.
        upArrowButton->setAlpha (0.0f);
        if (auto* app = GenericAppComponent::getInstance())
        {
            app->addAndMakeVisible (upArrowButton.getComponent(), -1);
            sx::setBounds (*upArrowButton, "0, parent.height - 33, left + 41, top + 30");
        }
    }
}

// The reverse of openStrip(), and relative in the same way: from y = 514 the example strip slides
// to 701 and is then settled at 700, just below the parent's edge.
void PresetManager::closeStrip()
{
    if (isSliding())
        return;
    sx::removePositioner (*this);
    const auto target = getBounds().translated (0, getHeight() + 1);
    animator.animateComponent (this, target, 150, false, 0, 1.0f, 0.5, 0.5);
    startTimer (closedTimerId, 150);
    if (auto* app = GenericAppComponent::getInstance(); app != nullptr && app->isHost (HostKind::touchHost))
        app->exitModalComponent (this);
}

// Called when a slide has ended and written to disk at once, so the choice survives even if the
// program does not close normally.
void PresetManager::writeOpenedSetting (bool opened)
{
    if (auto* settings = userSettings())
    {
        settings->setValue ("PresetManagerOpened", opened);
        platform::saveSettings (*settings);
    }
}

// True when nothing is pending: no slide, no fade, no tab click waiting for its delay, and no work
// left in the list.
bool PresetManager::isSettled() const
{
    for (const int id : { closedTimerId, openedTimerId, effectTabTimerId, categoryTabTimerId })
        if (isTimerRunning (id))
            return false;
    return animator.getNumTasks() == 0 && (imageList == nullptr || imageList->isSettled());
}

void PresetManager::timerCallback (int timerId)
{
    // These timers repeat until stopped, so stopping first makes each one fire once.
    stopTimer (timerId);
    const auto h = juce::String (getHeight());
    switch (timerId)
    {
        case closedTimerId:
            // The animation must be finished before the bounds are set, or it could move the strip
            // again. The bounds text then keeps the closed strip just below the edge when the
            // parent is resized.
            animator.cancelAllAnimations (true);
            sx::setBounds (*this, "0, parent.height, left + parent.width, top + " + h);
            if (upArrowButton != nullptr)
            {
                if (auto* app = GenericAppComponent::getInstance())
                {
                    app->addAndMakeVisible (upArrowButton.getComponent(), -1);
                    sx::setBounds (*upArrowButton, "0, parent.height - 33, left + 41, top + 30");
                }
                // Starts after the cancel above, which would otherwise have ended the fade too.
                animator.fadeIn (upArrowButton.getComponent(), 300);
            }
            writeOpenedSetting (false);
            break;

        case openedTimerId:
            animator.cancelAllAnimations (true);
            // Bottom-aligned by text, so the open strip follows the parent's lower edge. The
            // height is written in as a plain number and does not change with the parent.
            sx::setBounds (*this, "0, parent.height - " + h + ", left + parent.width, top + " + h);
            writeOpenedSetting (true);
            break;

        case effectTabTimerId:
            if (callback != nullptr)
                callback->effectSelected (pendingEffectIndex);
            break;

        case categoryTabTimerId:
            if (callback != nullptr)
                callback->setCategory (pendingCategoryIndex, 0, true);
            break;

        default:
            break;
    }
}

void PresetManager::buttonClicked (juce::Button* button)
{
    const auto name = button->getName();
    if (name == "changeAppButton")
        showCategoryMenu (*button);
    else if (name == "presetArrowDownButton")
        closeStrip();
    else if (name == "upArrowButton")
        openStrip();
    else if (name == "addPresetButton")
    {
        if (auto* app = GenericAppComponent::getInstance())
            app->showSavePresetDialog();
    }
    else if (name == "removePresetButton")
    {
        if (imageList != nullptr)
        {
            imageList->setRemoveMode (true);
            imageList->toggleEditMode();
        }
    }
    else if (name == "randomizeEffectButton")
    {
        if (callback != nullptr)
            callback->randomizeCurrentEffect();
    }
    else if (name == "leftArrowButton")
    {
        if (tabScroller != nullptr)
            tabScroller->scrollToAnimated ({ 0, 0 }, false, true);
    }
    else if (name == "rightArrowButton")
    {
        // Aims at the row's full width, the far right end; the left arrow aims at 0.
        if (tabScroller != nullptr && tabRow != nullptr)
            tabScroller->scrollToAnimated ({ tabRow->getWidth(), 0 }, false, true);
    }
}

// Affects the tabs and the three round buttons. The scroll arrows and the show and hide arrows
// keep working, so the strip can still be browsed and closed while disabled.
void PresetManager::setEnabled (bool shouldBeEnabled)
{
    if (effectTabs != nullptr)
        effectTabs->setEnabled (shouldBeEnabled);
    for (auto* child : ownedChildren)
        if (child->getName() == "addPresetButton" || child->getName() == "removePresetButton"
            || child->getName() == "randomizeEffectButton")
            child->setEnabled (shouldBeEnabled);
    if (categoryTabs != nullptr)
        categoryTabs->setEnabled (shouldBeEnabled);
    // segmentClicked() checks this as well, so a tab click that still arrives does nothing.
    enabledFlag = shouldBeEnabled;
}

// Both tab rows report here and are told apart by the controller's address. A controller that is
// neither of the two is ignored.
void PresetManager::segmentClicked (int index, PresetSegmentController* controller, juce::Button* tab)
{
    if (! enabledFlag || tab == nullptr)
        return;

    const bool effectRow = controller == effectTabs && effectTabs != nullptr;
    const bool categoryRow = controller == categoryTabs && categoryTabs != nullptr;
    auto* scroller = effectRow ? tabScroller : categoryRow ? categoryScroller : nullptr;
    if (scroller == nullptr)
        return;

    const auto targetX = (int) ((float) tab->getX() + (float) controller->getTabWidth() * 0.5f
                                - (float) scroller->getViewWidth() * 0.5f);
    // True means the tab is on its way to the middle, and the callback then waits 400 ms. If
    // nothing had to move, it is told at once.
    const bool moved = scroller->scrollToAnimated ({ targetX, 0 }, false, true);
    // A new click in either row drops an effect choice still waiting. Otherwise effect 3, clicked
    // just before another category, would be applied to that category's effects.
    stopTimer (effectTabTimerId);
    if (effectRow)
    {
        if (! moved)
        {
            if (callback != nullptr)
                callback->effectSelected (index);
            return;
        }
        pendingEffectIndex = index;
        // A further effect click within the 400 ms replaces the index and starts the wait again,
        // so only the last one is reported.
        startTimer (effectTabTimerId, 400);
        return;
    }

    if (! moved)
    {
        if (callback != nullptr)
            callback->setCategory (index, 0, true);
        return;
    }
    pendingCategoryIndex = index;
    startTimer (categoryTabTimerId, 400);
}

// Shows an arrow only where there is more to see. For a row of 900 in a view of 630, x = 0 shows
// just the right arrow and x = 270 just the left. The scroller can report before the arrows are
// made, hence the null checks.
void PresetManager::scrollerMoved (SxScroller* scroller, const juce::Rectangle<int>& visibleArea)
{
    if (scroller != tabScroller || tabRow == nullptr || leftArrow == nullptr || rightArrow == nullptr)
        return;
    rightArrow->setVisible (visibleArea.getX() + visibleArea.getWidth() < tabRow->getWidth());
    leftArrow->setVisible (visibleArea.getX() != 0);
}

// A new width can change whether the tabs fit, so both rows choose again between centring and
// filling.
void PresetManager::resized()
{
    placeTabScroller();
    placeCategoryScroller();
}

// A preset needs a picture to work on, so without a working image the choice is ignored.
void PresetManager::presetChosen (const juce::File& file)
{
    auto* app = GenericAppComponent::getInstance();
    if (app != nullptr && app->getWorkingImage() != nullptr && callback != nullptr)
        callback->applyPresetFile (file);
}

void PresetManager::presetDeleted (const juce::File& file)
{
    if (callback != nullptr)
        callback->presetsChanged (file);
}
