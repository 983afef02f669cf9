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

    SxTabLayerSelection* layerManager = nullptr;
    SxTool* currentTool = nullptr;
    SxComponent* blockingComponent = nullptr;
    SxComponent* toolInsideUIComponent = nullptr;

private:
    /** Takes the shown tools and the shown options panel out without deleting them. */
    void releaseBorrowedComponents();

    juce::Component* divider = nullptr;
    std::vector<juce::Component::SafePointer<SxTool>> shownTools;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxToolTabController)
};
