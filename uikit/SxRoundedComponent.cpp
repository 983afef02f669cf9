/*
 * Draws a panel from three paths that are rebuilt whenever the size changes. Painting goes from
 * back to front: shadow, body, footer, header, then the outline. The header and footer paths are
 * built whatever the flags say, and the flags decide only whether they are painted.
 */
#include "uikit/SxRoundedComponent.h"

#include "uikit/BubblePath.h"

namespace
{
constexpr float cornerSize = 10.0f;
constexpr float strokeWidth = 3.0f;
constexpr int footerHeight = 30;
} // namespace

SxRoundedComponent::SxRoundedComponent (const juce::String& name, bool hasHeader, bool hasSquareBottom, bool hasShadow,
                                        bool hasFooter, float cornerRadius)
    : SxComponent (name), header (hasHeader), squareBottom (hasSquareBottom), shadow (hasShadow), footer (hasFooter)
{
    juce::ignoreUnused (cornerRadius);
    // Called from a constructor, this runs the version in this class even if a subclass overrides
    // it; the override takes effect from the first resize.
    rebuildPaths();
}

void SxRoundedComponent::resized()
{
    rebuildPaths();
}

void SxRoundedComponent::rebuildPaths()
{
    repaint();
    bodyPath.clear();
    headerPath.clear();
    footerPath.clear();

    const int w = getWidth(), h = getHeight();
    // The larger inset leaves room for the shadow around the body, the smaller one for the outer
    // half of the 3-pixel outline. A 200 by 100 panel with a shadow gets a body of 140 by 40 at
    // (30, 30); a panel smaller than its two insets gets a zero size, not a negative one.
    const int inset = shadow ? 30 : 2;
    const juce::Rectangle<float> body ((float) inset, (float) inset, (float) juce::jmax (w - 2 * inset, 0),
                                       (float) juce::jmax (h - 2 * inset, 0));
    const juce::Rectangle<float> maximum (0.0f, 0.0f, (float) w, (float) h);
    const juce::Point<float> tip (0.0f, 0.0f);

    if (squareBottom)
        addBubbleWithSquareBottom (bodyPath, body, maximum, tip, cornerSize, 0.0f);
    else
        bodyPath.addBubble (body, maximum, tip, cornerSize, 0.0f);

    addBubbleWithSquareBottom (headerPath, body.withHeight (25.0f), maximum, tip, cornerSize, 0.0f);
    // Meets the bottom of a shadowed body: at height 200 the band runs from 140 to 170, and the
    // body ends at 170 too.
    footerPath.addRectangle (25.0f, (float) (h - 30 - footerHeight), (float) (w - 50), (float) footerHeight);

    // The shadow is drawn once, at the first non-empty size; later sizes stretch it.
    if (shadow && w > 0 && h > 0 && shadowImage.isNull())
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        juce::DropShadow (juce::Colours::black, 25, {}).drawForPath (g, bodyPath);
        shadowImage = image;
    }
}

void SxRoundedComponent::paint (juce::Graphics& g)
{
    if (shadow && shadowImage.isValid())
        g.drawImage (shadowImage, 0, 0, getWidth(), getHeight(), 0, 0, shadowImage.getWidth(), shadowImage.getHeight());

    g.setColour (juce::Colour::greyLevel (0.21f));
    g.fillPath (bodyPath);

    if (footer)
    {
        // The band starts at 25 and a shadowed body at 30, so the clip trims the overhang and
        // follows the body's corners.
        g.reduceClipRegion (bodyPath);
        g.setColour (juce::Colour::greyLevel (0.24f));
        g.fillPath (footerPath);
        g.reduceClipRegion (0, 0, getWidth(), getHeight());
    }

    if (header)
    {
        g.setColour (juce::Colour (77, 77, 77));
        g.fillPath (headerPath);
    }

    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.strokePath (bodyPath, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
