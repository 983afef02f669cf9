/*
 * Draws the spinner or the done mark stretched over the component. Timer ticks turn the whole
 * component through a transform, so paint takes no account of the angle. setDone swaps the image
 * and makes the ticks return early, but the timer runs on until stopAnimating.
 */
#include "uikit/ActivityIndicator.h"

#include "foundation/ImageFormats.h"
#include "uikit/KitControlsArt.h"

ActivityIndicator::ActivityIndicator()
{
    // Decoded here rather than cached: the spinner is only ever shown by one indicator at a time.
    spinnerImage = imageFormats::loadFrom (kitart::activitySpinner, (size_t) kitart::activitySpinnerSize);
    doneImage = imageFormats::loadFrom (kitart::activityDone, (size_t) kitart::activityDoneSize);
}

void ActivityIndicator::startAnimating()
{
    step = 0;
    startTimer (50);
}

void ActivityIndicator::stopAnimating()
{
    stopTimer();
}

void ActivityIndicator::setDone (bool isDone)
{
    done = isDone;
    repaint();
}

void ActivityIndicator::paint (juce::Graphics& g)
{
    const auto& image = done ? doneImage : spinnerImage;

    if (image.isValid())
        g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
}

void ActivityIndicator::timerCallback()
{
    if (done)
        return;

    // The transform works in the parent's coordinates, so the pivot comes from getBounds, not from
    // the local bounds.
    const auto bounds = getBounds();
    const float cx = (float) bounds.getX() + (float) bounds.getWidth() / 2.0f;
    const float cy = (float) bounds.getY() + (float) bounds.getHeight() / 2.0f;
    setTransform (juce::AffineTransform::translation (-cx, -cy)
                      .rotated ((float) step * 0.3926991f)
                      .translated (cx, cy));
    // Sixteen steps fill one turn: step 4 is a quarter turn, and 15 wraps to 0.
    step = step >= 15 ? 0 : step + 1;
}
