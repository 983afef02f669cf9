#pragma once

#include "uikit/EaseComponentAnimator.h"
#include "uikit/SxComponent.h"

class SxSlider;

/** The row made of two or three controls side by side. */
class SxLayoutControllerCombinedComponent : public SxComponent
{
public:
    SxLayoutControllerCombinedComponent() : SxComponent (juce::String()) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLayoutControllerCombinedComponent)
};

/** Stacks a panel's controls in rows, top to bottom, placing each with a layout expression so
    that it follows the controller's width, and reports the total height. A row becomes a child
    of the controller (and is deleted with it) when relayout first places it.
*/
class SxLayoutController : public juce::Component,
                           public juce::MultiTimer
{
public:
    enum TimerIds
    {
        animatedRelayoutTimer = 110,
        sequenceEndTimer = 120
    };

    explicit SxLayoutController (int rowSpacing);
    ~SxLayoutController() override;

    void paint (juce::Graphics&) override {}

    virtual void appendRow (juce::Component* row);
    virtual void addRow (juce::Component* row, bool keepOwnTerms);
    /** Takes every occurrence out of the rows and forgets the row's offsets, gap and mark; the
        row stays a child until the next relayout, then belongs to the caller. */
    virtual void removeRow (juce::Component* row);
    virtual void addFullWidthRow (juce::Component* row, bool keepOwnTerms);
    virtual void addTwoColumnRow (juce::Component* first, juce::Component* second, bool keepOwnTerms);
    virtual void addThreeColumnRow (juce::Component* first, juce::Component* second, juce::Component* third,
                                    bool keepOwnTerms);
    virtual void insertRowAfter (juce::Component* row, juce::Component* reference, bool keepOwnTerms);
    /** Lands directly before the reference only when that is the first or second row;
        otherwise one row higher up. Callers place rows by this rule. */
    virtual void insertRowBefore (juce::Component* row, juce::Component* reference, bool keepOwnTerms);
    virtual void insertRowAtTop (juce::Component* row, bool keepOwnTerms);
    /** Empties the rows with their offsets and gaps; the keep-terms marks stay. */
    virtual void clearRows();
    virtual void setRowTopOffset (juce::Component* row, int value);
    virtual void setRowGapAfter (juce::Component* row, int value);
    virtual SxSlider* findSlider (const juce::String& text) const;
    virtual juce::Component* findRow (const juce::String& text) const;
    virtual int relayout();
    virtual void computeHeight();
    void timerCallback (int timerId) override;

    /** Moves the rows to their new places with the animator after a short delay. */
    void animateRows (int milliseconds, bool animate);

    int getRowTopOffset (juce::Component* row) const;
    int getRowGapAfter (juce::Component* row) const;
    bool isKeepingTerms (juce::Component* row) const;

    const juce::Array<juce::Component*>& getRows() const noexcept { return rows; }
    int getRowSpacing() const noexcept { return rowSpacing; }
    /** The space above the first row. */
    void setTopOffset (int offset) noexcept { topOffset = offset; }
    int getTopOffset() const noexcept { return topOffset; }
    /** The rows' height as the last relayout or computeHeight found it. */
    int getContentHeight() const noexcept { return contentHeight; }
    /** The length the last animateRows asked for. */
    int getAnimationDuration() const noexcept { return animationDuration; }
    EaseComponentAnimator& getAnimator() noexcept { return animator; }

private:
    juce::Array<juce::Component*> rows;
    int rowSpacing;
    int topOffset = 0;
    int contentHeight = 0;
    int animationDuration = 300;
    EaseComponentAnimator animator;

    void mark (juce::Component* row, bool keepOwnTerms);
    void forgetRowValues (juce::Component& row, bool includingMark);
    void animatedRelayout (int milliseconds, int easeType);
    int delayFor (int milliseconds) const { return milliseconds < 300 ? milliseconds : milliseconds - 250; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLayoutController)
};
