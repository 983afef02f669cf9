#pragma once

#include "uikit/SxCallOutBox.h"
#include "uikit/SxComponent.h"
#include "uikit/SxImageButton.h"
#include "uikit/SxScroller.h"

#include <memory>
#include <vector>

class SxPopoverComboBox;

/** How a popover list reports a choice, or that it was closed without one. */
class SxPopoverComboBoxCallback
{
public:
    virtual void popoverItemChosen (SxPopoverComboBox* box, int index) = 0;
    virtual void popoverClosed (SxPopoverComboBox* box) { juce::ignoreUnused (box); }

protected:
    ~SxPopoverComboBoxCallback() = default;
};

/** A list of choices shown in a call-out: one image button with a text label per item; a click
    on an item reports its index. Each box shows its popover once; the owner deletes the box. */
class SxPopoverComboBox : public SxComponent,
                          public juce::Button::Listener,
                          public SxControlChangedCallback
{
public:
    SxPopoverComboBox (const juce::String& name, int width, int maxHeight, bool verticalOnly);
    ~SxPopoverComboBox() override;

    void buttonClicked (juce::Button* button) override;
    virtual void setItemHeight (int height) { itemHeight = height; }
    void controlChanged (juce::Component* control) override;

    /** An item whose button shows the highlight art under the mouse only. */
    virtual void addItem (const juce::String& text);

    /** An item whose button shows its own picture. */
    virtual void addItem (const juce::String& text, const juce::Image& image);

    /** Opens the call-out pointing at the target; modal until an item is chosen or it is
        dismissed. */
    virtual void showPopover (juce::Component& target);

    /** Enables or disables every item with that text. */
    virtual void setItemEnabled (const juce::String& text, bool enabled);

    /** One choice: its text and the button that shows it in the list. */
    class Item
    {
    public:
        Item (const juce::String& itemText, std::unique_ptr<SxImageButton> itemButton)
            : text (itemText), button (std::move (itemButton))
        {
        }

        Item (Item&&) = default;
        Item& operator= (Item&&) = default;

        const juce::String& getText() const noexcept { return text; }
        SxImageButton* getButton() const noexcept { return button.get(); }

    private:
        juce::String text;
        std::unique_ptr<SxImageButton> button;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Item)
    };

    /** The items in the order they were added. */
    const std::vector<Item>& getItems() const noexcept { return items; }

    /** Told of the choice, or that the popover closed without one; not owned. */
    void setCallback (SxPopoverComboBoxCallback* newCallback) noexcept { callback = newCallback; }
    SxPopoverComboBoxCallback* getCallback() const noexcept { return callback; }

    /** While the popover shows: its call-out, the scroller of the list and the list itself. */
    SxCallOutBox* getCallOutBox() const noexcept { return callOutBox.get(); }
    SxScroller* getScroller() const noexcept { return scroller.get(); }
    SxComponent* getContent() const noexcept { return content.getComponent(); }

private:
    const int width, maxHeight;
    const bool verticalOnly;
    int itemHeight = 32;
    std::vector<Item> items;
    SxPopoverComboBoxCallback* callback = nullptr;
    std::unique_ptr<SxCallOutBox> callOutBox;
    std::unique_ptr<SxScroller> scroller;
    juce::Component::SafePointer<SxComponent> content; // the scroller's viewed component, owned by it

    void appendItem (const juce::String& text, const juce::Image& image, float normalOpacity);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPopoverComboBox)
};
