/*
 * Keeps an ordered list of rows and turns it into positions by running a y coordinate down that
 * list. Adding, inserting or removing a row changes the list and the values stored on the row, but
 * the stack itself is not redone until relayout or animateRows is called. relayout rebuilds the
 * child list and places the rows at once, while animateRows waits on a timer and then moves them
 * towards their targets. Rows need a relayout before they are animated, because the animated pass
 * adds no children.
 */
#include "uikit/SxLayoutController.h"

#include "uikit/SxLayoutComponent.h"
#include "uikit/SxSlider.h"

namespace
{
// Per-row values live in the row's own properties, so they go with the row: a new row never
// inherits the values of one that was removed or deleted.
const juce::Identifier topOffsetKey ("SxLayoutRowTopOffset");
const juce::Identifier gapAfterKey ("SxLayoutRowGapAfter");
const juce::Identifier keepTermsKey ("SxLayoutRowKeepsTerms");

constexpr int emptyRowHeight = 45;

bool isShownRow (juce::Component& row)
{
    return row.isVisible() && row.getAlpha() > 0.0f;
}
} // namespace

SxLayoutController::SxLayoutController (int spacing) : rowSpacing (spacing) {}

SxLayoutController::~SxLayoutController()
{
    // Animations end first, while the rows they move still exist. The next call deletes children
    // only, so it does not reach a row that relayout has not placed yet.
    animator.cancelAllAnimations (true);
    deleteAllChildren();
}

int SxLayoutController::getRowTopOffset (juce::Component* row) const
{
    return row->getProperties().getWithDefault (topOffsetKey, 0);
}

int SxLayoutController::getRowGapAfter (juce::Component* row) const
{
    return row->getProperties().getWithDefault (gapAfterKey, 0);
}

bool SxLayoutController::isKeepingTerms (juce::Component* row) const
{
    return (int) row->getProperties().getWithDefault (keepTermsKey, 0) != 0;
}

void SxLayoutController::mark (juce::Component* row, bool keepOwnTerms)
{
    // False leaves an earlier mark in place instead of clearing it. Since clearRows keeps the
    // marks, a row marked once and added again with false still keeps its terms; removeRow takes
    // the mark away.
    if (keepOwnTerms)
        row->getProperties().set (keepTermsKey, 1);
}

void SxLayoutController::forgetRowValues (juce::Component& row, bool includingMark)
{
    row.getProperties().remove (topOffsetKey);
    row.getProperties().remove (gapAfterKey);

    if (includingMark)
        row.getProperties().remove (keepTermsKey);
}

void SxLayoutController::appendRow (juce::Component* row)
{
    rows.add (row);
}

void SxLayoutController::addRow (juce::Component* row, bool keepOwnTerms)
{
    appendRow (row);
    mark (row, keepOwnTerms);
}

void SxLayoutController::removeRow (juce::Component* row)
{
    if (row == nullptr || ! rows.contains (row))
        return;

    rows.removeAllInstancesOf (row);
    forgetRowValues (*row, true);
}

void SxLayoutController::addFullWidthRow (juce::Component* row, bool keepOwnTerms)
{
    sx::removePositioner (*row);

    // A height of 0 is taken as not sized yet and becomes 45; a height already set is kept.
    if (row->getHeight() == 0)
        row->setSize (getWidth(), emptyRowHeight);

    row->setSize (getWidth(), row->getHeight());
    addRow (row, keepOwnTerms);
}

void SxLayoutController::addTwoColumnRow (juce::Component* first, juce::Component* second, bool keepOwnTerms)
{
    auto* combined = new SxLayoutControllerCombinedComponent();
    // 253 is only a starting width. The new row has no layout expression yet, so the first
    // relayout stretches it across the controller even when keepOwnTerms is true.
    combined->setSize (253, juce::jmax (first->getHeight(), second->getHeight()));
    combined->addAndMakeVisible (first);
    // In a row 410 wide the first control runs from 0 to 200 and the second from 210 to 410, which
    // leaves 10 between them.
    sx::setBounds (*first, sx::format ("0, 0, left + (parent.width/2) - 5, top + %d", first->getHeight()));
    combined->addAndMakeVisible (second);
    sx::setBounds (*second, sx::format ("(parent.width/2) + 5, 0, left + parent.width - left, top + %d",
                                        second->getHeight()));
    addRow (combined, keepOwnTerms);
}

void SxLayoutController::addThreeColumnRow (juce::Component* first, juce::Component* second, juce::Component* third,
                                            bool keepOwnTerms)
{
    auto* combined = new SxLayoutControllerCombinedComponent();
    combined->setSize (253, juce::jmax (first->getHeight(), second->getHeight(), third->getHeight()));
    combined->addAndMakeVisible (first);
    // In a row 300 wide the controls span 0 to 105, 105 to 200 and 200 to 300. Each is placed from
    // 10 to 44 vertically, whatever height it came with.
    sx::setBounds (*first, "0, 10, left + parent.width - (parent.width / 3 * 2) + 5, top + 34");
    combined->addAndMakeVisible (second);
    sx::setBounds (*second, "5 + (parent.width / 3), 10, left + parent.width - 5 - (parent.width / 3 * 2), top +\t34");
    combined->addAndMakeVisible (third);
    sx::setBounds (*third, "(parent.width / 3 * 2), 10, left + parent.width - (parent.width / 3 * 2), top + 34");
    addRow (combined, keepOwnTerms);
}

void SxLayoutController::insertRowAfter (juce::Component* row, juce::Component* reference, bool keepOwnTerms)
{
    const int index = rows.indexOf (reference);

    // A reference that is not in the list gives -1, and the new row goes to the end.
    if (index < 0)
        rows.add (row);
    else
        rows.insert (index + 1, row);

    mark (row, keepOwnTerms);
}

void SxLayoutController::insertRowBefore (juce::Component* row, juce::Component* reference, bool keepOwnTerms)
{
    const int index = rows.indexOf (reference);

    if (index < 0)
        rows.add (row);
    else
        rows.insert (index <= 1 ? 0 : index - 1, row);

    mark (row, keepOwnTerms);
}

void SxLayoutController::insertRowAtTop (juce::Component* row, bool keepOwnTerms)
{
    rows.insert (0, row);
    mark (row, keepOwnTerms);
}

void SxLayoutController::clearRows()
{
    // The values are taken off while the list still names the rows, so each listed row must still
    // be alive here.
    for (auto* row : rows)
        forgetRowValues (*row, false);

    rows.clear();
}

void SxLayoutController::setRowTopOffset (juce::Component* row, int value)
{
    row->getProperties().set (topOffsetKey, value);
}

void SxLayoutController::setRowGapAfter (juce::Component* row, int value)
{
    row->getProperties().set (gapAfterKey, value);
}

SxSlider* SxLayoutController::findSlider (const juce::String& text) const
{
    // IDs match by substring and the first fitting row in list order wins. A matching row of
    // another type is passed over, and controls inside a combined row are not searched.
    for (auto* row : rows)
        if (row->getComponentID().contains (text))
            if (auto* slider = dynamic_cast<SxSlider*> (row))
                return slider;

    return nullptr;
}

juce::Component* SxLayoutController::findRow (const juce::String& text) const
{
    for (auto* row : rows)
        if (row->getComponentID().contains (text))
            return row;

    return nullptr;
}

int SxLayoutController::relayout()
{
    // This detaches the children without deleting them. A row taken out of the list drops off
    // here, and adding the others again in list order makes the child order follow the row order.
    removeAllChildren();
    contentHeight = 0;
    // The total is worked out again below; this pass comes first to refresh the content heights of
    // nested layouts.
    computeHeight();
    int y = topOffset;

    // With spacing 10, no offsets or gaps and heights 45 and 30, the rows land at 0 and 55 and the
    // total is 85, as nothing is added after the last row.
    for (int i = 0; i < rows.size(); ++i)
    {
        auto* row = rows.getUnchecked (i);
        const int rowStart = y;
        // This also shows a row that was hidden, so in this pass only an alpha of 0 keeps a row
        // from taking space.
        addAndMakeVisible (row, -1);
        const int top = y + getRowTopOffset (row);
        row->setTopLeftPosition (0, top);
        const auto expression = sx::getBoundsExpression (*row);

        // A marked row without an expression has no terms to keep, so it is stretched to full
        // width like an unmarked one.
        if (! isKeepingTerms (row) || expression.isEmpty())
        {
            sx::removePositioner (*row);

            if (row->getHeight() == 0)
                row->setSize (row->getWidth(), emptyRowHeight);

            sx::setBounds (*row, sx::format ("0, %d, left + parent.width, top + %d", top, row->getHeight()));
        }
        else
        {
            // The row keeps its own left, right and bottom terms; only its top changes.
            juce::StringArray parts;
            parts.addTokens (expression, ",", {});

            // With top 55, "10, 0, parent.width - 10, top + 30" gets 55 as its second term. The
            // bottom has to be written relative to top for the height to survive the move. A term
            // with a comma of its own gives more than four parts, and the expression is then left
            // as it is.
            if (parts.size() == 4)
                sx::setBounds (*row, parts[0] + ", " + juce::String (top) + ", " + parts[2] + ", " + parts[3]);
        }

        y = top + row->getHeight();

        if (i < rows.size() - 1)
            y += getRowGapAfter (row) + rowSpacing;

        // A fully transparent row is placed but takes no space.
        if (row->getAlpha() == 0.0f)
            y = rowStart;
    }

    contentHeight = y;
    return contentHeight;
}

void SxLayoutController::computeHeight()
{
    contentHeight = 0;
    int y = topOffset;

    for (int i = 0; i < rows.size(); ++i)
    {
        auto* row = rows.getUnchecked (i);
        int height = row->getHeight();

        if (auto* layout = dynamic_cast<SxLayoutComponent*> (row))
        {
            layout->refreshContentHeight();

            // An inner controller with rows supplies its own total; otherwise the component's
            // present height counts.
            if (auto* inner = layout->getController(); inner != nullptr && ! inner->rows.isEmpty())
                height = inner->contentHeight;
        }
        else if (auto* nested = dynamic_cast<SxLayoutController*> (row))
        {
            nested->computeHeight();
            height = nested->contentHeight;
        }

        y += getRowTopOffset (row) + height;

        if (i < rows.size() - 1)
            y += getRowGapAfter (row) + rowSpacing;
    }

    contentHeight = y;
}

void SxLayoutController::animateRows (int milliseconds, bool animate)
{
    // A new call replaces one that is still waiting. With animate false it only cancels that one
    // and stores the duration.
    for (int id : { 100, 105, 106, (int) animatedRelayoutTimer, (int) sequenceEndTimer })
        stopTimer (id);

    animationDuration = milliseconds;

    // A duration of 200 waits 200 ms, but from 300 up the wait is 250 less than the duration, so
    // 300 waits 50. The lower limit of 1 covers a duration of 0.
    if (animate)
        startTimer (animatedRelayoutTimer, juce::jmax (1, delayFor (milliseconds)));
}

void SxLayoutController::timerCallback (int timerId)
{
    // MultiTimer timers repeat, so stopping the timer first makes each start fire once.
    stopTimer (timerId);

    if (timerId == animatedRelayoutTimer)
    {
        animatedRelayout (animationDuration, easeInBack);
        startTimer (sequenceEndTimer, juce::jmax (1, delayFor (animationDuration)));
    }
}

void SxLayoutController::animatedRelayout (int milliseconds, int easeType)
{
    contentHeight = 0;
    computeHeight();
    int y = topOffset;

    for (auto* row : rows)
    {
        if (auto* combined = dynamic_cast<SxLayoutControllerCombinedComponent*> (row))
        {
            bool anyShown = false;

            // A combined row counts as shown when at least one of its controls is. A row that is
            // skipped adds neither height nor spacing, so the rows below close up.
            for (auto* control : combined->getChildren())
                anyShown = anyShown || isShownRow (*control);

            if (! anyShown)
                continue;
        }
        else if (! isShownRow (*row))
        {
            continue;
        }

        const int top = y + getRowTopOffset (row);
        juce::Rectangle<int> target;

        if (isKeepingTerms (row) && sx::getBoundsExpression (*row).isNotEmpty())
        {
            target = { row->getX(), top, row->getWidth(), row->getHeight() };
        }
        else
        {
            // The row gives up its expression for a plain rectangle here; the next relayout gives
            // it one again.
            sx::removePositioner (*row);
            const int parentWidth = row->getParentComponent() != nullptr ? row->getParentComponent()->getWidth() : 0;
            target = { 0, top, parentWidth, row->getHeight() == 0 ? emptyRowHeight : row->getHeight() };
        }

        if (milliseconds > 5)
            animator.animateComponent (row, target, milliseconds, false, easeType, row->getAlpha(), 0.5, 0.5);
        else
            row->setBounds (target);

        y = top + target.getHeight() + getRowGapAfter (row) + rowSpacing;
    }

    contentHeight = y;
}
