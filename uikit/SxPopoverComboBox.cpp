/*
 * Collects choices as text and button pairs and shows them as a scrolling list in a modal
 * call-out. showPopover moves the buttons into the scroller's content and wraps the scroller in
 * the call-out; a click comes back through buttonClicked, a dismissal through controlChanged. The
 * items own the buttons, while the content is only their parent for a time. The buttons must
 * therefore leave the content before it is cleared or destroyed.
 */
#include "uikit/SxPopoverComboBox.h"

#include "uikit/KitPopoverArt.h"
#include "uikit/SxAppContext.h"
#include "uikit/SxImageComponent.h"
#include "uikit/SxLabel.h"

SxPopoverComboBox::SxPopoverComboBox (const juce::String& name, int listWidth, int listMaxHeight, bool vertical)
    : SxComponent (name), width (listWidth), maxHeight (listMaxHeight), verticalOnly (vertical)
{
}

SxPopoverComboBox::~SxPopoverComboBox()
{
    // The call-out was built around the scroller, so it is given up before the scroller is
    // destroyed.
    SxCallOutBox::deleteSoon (std::move (callOutBox));

    // The item buttons live inside the content; the items only keep them for the list.
    for (auto& item : items)
    {
        // A kit component deletes its children with itself, so a button left inside would be
        // deleted twice: once with the content and again with its item.
        if (auto* parent = item.getButton()->getParentComponent())
            parent->removeChildComponent (item.getButton());
    }

    scroller.reset();
}

void SxPopoverComboBox::addItem (const juce::String& text)
{
    // Zero opacity at rest hides the art, and it appears fully under the mouse or while pressed.
    appendItem (text, kitart::load (kitart::popoverItemHighlight, kitart::popoverItemHighlightSize), 0.0f);
}

void SxPopoverComboBox::addItem (const juce::String& text, const juce::Image& image)
{
    appendItem (text, image, 0.9f);
}

void SxPopoverComboBox::appendItem (const juce::String& text, const juce::Image& image, float normalOpacity)
{
    // The name is the item's position, taken before the item is appended: "0" for the first.
    // buttonClicked reads it back, so items must not be reordered or removed.
    auto button = std::make_unique<SxImageButton> (juce::String ((int) items.size()));
    const auto none = juce::Colours::transparentBlack;
    button->setImages (false, true, false, image, normalOpacity, none, image, 1.0f, none, image, 1.0f, none);
    button->addListener (this);
    button->setEnabled (true);
    items.emplace_back (text, std::move (button));
}

void SxPopoverComboBox::setItemEnabled (const juce::String& text, bool enabled)
{
    for (auto& item : items)
        if (item.getText() == text)
            item.getButton()->setEnabled (enabled);
}

void SxPopoverComboBox::showPopover (juce::Component& target)
{
    auto* app = SxAppContext::getInstance();

    if (app == nullptr)
        return;

    const int count = (int) items.size();
    // Three pixels between rows hold the separator. At the default height of 32, five items need
    // 35 * 5 = 175; with a maximum of 120 the view stops there and the rest scrolls.
    const int h = std::min ((itemHeight + 3) * count, maxHeight);

    if (scroller == nullptr)
    {
        scroller = std::make_unique<SxScroller> ("SxPopoverComponentScroller");
        scroller->setInterceptsMouseClicks (true, true);
        scroller->setScrollBarsShown (true, false);
        scroller->setScrollBarThickness (10);
        scroller->setHorizontal (false);
        scroller->setBounds (0, 0, width, h);
        auto* inside = new SxComponent ("SxLayoutComponentScrollerInsideComponent");
        scroller->setViewedComponent (inside, true);
        // With nested children included, the scroller also hears the mouse while it is over an
        // item's button.
        inside->addMouseListener (scroller.get(), true);
        content = inside;
    }

    // Takes the buttons out first, because deleteAllChildren below would delete objects the items
    // still own.
    for (auto& item : items)
        content->removeChildComponent (item.getButton());

    content->deleteAllChildren();
    content->setSize (width, (itemHeight + 3) * count);
    const auto separatorArt = kitart::load (kitart::popoverItemSeparator, kitart::popoverItemSeparatorSize);

    for (int i = 0, y = 0; i < count; ++i, y += itemHeight + 3)
    {
        auto* button = items[(size_t) i].getButton();
        content->addAndMakeVisible (button);
        button->setBounds (0, y, content->getWidth(), itemHeight);
        // The button is owned by its item, so its label must go with the button.
        button->deleteAllChildren();

        sx::addItemCaption (*button, "popovercomboBoxLabel" + juce::String (i), items[(size_t) i].getText());

        auto* separator = new SxImageComponent ({});
        separator->setImage (separatorArt, juce::RectanglePlacement::stretchToFit);
        separator->setInterceptsMouseClicks (false, false);
        content->addAndMakeVisible (separator);
        // The first button covers 0 to 32, its separator starts at 33 and the next button at 35.
        separator->setBounds (3, y + itemHeight + 1, content->getWidth() - 6, separatorArt.getHeight() / 2);
    }

    auto& window = app->getMainWindow();
    // The target's bounds are relative to its parent, so they are converted from the parent's
    // space and not from the target's own.
    const auto area = window.getLocalArea (target.getParentComponent(), target.getBounds());
    SxCallOutBox::deleteSoon (std::move (callOutBox));
    callOutBox = std::make_unique<SxCallOutBox> (*scroller, area, &window, verticalOnly);
    callOutBox->setOwner (this);
    callOutBox->setBackgroundAlpha (1.0f);
    app->enterModalComponent (callOutBox.get(), false);
}

void SxPopoverComboBox::buttonClicked (juce::Button* button)
{
    const int index = button->getName().getIntValue();

    // The callback may delete this box, so no member may be touched after the call until this
    // pointer has been checked.
    juce::Component::SafePointer<SxPopoverComboBox> self (this);

    if (callback != nullptr)
        callback->popoverItemChosen (this, index);

    if (self == nullptr)
        return; // the owner deleted the box, and its call-out with it

    if (callOutBox != nullptr)
    {
        if (auto* app = SxAppContext::getInstance())
            app->exitModalComponent (callOutBox.get());

        callOutBox->setDismissed (true); // chosen, not dismissed: nothing more to report
        SxCallOutBox::deleteSoon (std::move (callOutBox));
    }
}

void SxPopoverComboBox::controlChanged (juce::Component*)
{
    // The call-out reports here because showPopover made this box its owner. After a choice,
    // buttonClicked marks it as dismissed so that the same popover is not also reported as closed.
    if (callback != nullptr)
        callback->popoverClosed (this);
}
