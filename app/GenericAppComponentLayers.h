#pragma once

#include "app/GenericAppComponent.h"

/** The main component of products that can build layered stacks and share their pictures. */
class GenericAppComponentLayers : public GenericAppComponent
{
public:
    GenericAppComponentLayers() = default;

    /** Whether loading another photo first offers to save the current picture. */
    virtual bool asksToSaveBeforeOpen() const { return false; }

    /** Defers the generic after-show work by 100 ms (timer 1000). */
    void startAfterShow() override;
    void timerCallback (int timerId) override;
    void controlChanged (juce::Component* control) override;

    /** Project files are accepted too (none in a host kind); without projects they go to photo
        loading like any other file. */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** The top bar's tooltips of the desktop products. */
    void setupTooltips() override;
    virtual void setupExtraTooltips() {}
    virtual void shareActionDone() {}

    static constexpr int savePhotoTimerId = 1100;
    static constexpr int saveProjectDialogTimerId = 1101;
};
