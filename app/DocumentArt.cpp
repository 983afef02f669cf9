/*
 * Draws two sets of artwork in code: the eight tiles of a soft shadow around a rectangle, and the
 * hint that invites the user to drop a photo. Each is drawn on the first request and kept in a
 * function-local static, so later calls return a reference to the same images.
 */
#include "app/DocumentArt.h"

namespace documentart
{
namespace
{
/** A soft grey shadow around a square, cut into its corners and edges. */
std::array<juce::Image, 8> drawShadowPieces()
{
    constexpr int a = shadowPieceSize;
    juce::Image whole (juce::Image::ARGB, 3 * a, 3 * a, true);
    {
        // The braces end the drawing context before the pixels are cut out below.
        juce::Graphics g (whole);
        juce::Path square;
        square.addRectangle ((float) a, (float) a, (float) a, (float) a);
        // The shadow reaches furthest downwards, a - 4 + 2 = a - 2 pixels, which stays inside the
        // border of width a.
        juce::DropShadow (juce::Colour (0xff202020), a - 4, { 0, 2 }).drawForPath (g, square);
    }

    // The tiles run row by row with the centre left out, so index 3 is the left edge and index 4
    // the right one.
    const juce::Point<int> origins[8] = { { 0, 0 }, { a, 0 }, { 2 * a, 0 }, { 0, a },
                                          { 2 * a, a }, { 0, 2 * a }, { a, 2 * a }, { 2 * a, 2 * a } };
    std::array<juce::Image, 8> pieces;
    // A clipped image shares its parent's pixels; createCopy gives each tile its own, so the large
    // image can be released.
    for (size_t i = 0; i < pieces.size(); ++i)
        pieces[i] = whole.getClippedImage ({ origins[i].x, origins[i].y, a, a }).createCopy();
    return pieces;
}

juce::Image drawDropHint()
{
    constexpr int size = 544;
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);

    const auto frame = juce::Rectangle<float> (16.0f, 16.0f, size - 32.0f, size - 32.0f);
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillRoundedRectangle (frame, 48.0f);

    juce::Path outline;
    outline.addRoundedRectangle (frame, 48.0f);
    juce::Path dashed;
    const float dashes[] = { 28.0f, 18.0f };
    // The dashes, 28 long with gaps of 18, come out as a closed shape, which is why the result is
    // filled and not stroked.
    juce::PathStrokeType (8.0f).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (juce::Colours::white.withAlpha (0.55f));
    g.fillPath (dashed);

    // A small landscape photo: frame, sun and two hills.
    const auto photo = juce::Rectangle<float> (172.0f, 150.0f, 200.0f, 150.0f);
    g.drawRoundedRectangle (photo, 12.0f, 8.0f);
    g.fillEllipse (photo.getX() + 130.0f, photo.getY() + 28.0f, 36.0f, 36.0f);
    juce::Path hills;
    // The points are relative to the photo frame, so the hills move with it; this first one lies
    // at (182, 290).
    hills.startNewSubPath (photo.getX() + 10.0f, photo.getBottom() - 10.0f);
    hills.lineTo (photo.getX() + 75.0f, photo.getY() + 60.0f);
    hills.lineTo (photo.getX() + 120.0f, photo.getY() + 105.0f);
    hills.lineTo (photo.getX() + 150.0f, photo.getY() + 80.0f);
    hills.lineTo (photo.getRight() - 10.0f, photo.getBottom() - 10.0f);
    hills.closeSubPath();
    g.fillPath (hills);

    g.setFont (juce::Font (46.0f, juce::Font::bold));
    g.drawFittedText ("Drag a photo here", 40, 340, size - 80, 60, juce::Justification::centred, 1);
    g.setFont (juce::Font (32.0f));
    g.drawFittedText ("or open one with Get Photo", 40, 410, size - 80, 50, juce::Justification::centred, 1);
    return image;
}
} // namespace

const std::array<juce::Image, 8>& shadowPieces()
{
    static const auto pieces = drawShadowPieces();
    return pieces;
}

const juce::Image& dropHint()
{
    static const auto image = drawDropHint();
    return image;
}
} // namespace documentart
