/*
 * Draws the splitter bar and passes each drag on to the main component. The JUCE base class
 * follows the mouse and moves the item in the shared layout manager, then calls hasBeenMoved(),
 * which runs the main component's resized() to place the panels. Both pictures are made in code at
 * first use and then shared by all bars.
 */
#include "app/GenericAppComponentStretchableLayoutResizerBar.h"

#include "app/GenericAppComponent.h"

// The false makes the bar horizontal, so it is dragged up and down.
GenericAppComponentStretchableLayoutResizerBar::GenericAppComponentStretchableLayoutResizerBar (
    juce::StretchableLayoutManager* layout, int itemIndex, GenericAppComponent* owner)
    : juce::StretchableLayoutResizerBar (layout, itemIndex, false), component (owner)
{
}

const juce::Image& GenericAppComponentStretchableLayoutResizerBar::barTexture()
{
    static const juce::Image texture = []
    {
        juce::Image image (juce::Image::ARGB, 100, 16, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colour (74, 74, 74), 0.0f, 0.0f, juce::Colour (52, 52, 52), 0.0f, 16.0f, false));
        g.fillAll();
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.fillRect (0, 0, 100, 1);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRect (0, 15, 100, 1);
        return image;
    }();
    return texture;
}

const juce::Image& GenericAppComponentStretchableLayoutResizerBar::gripImage()
{
    static const juce::Image grip = []
    {
        juce::Image image (juce::Image::ARGB, 12, 12, true);
        juce::Graphics g (image);
        // Two raised lines (drawn at half size): the bar can be taken and moved up or down.
        for (int y : { 2, 6 })
        {
            g.setColour (juce::Colour (200, 200, 200));
            g.fillRect (0, y, 12, 2);
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.fillRect (0, y + 2, 12, 2);
        }
        return image;
    }();
    return grip;
}

void GenericAppComponentStretchableLayoutResizerBar::paint (juce::Graphics& g)
{
    const auto& texture = barTexture();
    g.drawImage (texture, 0, 0, getWidth(), getHeight(), 0, 0, texture.getWidth(), texture.getHeight());
    const auto& grip = gripImage();
    // In a bar 300 wide the grip covers x from 147 to 153, and y from 1 to 7 of the bar's 8
    // pixels.
    g.drawImage (grip, getWidth() / 2 - 3, 1, 6, 6, 0, 0, grip.getWidth(), grip.getHeight());
}

void GenericAppComponentStretchableLayoutResizerBar::hasBeenMoved()
{
    // If the main component has gone, a drag has no effect on the panels.
    if (component != nullptr)
        component->resized();
}
