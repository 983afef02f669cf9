#pragma once

#include "uikit/SxComponent.h"
#include "uikit/SxMainTabComponentCallback.h"
#include "uikit/SxTabLayer.h"
#include "uikit/SxTool.h"

/** Told by the main tab controller; nothing in the program calls it. */
class SxMainTabControllerCallback
{
public:
    virtual ~SxMainTabControllerCallback() = default;
    virtual void mainTabControllerChanged() {}
};

/** The strip of tool buttons of the main component and of the selected layer, followed by the
    current tool's options panel; blocked by an overlay while disabled. The tools and their
    panels belong to the main component and the layers: the strip only shows them. */
class SxToolTabController : public SxComponent,
                            public SxToolCallback,
                            public SxControlChangedCallback,
                            public SxMainTabControllerCallback
{
public:
    explicit SxToolTabController (SxTabLayerSelection* layerManager);
    ~SxToolTabController() override;

    void setEnabled (bool shouldBeEnabled) override;
    void controlChanged (juce::Component*) override {}
    void toolSelectionChanged (SxTool* tool, bool selected) override;
    virtual void build (bool showLayerTools, bool showOptions);

    /** The general tool the strip selects when it is built; watched, not owned. */
    SxTool* getCurrentTool() const noexcept { return currentTool.getComponent(); }
    void setCurrentTool (SxTool* tool) noexcept { currentTool = tool; }

    /** The overlay that blocks the strip while it is disabled; null while enabled. */
    SxComponent* getBlockingComponent() const noexcept { return blockingComponent.getComponent(); }

    /** The holder of the current tool's options panel; null before the strip is built. */
    SxComponent* getToolInsideUIComponent() const noexcept { return toolInsideUIComponent.getComponent(); }

private:
    /** Takes the shown tools and the shown options panel out without deleting them. */
    void releaseBorrowedComponents();

    SxTabLayerSelection* const layerManager;
    juce::Component::SafePointer<SxTool> currentTool;
    // Children of the strip, deleted with it.
    juce::Component::SafePointer<SxComponent> blockingComponent;
    juce::Component::SafePointer<SxComponent> toolInsideUIComponent;
    juce::Component::SafePointer<juce::Component> divider;
    std::vector<juce::Component::SafePointer<SxTool>> shownTools;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxToolTabController)
};
