// The tools on the picture that the main component makes and switches: the spotlight tool of
// the effects' tool rows and the pan tool the space bar holds.

#include "app/GenericAppComponent.h"

#include "app/SxEllipseTool.h"
#include "layers/SxEllipseToolCallback.h"
#include "uikit/KitControlsArt.h"
#include "uikit/KitToolRowArt.h"

std::unique_ptr<SxTool> GenericAppComponent::createEllipseTool (SxEllipseToolCallback& effect)
{
    auto tool = std::make_unique<SxEllipseTool> ("ellipseTool", SX_KIT_ART (spotlightTool), SX_KIT_ART (spotlightToolOver),
                                                 SX_KIT_ART (spotlightToolDown));
    tool->setCallback (&effect);
    tool->setMaximumCount (4);
    return tool;
}

void GenericAppComponent::forgetCurrentTool (SxTool* tool)
{
    if (tool == nullptr || tool != currentTool.getComponent())
        return;

    currentTool = nullptr;
    if (auto* document = getDocument())
        document->setCurrentTool (nullptr);
}

bool GenericAppComponent::keyStateChanged (bool isKeyDown)
{
    juce::ignoreUnused (isKeyDown);

    if (juce::Component::getCurrentlyModalComponent() != nullptr)
        return false;

    // One Tab press toggles the panels once: only its going down counts, however often the
    // key state is reported while it is held.
    const bool tabNowDown = juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::tabKey);
    const bool tabPressed = tabNowDown && ! tabDown;
    tabDown = tabNowDown;
    if (tabNowDown)
    {
        if (! controlsEnabled)
            return false;
        if (tabPressed)
            togglePanels();
        return true;
    }

    auto* document = getDocument();
    if (document == nullptr || document->getSourceImage() == nullptr || (! controlsEnabled && ! exclusiveMode))
        return true;

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    const bool held = juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey)
                      && dynamic_cast<juce::TextEditor*> (focused) == nullptr;

    if (held)
    {
        if (panTool != nullptr && ! panTool->isSelected())
        {
            toolBeforeSpaceBar = currentTool;
            selectTool (panTool);
            spaceBarPanning = true;
        }
        return true;
    }

    if (spaceBarPanning)
    {
        // The tool may have gone with its effect's controls meanwhile: then the pan tool stays.
        auto* previous = toolBeforeSpaceBar.getComponent();
        selectTool (previous != nullptr ? previous : panTool);
        spaceBarPanning = false;
        toolBeforeSpaceBar = nullptr;
    }
    return true;
}
