/*
 * Lays out a scrolling list of titles and rows from top to bottom and reports clicks to the owner.
 * nextTop is the cursor: each title or row is placed at it, moves it down and then has sizeInner
 * stretch the inner component. build must come first, because the add methods return at once while
 * `inner` is null. A row's button carries its command id as its name, and buttonClicked turns that
 * back into a number. clearRows takes everything down and resets the cursor for the next build.
 */
#include "app/SxProShareController.h"

#include "foundation/Random.h"
#include "uikit/KitPopoverArt.h"
#include "uikit/SxColorComponent.h"
#include "uikit/SxImageButton.h"
#include "uikit/SxImageComponent.h"
#include "uikit/SxLabel.h"
#include "uikit/SxScroller.h"

namespace
{
SxLabel* makeLabel (const juce::String& text, float fontHeight)
{
    auto* label = new SxLabel ("SxShareDialogButtonLabel", text);
    label->setFont (juce::Font (fontHeight));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (juce::Justification::centredLeft);
    // A row's label covers part of its button, so it must let clicks through.
    label->setInterceptsMouseClicks (false, false);
    return label;
}
} // namespace

SxProShareController::SxProShareController (SxProShareDialogCallback* ownerToTell)
    : SxComponent ("SxProShareController"), owner (ownerToTell)
{
    setWantsKeyboardFocus (true);
}

SxProShareController::~SxProShareController()
{
    // In a destructor this call reaches this class's own clearRows, even where a subclass
    // overrides it.
    clearRows();
}

void SxProShareController::resetLayout() noexcept
{
    rowHeight = 32;
    rowGap = 8;
    leftInset = 20;
    // addSectionTitle compares against this same 8 to tell whether anything stands above the
    // title, so the two values must change together.
    nextTop = 8;
}

void SxProShareController::build()
{
    // A second build without clearRows starts from an empty list instead of adding a second
    // scroller.
    if (built)
        clearRows();
    built = true;
    setOpaque (false);

    scroller = new SxScroller ("SxProShareControllerScroller");
    scroller->setComponentID ("scrollerComponent");
    scroller->setScrollBarsShown (true, false);
    scroller->setScrollBarThickness (10);
    scroller->setHorizontal (false);
    addAndMakeVisible (scroller);
    sx::setBounds (*scroller, "0, 0, left + parent.width, top + parent.height");
    scroller->addMouseListener (this, true);

    inner = new SxColorComponent();
    inner->setColor (argb::pack (0, 255, 255, 255));
    inner->setOpaque (false);
    // Takes its width from the scroller, whose bounds must therefore be set by now.
    inner->setSize (scroller->getWidth(), nextTop + 5);
    scroller->setViewedComponent (inner, true);
    // Dragging anywhere on the rows scrolls them.
    inner->addMouseListener (scroller, true);

    grabKeyboardFocus();
}

void SxProShareController::sizeInner()
{
    if (inner != nullptr && scroller != nullptr)
        inner->setSize (scroller->getWidth(), nextTop + 5);
}

void SxProShareController::addSeparator (int x, int y, int width)
{
    const auto art = kitart::load (kitart::popoverItemSeparator, kitart::popoverItemSeparatorSize);
    auto* separator = new SxImageComponent ({});
    separator->setImage (art, juce::RectanglePlacement::stretchToFit);
    separator->setInterceptsMouseClicks (false, false);
    inner->addAndMakeVisible (separator);
    // The art is shown at half its height, but never less than one pixel.
    separator->setBounds (x, y, width, juce::jmax (1, art.getHeight() / 2));
}

void SxProShareController::addSectionTitle (const juce::String& title)
{
    if (inner == nullptr)
        return;
    // A title below other rows gets 15 pixels of extra space. For a first title nextTop goes from
    // 8 to 18, where the separator lies, and then to 23, where the first row starts.
    if (nextTop != 8)
        nextTop += 15;

    auto* label = makeLabel (title, 18.0f);
    inner->addAndMakeVisible (label);
    label->setBounds (leftInset - 15, nextTop - 10, 260, 20);
    nextTop += 10;

    addSeparator (10, nextTop, inner->getWidth() - 20);
    nextTop += 5;
    sizeInner();
}

void SxProShareController::addApplication (const juce::String& name, const juce::Image& icon, int commandId)
{
    if (inner == nullptr)
        return;
    rows.push_back ({ name, icon, commandId });

    const auto highlight = kitart::load (kitart::popoverItemHighlight, kitart::popoverItemHighlightSize);
    const auto none = juce::Colours::transparentBlack;
    auto* button = new SxImageButton (juce::String (commandId));
    // The highlight has opacity 0 at rest, 0.9 under the pointer and 1 while pressed, so an idle
    // row shows only its icon and name.
    button->setImages (false, true, false, highlight, 0.0f, none, highlight, 0.9f, none, highlight, 1.0f, none);
    inner->addAndMakeVisible (button);
    button->setBounds (leftInset, nextTop, inner->getWidth() - 40, rowHeight);
    button->addListener (this);
    button->setEnabled (true);

    auto* iconView = new SxImageComponent ({});
    iconView->setImage (icon, juce::RectanglePlacement::stretchToFit);
    iconView->setInterceptsMouseClicks (false, false);
    button->addAndMakeVisible (iconView);
    iconView->setBounds (5, 2, 28, 28);

    auto* label = makeLabel (name, 14.0f);
    button->addAndMakeVisible (label);
    label->setBounds (36, 7, 190, 20);

    addSeparator (23, nextTop + 37, inner->getWidth() - 33);
    // A row takes 32 + 8 + 5 = 45 pixels: one at 23 ends at 55, has its separator at 60, and the
    // next starts at 68.
    nextTop += rowHeight + rowGap + 5;
    sizeInner();
}

void SxProShareController::addRecommendedApps()
{
    if (recommended.empty())
        return;

    // Drawing from a copy and erasing each pick keeps `recommended` whole and shows no entry
    // twice.
    auto candidates = recommended;
    shownRecommended.clear();
    while (! candidates.empty() && shownRecommended.size() < 3)
    {
        // The full list's size decides, not the shrinking copy's: up to three entries keep their
        // order, more are drawn at random. With five left, 0.5 picks index 2; jmin holds the index
        // in range should the random value reach 1.
        const auto index = recommended.size() <= 3
                               ? 0
                               : juce::jmin (candidates.size() - 1, (size_t) (randomFloat() * (float) candidates.size()));
        shownRecommended.push_back (candidates[index]);
        candidates.erase (candidates.begin() + (long) index);
    }

    addSectionTitle ("Recommended Apps");
    // Ids follow the drawn order, so an id minus firstRecommendedCommandId is an index into
    // shownRecommended.
    for (size_t i = 0; i < shownRecommended.size(); ++i)
        addApplication (shownRecommended[i].name, shownRecommended[i].icon, firstRecommendedCommandId + (int) i);
}

void SxProShareController::clearRows()
{
    if (! built)
        return;

    rows.clear();
    shownRecommended.clear();
    if (inner != nullptr)
        inner->deleteAllChildren();
    // The scroller owns the inner component and deletes it with itself.
    delete scroller;
    // Null pointers turn the add methods into no-ops until the next build.
    scroller = nullptr;
    inner = nullptr;
    resetLayout();
    built = false;
}

void SxProShareController::buttonClicked (juce::Button* button)
{
    if (owner == nullptr || button == nullptr)
        return;
    if (button->getName() == "closeImage")
        owner->shareDialogClosed();
    else
        owner->shareMenuAction (button->getName().getIntValue());
}

void SxProShareController::parentHierarchyChanged()
{
    // A component can take the keyboard focus only while it is showing, so the request made in
    // build is repeated when the list gets a new place in the hierarchy.
    if (isVisible() && getAlpha() > 0.0f && isShowing())
        grabKeyboardFocus();
}

bool SxProShareController::keyPressed (const juce::KeyPress& key)
{
    // Only a bare Escape closes. It counts as handled even without an owner; with a modifier held
    // it is passed on.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && key.getModifiers().isAnyModifierKeyDown() == false)
    {
        if (owner != nullptr)
            owner->shareDialogClosed();
        return true;
    }
    return false;
}
