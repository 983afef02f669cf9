/*
 * Gives drop-down sheets their two buttons, their movement and their keyboard handling as free
 * functions that keep no state. The sheet passes itself, its listener and its animator in, and the
 * button pair returned by addOkCancelButtons can be handed back to handleKey.
 */
#include "uikit/SxSheetDialog.h"

#include "uikit/SxComponent.h"
#include "uikit/SxRoundRectangleButton.h"

std::pair<juce::Button*, juce::Button*> sxsheet::addOkCancelButtons (juce::Component& sheet, juce::Button::Listener& listener, int y)
{
    auto* ok = new SxRoundRectangleButton ("savePresetDoneButton", "Ok", {}, 3, argb::pack (255, 79, 195, 212),
                                           argb::pack (255, 79, 195, 212), argb::pack (255, 81, 196, 212),
                                           argb::pack (255, 61, 176, 192));
    ok->addListener (&listener);
    sheet.addAndMakeVisible (ok);
    // The sheet needs its width beforehand. At 300 wide, Ok spans 155 to 226 and Cancel 74 to 145,
    // a gap of 10 around the middle.
    ok->setBounds (sheet.getWidth() / 2 + 5, y, 71, 22);

    auto* cancel = new SxRoundRectangleButton ("cancelPresetDoneButton", "Cancel", {}, 3, argb::pack (255, 75, 75, 75),
                                               argb::pack (255, 75, 75, 75), argb::pack (255, 79, 195, 212),
                                               argb::pack (255, 59, 59, 59));
    cancel->addListener (&listener);
    sheet.addAndMakeVisible (cancel);
    cancel->setBounds (sheet.getWidth() / 2 - 76, y, 71, 22);
    return { ok, cancel };
}

void sxsheet::slideIn (EaseComponentAnimator& animator, juce::Component& sheet)
{
    sx::removePositioner (sheet);
    // A 200-pixel sheet at y -200 comes to rest at -24. The hidden strip leaves the bounce up to
    // 24 pixels of overshoot before the sheet's top edge shows.
    animator.animateComponent (&sheet, sheet.getBounds().withY (sheet.getY() + sheet.getHeight() - 24), 450, false,
                               easeOutBack, 1.0f, 0.0, 0.0);
}

void sxsheet::slideOut (EaseComponentAnimator& animator, juce::Component& sheet)
{
    sx::removePositioner (sheet);
    // From -24 that sheet goes to -271, which is 71 pixels above where slideIn began.
    animator.animateComponent (&sheet, sheet.getBounds().withY (sheet.getY() - sheet.getHeight() - 47), 400, false,
                               easeInBack, 1.0f, 0.5, 0.5);
}

// Calls the listener directly, so the buttons' enablement and other listeners play no part. Key
// comparison includes modifiers: Shift+Return is not handled.
bool sxsheet::handleKey (const juce::KeyPress& key, juce::Button::Listener& listener, juce::Button* ok, juce::Button* cancel)
{
    if (key == juce::KeyPress (juce::KeyPress::escapeKey))
    {
        listener.buttonClicked (cancel);
        return true;
    }
    if (key == juce::KeyPress (juce::KeyPress::returnKey))
    {
        listener.buttonClicked (ok);
        return true;
    }
    return false;
}
