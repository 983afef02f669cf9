/*
 * Paints a picture in three slices whose caps are shown at half their pixel width. paint() gives
 * the middle whatever width the caps leave and hands over to the static paintSlices(), which also
 * serves callers that choose the middle's width themselves.
 */
#include "uikit/HorizontalTileComponent.h"

HorizontalTileComponent::HorizontalTileComponent (const juce::Image& left, const juce::Image& middle,
                                                  const juce::Image& right)
    : leftImage (left), middleImage (middle), rightImage (right)
{
}

void HorizontalTileComponent::paint (juce::Graphics& g)
{
    // A cap 52 pixels wide shows at 26, so with two of them a component 300 wide leaves 248 for
    // the middle.
    const int leftW = (int) (leftImage.getWidth() * 0.5);
    const int rightW = (int) (rightImage.getWidth() * 0.5);
    paintSlices (g, getWidth(), getHeight(), leftImage, middleImage, rightImage, getWidth() - leftW - rightW);
}

void HorizontalTileComponent::paintSlices (juce::Graphics& g, int width, int height, const juce::Image& left,
                                           const juce::Image& middle, const juce::Image& right, int middleWidth)
{
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    const int leftW = (int) (left.getWidth() * 0.5);
    const int rightW = (int) (right.getWidth() * 0.5);

    // An empty slice (a picture that did not decode) is skipped.
    auto draw = [&g, height] (const juce::Image& image, int x, int w)
    {
        // The width test also drops a middle that has come out negative because the component is
        // narrower than its two caps.
        if (image.isValid() && w > 0)
            g.drawImage (image, x, 0, w, height, 0, 0, image.getWidth(), image.getHeight());
    };

    draw (left, 0, leftW);
    draw (middle, leftW, middleWidth);
    draw (right, width - rightW, rightW);
}
