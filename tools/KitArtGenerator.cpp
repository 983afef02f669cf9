// Draws the widget kit's interface art and writes it as embedded PNG bytes in a C++ source.
// The pictures are drawn at twice the size at which the kit shows them.

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
/** The slider thumb: a light disc with a soft rim, 38 x 38. */
juce::Image drawSliderThumb()
{
    juce::Image image (juce::Image::ARGB, 38, 38, true);
    juce::Graphics g (image);
    const juce::Rectangle<float> disc (3.0f, 3.0f, 32.0f, 32.0f);

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillEllipse (disc.translated (0.0f, 1.5f).expanded (1.0f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (252, 252, 252), 0.0f, disc.getY(),
                                             juce::Colour (214, 216, 218), 0.0f, disc.getBottom(), false));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (150, 154, 158));
    g.drawEllipse (disc.reduced (0.5f), 1.0f);
    return image;
}

const juce::Colour turquoise (81, 196, 212);

/** The hover and press backdrop of a call-out list item. */
juce::Image drawPopoverItemHighlight()
{
    juce::Image image (juce::Image::ARGB, 516, 72, true);
    juce::Graphics g (image);
    g.setColour (turquoise.withAlpha (0.45f));
    g.fillRoundedRectangle (4.0f, 4.0f, 508.0f, 64.0f, 10.0f);
    return image;
}

/** A light line over a dark one, under each call-out list item. */
juce::Image drawPopoverItemSeparator()
{
    juce::Image image (juce::Image::ARGB, 294, 2, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.fillRect (0, 0, 294, 1);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (0, 1, 294, 1);
    return image;
}

/** The grey centre mark behind a minus-one-to-one slider's track. */
juce::Image drawSliderCentreTick()
{
    juce::Image image (juce::Image::ARGB, 2, 35, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (168, 173, 176));
    return image;
}

/** A grey rounded square with an arrow dropping into a tray: "drop an image here". */
juce::Image drawImageListPlaceholder()
{
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (90, 90, 90));
    g.fillRoundedRectangle (2.0f, 2.0f, 96.0f, 96.0f, 12.0f);
    g.setColour (juce::Colour (200, 200, 200));
    juce::Path arrow;
    arrow.addArrow ({ 50.0f, 22.0f, 50.0f, 62.0f }, 8.0f, 24.0f, 16.0f);
    g.fillPath (arrow);
    g.fillRect (26, 70, 48, 6);
    return image;
}

/** A white square frame, shaded along its right and bottom edges. */
juce::Image drawImageListChooserOverlay()
{
    juce::Image image (juce::Image::ARGB, 110, 110, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.fillRect (6, 104, 104, 6);
    g.fillRect (104, 6, 6, 104);
    g.setColour (juce::Colours::white);
    g.drawRect (0, 0, 104, 104, 4);
    return image;
}

/** The dark strip that shades the top of the open chooser panel. */
juce::Image drawImageListTopShadow()
{
    juce::Image image (juce::Image::ARGB, 82, 16, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.7f), 0.0f, 0.0f,
                                             juce::Colours::transparentBlack, 0.0f, 16.0f, false));
    g.fillAll();
    return image;
}

/** A soft dark square laid under each thumbnail. */
juce::Image drawImageListThumbnailShadow()
{
    juce::Image image (juce::Image::ARGB, 220, 220, true);
    juce::Graphics g (image);
    juce::Path square;
    square.addRectangle (16.0f, 16.0f, 188.0f, 188.0f);
    juce::DropShadow (juce::Colours::black.withAlpha (0.8f), 16, { 0, 4 }).drawForPath (g, square);
    return image;
}

/** A black disc with a white rim behind each thumbnail's number. */
juce::Image drawImageListNumberBadge()
{
    juce::Image image (juce::Image::ARGB, 60, 59, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.fillEllipse (1.0f, 1.0f, 58.0f, 57.0f);
    g.setColour (juce::Colours::black);
    g.fillEllipse (5.0f, 5.0f, 50.0f, 49.0f);
    return image;
}

/** The turquoise square outline around the chosen thumbnail. */
juce::Image drawImageListSelectionFrame()
{
    juce::Image image (juce::Image::ARGB, 108, 108, true);
    juce::Graphics g (image);
    g.setColour (turquoise);
    g.drawRect (0, 0, 108, 108, 5);
    return image;
}

/** The chooser panel's close button: a black rounded rectangle with a turquoise outline, or
    filled turquoise when pressed. */
juce::Image drawImageListCloseButton (bool pressed)
{
    juce::Image image (juce::Image::ARGB, 194, 62, true);
    juce::Graphics g (image);
    const juce::Rectangle<float> shape (3.0f, 3.0f, 188.0f, 56.0f);
    g.setColour (pressed ? turquoise : juce::Colours::black);
    g.fillRoundedRectangle (shape, 14.0f);
    g.setColour (turquoise);
    g.drawRoundedRectangle (shape, 14.0f, 3.0f);
    return image;
}

juce::String asCppArray (const juce::String& name, const juce::MemoryBlock& bytes)
{
    juce::String text;
    text << "const unsigned char " << name << "[] = {";

    for (size_t i = 0; i < bytes.getSize(); ++i)
        text << (i % 20 == 0 ? "\n    " : "") << (int) (juce::uint8) bytes[i] << ",";

    text << "\n};\nconst int " << name << "Size = " << (int) bytes.getSize() << ";\n\n";
    return text;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: murovel_kit_art <output.cpp>\n";
        return 1;
    }

    const std::pair<const char*, juce::Image> pictures[] = {
        { "sliderThumb", drawSliderThumb() },
        { "popoverItemHighlight", drawPopoverItemHighlight() },
        { "popoverItemSeparator", drawPopoverItemSeparator() },
        { "sliderCentreTick", drawSliderCentreTick() },
        { "imageListPlaceholder", drawImageListPlaceholder() },
        { "imageListChooserOverlay", drawImageListChooserOverlay() },
        { "imageListTopShadow", drawImageListTopShadow() },
        { "imageListThumbnailShadow", drawImageListThumbnailShadow() },
        { "imageListNumberBadge", drawImageListNumberBadge() },
        { "imageListSelectionFrame", drawImageListSelectionFrame() },
        { "imageListCloseButton", drawImageListCloseButton (false) },
        { "imageListCloseButtonPressed", drawImageListCloseButton (true) },
    };

    juce::String source ("// Generated by tools/KitArtGenerator.cpp: do not edit.\n#include \"uikit/KitArt.h\"\n#include \"uikit/KitPopoverArt.h\"\n\n"
                         "namespace kitart\n{\n");

    for (const auto& [name, image] : pictures)
    {
        juce::MemoryOutputStream png;

        if (! juce::PNGImageFormat().writeImageToStream (image, png))
        {
            std::cerr << "could not encode " << name << "\n";
            return 1;
        }

        source << asCppArray (name, png.getMemoryBlock());
    }

    source << "} // namespace kitart\n";
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    output.getParentDirectory().createDirectory();
    return output.replaceWithText (source) ? 0 : 1;
}
