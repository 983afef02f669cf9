#pragma once

#include "KitTestHost.h"
#include "uikit/EaseComponentAnimator.h"
#include "uikit/SxTool.h"

#include <string>
#include <vector>

/** The kit test host with what the controls reach beyond the base: a document view, the
    main component's own control handler and its tools. */
class ControlsTestHost : public KitTestHost
{
public:
    explicit ControlsTestHost (int width = 800, int height = 500) : KitTestHost (width, height)
    {
        documentView.setBounds (0, 33, width, height - 33);
        documentView.setWantsKeyboardFocus (true);
        addAndMakeVisible (documentView);
    }

    juce::Component* getDocumentView() override { return &documentView; }
    void controlChanged (juce::Component* control) override { controlsChanged.push_back (control); }
    SxTool* getPanTool() override { return panTool; }
    void selectTool (SxTool* tool) override { selectedTools.push_back (tool); }
    std::vector<SxTool*> getGeneralTools() override { return generalTools; }

    juce::Component documentView;
    std::vector<juce::Component*> controlsChanged;
    SxTool* panTool = nullptr;
    std::vector<SxTool*> generalTools;
    std::vector<SxTool*> selectedTools;
};

/** Drives an animator on a clock the test moves. */
struct SteppedClock
{
    explicit SteppedClock (EaseComponentAnimator& a) : animator (a)
    {
        animator.setClock ([this] { return now; });
    }

    void advance (int ms)
    {
        now += (juce::uint32) ms;
        animator.timerCallback();
    }

    EaseComponentAnimator& animator;
    juce::uint32 now = 1000;
};

/** Notes the deletion of each watched component, in order, in a log that a test may also
    write its own entries to. */
struct DeletionLog : private juce::ComponentListener
{
    ~DeletionLog() override
    {
        for (auto& w : watched)
            if (w.alive != nullptr)
                w.alive->removeComponentListener (this);
    }

    void watch (juce::Component& component, const std::string& name)
    {
        watched.push_back ({ &component, &component, name });
        component.addComponentListener (this);
    }

    std::vector<std::string> events;

private:
    void componentBeingDeleted (juce::Component& component) override
    {
        for (const auto& w : watched)
            if (w.component == &component)
                events.push_back (w.name + " deleted");
    }

    struct Watched
    {
        juce::Component* component;
        juce::Component::SafePointer<juce::Component> alive;
        std::string name;
    };

    std::vector<Watched> watched;
};

/** Records the kit controls' reports in order. */
struct ControlRecorder : SxControlChangedCallback
{
    void controlChanged (juce::Component* control) override { reports.push_back (control); }
    std::vector<juce::Component*> reports;
};
