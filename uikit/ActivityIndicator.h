#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/** A spinner that turns about its own centre by a sixteenth of a turn every 50 ms, or a still
    mark that shows the work is done. */
class ActivityIndicator : public juce::Component,
                          public juce::Timer
{
public:
    ActivityIndicator();

    void startAnimating();
    void stopAnimating();

    /** While done, the ticks leave the angle alone and the done mark is drawn. */
    void setDone (bool isDone);

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    const juce::Image& getSpinnerImage() const noexcept { return spinnerImage; }
    const juce::Image& getDoneImage() const noexcept { return doneImage; }

private:
    juce::Image spinnerImage, doneImage;
    int step = 0;
    bool done = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActivityIndicator)
};
