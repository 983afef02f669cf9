// Draws the widget kit's interface art and writes it as embedded PNG bytes in a C++ source.
// The pictures are drawn at twice the size at which the kit shows them.

#include <juce_gui_basics/juce_gui_basics.h>

#include "MainWindowArt.h"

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

const juce::Colour artTurquoise (81, 196, 212);
const juce::Colour artGrey (96, 99, 102);

juce::Image blank (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

juce::Image filled (int width, int height, juce::Colour colour)
{
    auto image = blank (width, height);
    juce::Graphics (image).fillAll (colour);
    return image;
}

/** A pill (fully rounded ends), outlined or filled in turquoise. */
juce::Image drawPill (int width, int height, bool solid)
{
    auto image = blank (width, height);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat().reduced (1.5f);
    g.setColour (artTurquoise);

    if (solid)
        g.fillRoundedRectangle (area, area.getHeight() * 0.5f);
    else
        g.drawRoundedRectangle (area, area.getHeight() * 0.5f, 2.0f);

    return image;
}

/** One column strip of a picture: the slices of the three-slice art. */
juce::Image slice (const juce::Image& source, int x, int width)
{
    return source.getClippedImage ({ x, 0, width, source.getHeight() }).createCopy();
}

/** A straight band (top and bottom edges only) of a wide pill, with an optional divider line at
    its right edge. */
juce::Image drawBand (int height, bool solid, bool divider)
{
    auto band = slice (drawPill (60, height, solid), 24, 12);

    if (divider)
    {
        juce::Graphics g (band);
        g.setColour (solid ? juce::Colour (56, 56, 56) : artTurquoise);
        g.fillRect (10, 0, 2, height);
    }

    return band;
}

juce::Image drawCheckbox (juce::Colour colour, bool ticked)
{
    auto image = blank (32, 32);
    juce::Graphics g (image);
    g.setColour (colour);
    g.fillRoundedRectangle (2.0f, 2.0f, 28.0f, 28.0f, 4.0f);
    g.setColour (juce::Colour (30, 30, 30));
    g.drawRoundedRectangle (2.5f, 2.5f, 27.0f, 27.0f, 4.0f, 1.0f);
    if (ticked)
    {
        juce::Path tick;
        tick.startNewSubPath (8.0f, 16.5f);
        tick.lineTo (13.5f, 22.0f);
        tick.lineTo (24.0f, 9.5f);
        g.setColour (juce::Colour (20, 20, 20));
        g.strokePath (tick, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    return image;
}

/** A dark bar slice with a lighter top line: title bar, body frame and bottom bar pieces. */
juce::Image drawBar (int width, juce::Colour fill, juce::Colour line, bool roundLeft, bool roundRight)
{
    auto image = blank (width, 54);
    juce::Graphics g (image);
    juce::Path shape;
    shape.addRoundedRectangle (0.0f, 0.0f, (float) width, 54.0f, 10.0f, 10.0f, roundLeft, roundRight, roundLeft,
                               roundRight);
    g.setColour (fill);
    g.fillPath (shape);
    g.setColour (line);
    g.strokePath (shape, juce::PathStrokeType (2.0f));
    return image;
}

juce::Image drawInset (juce::Colour top, juce::Colour bottom)
{
    auto image = blank (446, 54);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, 54.0f, false));
    g.fillAll();
    return image;
}

juce::Image drawAlertButton (juce::Colour fill, juce::Colour line)
{
    auto image = blank (194, 62);
    juce::Graphics g (image);
    const juce::Rectangle<float> area (2.0f, 2.0f, 190.0f, 58.0f);
    g.setColour (fill);
    g.fillRoundedRectangle (area, 8.0f);
    g.setColour (line);
    g.drawRoundedRectangle (area, 8.0f, 2.0f);
    return image;
}

/** A warning triangle with an exclamation mark. */
juce::Image drawAlertIcon()
{
    auto image = blank (512, 512);
    juce::Graphics g (image);
    juce::Path triangle;
    triangle.addTriangle (256.0f, 40.0f, 476.0f, 450.0f, 36.0f, 450.0f);
    g.setColour (artTurquoise);
    g.fillPath (triangle.createPathWithRoundedCorners (30.0f));
    g.setColour (juce::Colour (32, 32, 32));
    g.fillRoundedRectangle (236.0f, 170.0f, 40.0f, 170.0f, 16.0f);
    g.fillEllipse (234.0f, 366.0f, 44.0f, 44.0f);
    return image;
}

juce::Image drawArrow (bool pointsLeft, juce::Colour colour)
{
    auto image = blank (60, 60);
    juce::Graphics g (image);
    juce::Path arrow;
    arrow.startNewSubPath (36.0f, 16.0f);
    arrow.lineTo (22.0f, 30.0f);
    arrow.lineTo (36.0f, 44.0f);

    if (! pointsLeft)
        arrow.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, 30.0f, 30.0f));

    g.setColour (colour);
    g.strokePath (arrow, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

/** Sixteen spokes fading round the circle: turned by the indicator a sixteenth at a time. */
juce::Image drawSpinner()
{
    auto image = blank (130, 130);
    juce::Graphics g (image);

    for (int spoke = 0; spoke < 16; ++spoke)
    {
        g.setColour (juce::Colour (250, 250, 250).withAlpha (0.15f + 0.85f * (float) spoke / 15.0f));
        juce::Path bar;
        bar.addRoundedRectangle (61.0f, 10.0f, 8.0f, 30.0f, 4.0f);
        g.fillPath (bar, juce::AffineTransform::rotation ((float) spoke * juce::MathConstants<float>::pi / 8.0f,
                                                          65.0f, 65.0f));
    }

    return image;
}

juce::Image drawDoneMark()
{
    auto image = blank (130, 130);
    juce::Graphics g (image);
    g.setColour (artTurquoise);
    g.drawEllipse (8.0f, 8.0f, 114.0f, 114.0f, 8.0f);
    juce::Path tick;
    tick.startNewSubPath (38.0f, 66.0f);
    tick.lineTo (58.0f, 86.0f);
    tick.lineTo (94.0f, 46.0f);
    g.strokePath (tick, juce::PathStrokeType (10.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

juce::Image drawActivityBackground()
{
    auto image = blank (472, 338);
    juce::Graphics g (image);
    g.setColour (juce::Colour (24, 24, 24).withAlpha (0.92f));
    g.fillRoundedRectangle (image.getBounds().toFloat().reduced (2.0f), 24.0f);
    g.setColour (juce::Colour (70, 70, 70));
    g.drawRoundedRectangle (image.getBounds().toFloat().reduced (2.0f), 24.0f, 2.0f);
    return image;
}

/** A speech bubble whose tail points down at the tab. */
juce::Image drawBubble()
{
    auto image = blank (190, 104);
    juce::Graphics g (image);
    juce::Path bubble;
    bubble.addRoundedRectangle (2.0f, 2.0f, 186.0f, 80.0f, 16.0f);
    bubble.addTriangle (80.0f, 80.0f, 110.0f, 80.0f, 95.0f, 102.0f);
    g.setColour (juce::Colour (40, 40, 40).withAlpha (0.95f));
    g.fillPath (bubble);
    return image;
}

/** The tab icon: a slider knob on a track. */
juce::Image drawTabIcon (juce::Colour colour)
{
    auto image = blank (48, 48);
    juce::Graphics g (image);
    g.setColour (colour);
    g.fillRoundedRectangle (6.0f, 22.0f, 36.0f, 4.0f, 2.0f);
    g.fillEllipse (20.0f, 14.0f, 20.0f, 20.0f);
    return image;
}

/** A tool-row button, 100 x 54: a rounded plate with a spotlight ellipse, and a plus or minus
    sign for the add and delete buttons. */
juce::Image drawSpotlightButton (char sign, juce::Colour plate, juce::Colour mark)
{
    auto image = blank (100, 54);
    juce::Graphics g (image);
    g.setColour (plate);
    g.fillRoundedRectangle (2.0f, 2.0f, 96.0f, 50.0f, 10.0f);
    g.setColour (mark);
    const float ellipseX = sign == ' ' ? 30.0f : 18.0f;
    g.drawEllipse (ellipseX, 13.0f, 40.0f, 28.0f, 3.0f);

    if (sign != ' ')
    {
        g.fillRoundedRectangle (64.0f, 25.0f, 20.0f, 4.0f, 2.0f);
        if (sign == '+')
            g.fillRoundedRectangle (72.0f, 17.0f, 4.0f, 20.0f, 2.0f);
    }

    return image;
}

/** The hover and press backdrop of a call-out list item. */
juce::Image drawPopoverItemHighlight()
{
    juce::Image image (juce::Image::ARGB, 516, 72, true);
    juce::Graphics g (image);
    g.setColour (artTurquoise.withAlpha (0.45f));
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
    g.setColour (artTurquoise);
    g.drawRect (0, 0, 108, 108, 5);
    return image;
}

/** The chooser panel's close button and the colour dialog's Done button: a black rounded
    rectangle with a turquoise outline, or filled turquoise when pressed. */
juce::Image drawOutlinedButton (bool pressed, int width = 194)
{
    juce::Image image (juce::Image::ARGB, width, 62, true);
    juce::Graphics g (image);
    const juce::Rectangle<float> shape (3.0f, 3.0f, (float) width - 6.0f, 56.0f);
    g.setColour (pressed ? artTurquoise : juce::Colours::black);
    g.fillRoundedRectangle (shape, 14.0f);
    g.setColour (artTurquoise);
    g.drawRoundedRectangle (shape, 14.0f, 3.0f);
    return image;
}

/** The crop rectangle's corner handle: a white disc with a dark rim, readable over any photo. */
juce::Image drawCropHandle()
{
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (40, 40, 40).withAlpha (0.85f));
    g.fillEllipse (2.0f, 2.0f, 36.0f, 36.0f);
    g.setColour (juce::Colours::white);
    g.fillEllipse (7.0f, 7.0f, 26.0f, 26.0f);
    g.setColour (artTurquoise);
    g.fillEllipse (15.0f, 15.0f, 10.0f, 10.0f);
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
    if (argc != 2 && argc != 3)
    {
        std::cerr << "usage: murovel_kit_art <output.cpp> [<application icon.png>]\n";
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
        { "imageListCloseButton", drawOutlinedButton (false) },
        { "imageListCloseButtonPressed", drawOutlinedButton (true) },

        // The framed chooser list: its own title, body and bottom triples (in the slide panel's
        // greys) and its three insets; the colour dialog's Done button.
        { "framedListTitleLeft", drawBar (52, juce::Colour (65, 65, 65), juce::Colour (88, 88, 88), true, false) },
        { "framedListTitleMiddle", drawBar (118, juce::Colour (65, 65, 65), juce::Colour (88, 88, 88), false, false) },
        { "framedListTitleRight", drawBar (52, juce::Colour (65, 65, 65), juce::Colour (88, 88, 88), false, true) },
        { "framedListBodyLeft", drawBar (52, juce::Colour (34, 34, 34), juce::Colour (52, 52, 52), false, false) },
        { "framedListBodyMiddle", drawBar (118, juce::Colour (34, 34, 34), juce::Colour (52, 52, 52), false, false) },
        { "framedListBodyRight", drawBar (52, juce::Colour (34, 34, 34), juce::Colour (52, 52, 52), false, false) },
        { "framedListBottomLeft", drawBar (52, juce::Colour (65, 65, 65), juce::Colour (80, 80, 80), true, false) },
        { "framedListBottomMiddle", drawBar (118, juce::Colour (65, 65, 65), juce::Colour (80, 80, 80), false, false) },
        { "framedListBottomRight", drawBar (52, juce::Colour (65, 65, 65), juce::Colour (80, 80, 80), false, true) },
        { "framedListTopInset", drawInset (juce::Colour (16, 16, 16), juce::Colour (32, 32, 32)) },
        { "framedListCentreInset", drawInset (juce::Colour (26, 26, 26), juce::Colour (26, 26, 26)) },
        { "framedListBottomInset", drawInset (juce::Colour (32, 32, 32), juce::Colour (16, 16, 16)) },
        { "colorPickerDone", drawOutlinedButton (false) },
        { "colorPickerDonePressed", drawOutlinedButton (true) },

        // Buttons: the three-slice pill and the check box.
        { "threeSliceLeft", slice (drawPill (36, 54, false), 0, 12) },
        { "threeSliceMiddle", slice (drawPill (36, 54, false), 12, 12) },
        { "threeSliceRight", slice (drawPill (36, 54, false), 24, 12) },
        { "threeSliceLeftPressed", slice (drawPill (36, 54, true), 0, 12) },
        { "threeSliceMiddlePressed", slice (drawPill (36, 54, true), 12, 12) },
        { "threeSliceRightPressed", slice (drawPill (36, 54, true), 24, 12) },
        { "checkboxUnchecked", drawCheckbox (juce::Colour (58, 58, 58), false) },
        { "checkboxChecked", drawCheckbox (juce::Colour (150, 150, 150), true) },
        { "menuButtonClear", blank (102, 60) },
        { "menuButtonPressed", filled (102, 60, juce::Colour (46, 46, 48).withAlpha ((juce::uint8) 235)) },

        // Panels: title bar, body frame and bottom bar triples, and the three insets.
        { "panelTitleLeft", drawBar (52, juce::Colour (44, 44, 44), juce::Colour (70, 70, 70), true, false) },
        { "panelTitleMiddle", drawBar (118, juce::Colour (44, 44, 44), juce::Colour (70, 70, 70), false, false) },
        { "panelTitleRight", drawBar (52, juce::Colour (44, 44, 44), juce::Colour (70, 70, 70), false, true) },
        { "panelFrameLeft", drawBar (52, juce::Colour (36, 36, 36), juce::Colour (60, 60, 60), false, false) },
        { "panelFrameMiddle", drawBar (118, juce::Colour (36, 36, 36), juce::Colour (60, 60, 60), false, false) },
        { "panelFrameRight", drawBar (52, juce::Colour (36, 36, 36), juce::Colour (60, 60, 60), false, false) },
        { "panelBottomLeft", drawBar (52, juce::Colour (40, 40, 40), juce::Colour (60, 60, 60), true, false) },
        { "panelBottomMiddle", drawBar (118, juce::Colour (40, 40, 40), juce::Colour (60, 60, 60), false, false) },
        { "panelBottomRight", drawBar (52, juce::Colour (40, 40, 40), juce::Colour (60, 60, 60), false, true) },
        { "panelTopInset", drawInset (juce::Colour (20, 20, 20), juce::Colour (32, 32, 32)) },
        { "panelCentreInset", drawInset (juce::Colour (28, 28, 28), juce::Colour (28, 28, 28)) },
        { "panelBottomInset", drawInset (juce::Colour (32, 32, 32), juce::Colour (20, 20, 20)) },

        // Alerts.
        { "alertIcon", drawAlertIcon() },
        { "alertPrimaryButton", drawAlertButton (artTurquoise, juce::Colour (79, 195, 212)) },
        { "alertSecondaryButton", drawAlertButton (juce::Colour (60, 60, 60), juce::Colour (90, 90, 90)) },
        { "alertButtonPressed", drawAlertButton (juce::Colour (61, 176, 192), juce::Colour (79, 195, 212)) },

        // Segmented controls: rounded ends, plain edges and edges with a divider, in two sizes.
        { "segmentRoundLeftSmall", slice (drawPill (36, 44, false), 0, 12) },
        { "segmentRoundLeftSmallFilled", slice (drawPill (36, 44, true), 0, 12) },
        { "segmentRoundLeftLarge", slice (drawPill (36, 54, false), 0, 12) },
        { "segmentRoundLeftLargeFilled", slice (drawPill (36, 54, true), 0, 12) },
        { "segmentRoundRightSmall", slice (drawPill (36, 44, false), 24, 12) },
        { "segmentRoundRightSmallFilled", slice (drawPill (36, 44, true), 24, 12) },
        { "segmentRoundRightLarge", slice (drawPill (36, 54, false), 24, 12) },
        { "segmentRoundRightLargeFilled", slice (drawPill (36, 54, true), 24, 12) },
        { "segmentEdgesSmall", drawBand (44, false, false) },
        { "segmentEdgesSmallFilled", drawBand (44, true, false) },
        { "segmentEdgesLarge", drawBand (54, false, false) },
        { "segmentEdgesLargeFilled", drawBand (54, true, false) },
        { "segmentDividerSmall", drawBand (44, false, true) },
        { "segmentDividerSmallFilled", drawBand (44, true, true) },
        { "segmentDividerLarge", drawBand (54, false, true) },
        { "segmentDividerLargeFilled", drawBand (54, true, true) },
        { "segmentStrip", filled (216, 48, juce::Colour (56, 56, 56)) },
        { "segmentEdgeTop", filled (224, 4, juce::Colour (30, 30, 30)) },
        { "segmentEdgeBottom", filled (224, 4, juce::Colour (21, 21, 21)) },
        { "arrowLeft", drawArrow (true, artTurquoise) },
        { "arrowLeftGrey", drawArrow (true, artGrey) },
        { "arrowRight", drawArrow (false, artTurquoise) },
        { "arrowRightGrey", drawArrow (false, artGrey) },

        // Activity feedback.
        { "activitySpinner", drawSpinner() },
        { "activityDone", drawDoneMark() },
        { "activityBackground", drawActivityBackground() },

        // Tab controllers and the tool strip.
        { "tabBubble", drawBubble() },
        { "tabIcon", drawTabIcon (artGrey) },
        { "tabIconSelected", drawTabIcon (juce::Colour (79, 195, 212)) },
        { "toolDivider", filled (4, 46, juce::Colour (73, 73, 73)) },

        // The effects' tool row: the spotlight tool and its add and delete buttons.
        { "spotlightTool", drawSpotlightButton (' ', juce::Colour (56, 56, 56), artGrey.brighter (0.6f)) },
        { "spotlightToolOver", drawSpotlightButton (' ', juce::Colour (66, 66, 66), juce::Colours::white) },
        { "spotlightToolDown", drawSpotlightButton (' ', juce::Colour (40, 40, 40), artTurquoise) },
        { "addSpotlight", drawSpotlightButton ('+', juce::Colour (56, 56, 56), artGrey.brighter (0.6f)) },
        { "addSpotlightOver", drawSpotlightButton ('+', juce::Colour (66, 66, 66), juce::Colours::white) },
        { "addSpotlightDown", drawSpotlightButton ('+', juce::Colour (40, 40, 40), artTurquoise) },
        { "removeSpotlight", drawSpotlightButton ('-', juce::Colour (56, 56, 56), artGrey.brighter (0.6f)) },
        { "removeSpotlightOver", drawSpotlightButton ('-', juce::Colour (66, 66, 66), juce::Colours::white) },
        { "removeSpotlightDown", drawSpotlightButton ('-', juce::Colour (40, 40, 40), artTurquoise) },

        // The crop panel.
        { "cropApply", drawOutlinedButton (false, 184) },
        { "cropApplyPressed", drawOutlinedButton (true, 184) },
        { "cropHandle", drawCropHandle() },
    };

    juce::String source ("// Generated by tools/KitArtGenerator.cpp: do not edit.\n#include \"uikit/KitArt.h\"\n#include \"uikit/KitControlsArt.h\"\n#include \"uikit/KitPopoverArt.h\"\n#include \"uikit/KitToolRowArt.h\"\n#include \"uikit/KitMainWindowArt.h\"\n\n"
                         "namespace kitart\n{\n");

    std::vector<std::pair<const char*, juce::Image>> all (std::begin (pictures), std::end (pictures));
    for (auto& picture : mainart::pictures())
        all.push_back (picture);

    for (const auto& [name, image] : all)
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

    // The desktop's icon of the program, beside the embedded art.
    if (argc == 3)
    {
        const juce::File icon (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
        icon.getParentDirectory().createDirectory();
        icon.deleteFile();
        juce::FileOutputStream out (icon);
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (mainart::drawApplicationIcon (256), out))
            return 1;
    }
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    output.getParentDirectory().createDirectory();
    return output.replaceWithText (source) ? 0 : 1;
}
