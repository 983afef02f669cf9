/*
 * Places a call-out bubble beside a target, draws it and handles its dismissal. Placement picks a
 * side, stores the arrow's tip and moves the box, which rebuilds the outline used for both
 * painting and hit testing. A release outside, Escape and hiding lead to one handler that ends the
 * modal state, hides the box and tells the owner. A box to be deleted waits in a list that a later
 * message or the clean-up call empties.
 */
#include "uikit/SxCallOutBox.h"

#include "uikit/SxAppContext.h"

#include <algorithm>
#include <vector>

SxCallOutBox::SxCallOutBox (juce::Component& content, juce::Rectangle<int> area, juce::Component* parent,
                            bool verticalOnlyPlacement)
    : juce::CallOutBox (content, area, parent),
      juce::ComponentMovementWatcher (this),
      verticalOnly (verticalOnlyPlacement)
{
    sx::watchReleasesOutsideModal();
    const auto fitIn = parent != nullptr ? parent->getLocalBounds()
                                         : juce::Desktop::getInstance().getDisplays().getDisplayForRect (area)->userArea;
    // The overrides of this class do not run while the base class is being constructed, so this
    // call gives the first arrow tip and outline.
    place (area, fitIn);
}

SxCallOutBox::~SxCallOutBox() = default;

void SxCallOutBox::refreshPosition()
{
    place (targetArea, availableArea);
}

namespace
{
struct WaitingBox
{
    // Identifies a box without its address, which a newer box could reuse once this one is
    // deleted.
    uint64_t number;
    std::unique_ptr<SxCallOutBox> box;
};

/** The boxes handed to deleteSoon whose message has not come yet (message thread only). Never
    destroyed itself: a box still here at exit must not be deleted after the framework. */
std::vector<WaitingBox>& waitingBoxes()
{
    static auto* boxes = new std::vector<WaitingBox>();
    return *boxes;
}
} // namespace

void SxCallOutBox::deleteSoon (std::unique_ptr<SxCallOutBox> box)
{
    if (box == nullptr)
        return;

    box->owner = nullptr;

    if (! box->dismissed)
    {
        // The flag must be up before the box is hidden below; otherwise the visibility callback
        // would start a normal dismissal.
        box->dismissed = true;

        if (box->isCurrentlyModal (false))
            if (auto* app = SxAppContext::getInstance())
                app->exitModalComponent (box.get());
    }

    box->setVisible (false);
    static uint64_t lastNumber = 0;
    const auto number = ++lastNumber;
    waitingBoxes().push_back ({ number, std::move (box) });
    juce::MessageManager::callAsync ([number] {
        auto& boxes = waitingBoxes();
        const auto found = std::find_if (boxes.begin(), boxes.end(), [number] (const auto& b) { return b.number == number; });
        if (found == boxes.end())
            return; // deleted with the window already
        // The box leaves the list before it is destroyed: doomed dies at the end of the lambda, so
        // a destructor that queues another box finds the list intact.
        const auto doomed = std::move (found->box);
        boxes.erase (found);
    });
}

void SxCallOutBox::deleteWaitingBoxes()
{
    // The boxes die in a local list, so one queued by their destructors joins the static list, not
    // the one being cleared.
    auto boxes = std::move (waitingBoxes());
    waitingBoxes().clear();
    boxes.clear();
}

void SxCallOutBox::inputReleasedWhenModal()
{
    if (dismissed)
        return;

    // Set before hiding, since setVisible can come back here through componentVisibilityChanged.
    dismissed = true;
    auto* app = SxAppContext::getInstance();

    // While quitting, the box is just marked: this handler neither hides it, ends its modal state
    // nor tells its owner.
    if (app != nullptr && app->isQuitting())
        return;

    if (app != nullptr)
        app->exitModalComponent (this);

    setVisible (false);

    if (auto* told = std::exchange (owner, nullptr))
        told->controlChanged (this); // the owner may delete this box: nothing follows
}

void SxCallOutBox::componentVisibilityChanged()
{
    if (! isShowing() && ! dismissed)
        inputReleasedWhenModal();
}

bool SxCallOutBox::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    inputReleasedWhenModal();
    return true;
}

bool SxCallOutBox::canModalEventBeSentToComponent (const juce::Component* target)
{
    auto* app = SxAppContext::getInstance();
    return allowDocumentEvents && app != nullptr && target != nullptr && target == app->getDocumentView();
}

void SxCallOutBox::inputAttemptWhenModal()
{
    // A press outside neither beeps nor raises the box: its release dismisses it. With no
    // button down the framework is asking about a drop, which counts as that release.
    if (juce::Desktop::getInstance().getNumDraggingMouseSources() == 0)
        inputReleasedWhenModal();
}

void SxCallOutBox::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour::greyLevel (0.23f).withAlpha (backgroundAlpha));
    g.fillPath (outline);
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.strokePath (outline, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

bool SxCallOutBox::hitTest (int x, int y)
{
    return outline.contains ((float) x, (float) y);
}

void SxCallOutBox::resized()
{
    juce::CallOutBox::resized();
    rebuildOutline();
}

void SxCallOutBox::moved()
{
    juce::CallOutBox::moved();
    // The arrow's tip is kept in the parent's coordinates, so a move shifts it within the box and
    // the old outline no longer fits.
    rebuildOutline();
}

void SxCallOutBox::childBoundsChanged (juce::Component*)
{
    if (! targetArea.isEmpty() || ! availableArea.isEmpty())
        refreshPosition();
}

void SxCallOutBox::place (juce::Rectangle<int> areaToPointTo, juce::Rectangle<int> areaToFitIn)
{
    // The framework's own placement (below, right, left, above; the nearest to the target
    // wins, a side whose ideal line misses the usable area counts 1000 farther), with only
    // below and above tried for vertical-only boxes.
    targetArea = areaToPointTo;
    availableArea = areaToFitIn;

    auto* content = getNumChildComponents() > 0 ? getChildComponent (0) : nullptr;

    if (content == nullptr)
        return;

    const int borderSpace = getBorderSize();
    auto newBounds = juce::Rectangle<int> (content->getWidth() + borderSpace * 2, content->getHeight() + borderSpace * 2);

    const int hw = newBounds.getWidth() / 2;
    const int hh = newBounds.getHeight() / 2;
    const auto hwReduced = (float) (hw - borderSpace * 2);
    const auto hhReduced = (float) (hh - borderSpace * 2);
    const auto arrowIndent = (float) borderSpace - arrowSize;

    const juce::Point<float> targets[4] = { { (float) targetArea.getCentreX(), (float) targetArea.getBottom() },
                                            { (float) targetArea.getRight(), (float) targetArea.getCentreY() },
                                            { (float) targetArea.getX(), (float) targetArea.getCentreY() },
                                            { (float) targetArea.getCentreX(), (float) targetArea.getY() } };

    // Each line is where the box's centre may lie for one side. With a border of 20 and content
    // 200 x 100 the box is 240 x 140, so hw is 120, hh 70 and arrowIndent 4. Below a target ending
    // at y = 50 the centre runs along 50 + 70 - 4 = 116: the box starts at 46 and its content at
    // 66, leaving 16 for the arrow.
    const juce::Line<float> lines[4] = {
        { targets[0].translated (-hwReduced, (float) hh - arrowIndent), targets[0].translated (hwReduced, (float) hh - arrowIndent) },
        { targets[1].translated ((float) hw - arrowIndent, -hhReduced), targets[1].translated ((float) hw - arrowIndent, hhReduced) },
        { targets[2].translated (-((float) hw - arrowIndent), -hhReduced), targets[2].translated (-((float) hw - arrowIndent), hhReduced) },
        { targets[3].translated (-hwReduced, -((float) hh - arrowIndent)), targets[3].translated (hwReduced, -((float) hh - arrowIndent)) }
    };

    // A centre inside this area keeps the whole box in view: for a 240 x 140 box in 800 x 600, x
    // runs from 120 to 680 and y from 70 to 530.
    const auto centrePointArea = areaToFitIn.reduced (hw, hh).toFloat();
    const auto targetCentre = targetArea.getCentre().toFloat();
    float nearest = 1.0e9f;

    for (int i = 0; i < 4; ++i)
    {
        if (verticalOnly && (i == 1 || i == 2))
            continue;

        const juce::Line<float> constrainedLine (centrePointArea.getConstrainedPoint (lines[i].getStart()),
                                                 centrePointArea.getConstrainedPoint (lines[i].getEnd()));
        const auto centre = constrainedLine.findNearestPointTo (targetCentre);
        auto distance = centre.getDistanceFrom (targets[i]);

        if (! centrePointArea.intersects (lines[i]))
            distance += 1000.0f;

        // On a tie the side tried earlier stays, so below wins over above.
        if (distance < nearest)
        {
            nearest = distance;
            arrowPoint = targets[i];
            newBounds.setPosition ((int) (centre.x - (float) hw), (int) (centre.y - (float) hh));
        }
    }

    // Setting equal bounds would trigger neither resized nor moved, yet the arrow's tip may have
    // changed, so the outline is rebuilt directly.
    if (newBounds == getBounds())
        rebuildOutline();
    else
        setBounds (newBounds);
}

void SxCallOutBox::rebuildOutline()
{
    outline.clear();
    auto* content = getNumChildComponents() > 0 ? getChildComponent (0) : nullptr;

    if (content == nullptr)
        return;

    // Subtracting the box's position turns the tip into local coordinates: a tip at y = 50 with
    // the box at 46 lies at 4. The arrow's base is 16 * 0.7 = 11.2 wide.
    outline.addBubble (content->getBounds().toFloat().expanded (4.5f, 4.5f), getLocalBounds().toFloat(),
                       arrowPoint - getPosition().toFloat(), getLookAndFeel().getCallOutBoxCornerSize (*this),
                       arrowSize * 0.7f);
    repaint();
}
