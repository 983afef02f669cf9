#pragma once

#include "uikit/ThreadedActivityWindow.h"

class GenericAppComponent;
class LayerManager;

/** The full-resolution render's job: renders the main stack at full size on the activity
    window's worker, hands the picture to the main component and, with the re-render flag,
    renders the preview again so that the stack is back in its preview state. */
class RenderHiResActivityThread : public ThreadedActivityWindow
{
public:
    RenderHiResActivityThread (GenericAppComponent& component, LayerManager& stack, bool rerenderPreview);
    ~RenderHiResActivityThread() override;

    void run() override;

private:
    GenericAppComponent& component;
    LayerManager& stack;
    const bool rerenderPreview;
};

/** Saves a named preset on the activity window's worker (layers mode only). */
class SavePresetActivityWindow : public ThreadedActivityWindow
{
public:
    SavePresetActivityWindow (GenericAppComponent* component, const juce::String& presetName, bool layerPreset);
    ~SavePresetActivityWindow() override;

    void run() override;

private:
    GenericAppComponent* component;
    const juce::String presetName;
    const bool layerPreset;
};

/** Saves a project file on the activity window's worker. */
class SaveProjectActivityWindow : public ThreadedActivityWindow
{
public:
    SaveProjectActivityWindow (GenericAppComponent* component, const juce::File& projectFile);
    ~SaveProjectActivityWindow() override;

    void run() override;

private:
    GenericAppComponent* component;
    const juce::File projectFile;
};
