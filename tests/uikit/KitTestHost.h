#pragma once

#include "support/LaterSteps.h"
#include "support/PumpUntil.h"
#include "uikit/SxAppContext.h"
#include "uikit/SxComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <memory>
#include <vector>

/** A stand-in main component on the desktop, so that kit tests get real windows, real modal
    states and real mouse events. */
class KitTestHost : public juce::Component,
                    public SxAppContext
{
public:
    explicit KitTestHost (int width = 400, int height = 300)
    {
        setOpaque (true);
        setBounds (20, 20, width, height);
        addToDesktop (0);
        setVisible (true);
        SxAppContext::setInstance (this);
    }

    ~KitTestHost() override
    {
        SxAppContext::setInstance (nullptr);
        removeFromDesktop();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    void enterModalComponent (juce::Component* component, bool beep) override
    {
        beepOnRefusedClick = beep;
        component->enterModalState (false, nullptr, false);
        controlsEnabled = false;
    }

    void exitModalComponent (juce::Component* component) override
    {
        if (component != nullptr)
            component->exitModalState (1);

        if (juce::Component::getCurrentlyModalComponent() != nullptr)
        {
            beepOnRefusedClick = false;
            return;
        }

        beepOnRefusedClick = true;
        controlsEnabled = true;
    }

    bool getBeepOnRefusedClick() const override { return beepOnRefusedClick; }
    bool isQuitting() const override { return quitting; }
    void hideActivity() override { ++hideActivityCalls; }
    juce::Component* getEffectControlComponent() override { return effectControlComponent; }
    juce::PropertiesFile* getUserSettings() override { return nullptr; }
    juce::Component& getAppComponent() override { return *this; }

    // Real mouse and drop events, delivered through the window's peer as the system would.
    void press (juce::Point<int> where) { mouse (where, juce::ModifierKeys::leftButtonModifier); }
    void drag (juce::Point<int> where) { mouse (where, juce::ModifierKeys::leftButtonModifier); }
    void release (juce::Point<int> where) { mouse (where, 0); }
    void move (juce::Point<int> where) { mouse (where, 0); }

    void mouse (juce::Point<int> where, int buttons, juce::int64 timeMs = -1)
    {
        if (timeMs < 0)
            timeMs = juce::Time::currentTimeMillis();

        getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where.toFloat(),
                                     juce::ModifierKeys (buttons), juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation, timeMs);
    }

    bool dropFiles (juce::Point<int> where, const juce::StringArray& files)
    {
        juce::ComponentPeer::DragInfo info;
        info.files = files;
        info.position = where;
        return getPeer()->handleDragDrop (info);
    }

    /** Runs the message loop until the condition holds; false after the long time-out. */
    template <typename Condition>
    static bool pumpUntil (Condition condition, int timeoutMs = testsupport::waitTimeoutMs)
    {
        return testsupport::pumpUntil (condition, timeoutMs);
    }

    /** Runs the message loop until the kit is idle: everything posted so far (async updates,
        change messages, deferred deletions, drops) has been delivered and no release of a
        blocked press is still to be told. A test that checks that something did not happen
        waits for this first. Timers a component keeps for later are its own to report. */
    static bool waitUntilIdle()
    {
        if (! pumpUntil ([] { return ! sx::isModalReleasePending(); }))
            return false;

        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        return pumpUntil ([&] { return *delivered; });
    }

    /** Runs the steps one after another, 60 ms apart, inside whatever loop is running (a
        modal loop that a click started, for instance). Steps still pending when the returned
        object goes never run, so no step can reach into a test that has ended. */
    [[nodiscard]] static testsupport::LaterSteps runLater (std::vector<std::function<void()>> steps)
    {
        return { std::move (steps), 60 };
    }

    /** The first direct child with that component name; null when there is none. */
    static juce::Component* childNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
            if (child->getName() == name)
                return child;

        return nullptr;
    }

    bool beepOnRefusedClick = true;
    bool quitting = false;
    bool controlsEnabled = true;
    int hideActivityCalls = 0;
    juce::Component* effectControlComponent = nullptr;
};
