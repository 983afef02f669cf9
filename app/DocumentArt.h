#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The document view's own pictures: the eight pieces of the picture's drop shadow and the
    hint that asks for a photo. Drawn once for the life of the process. */
namespace documentart
{
enum ShadowPiece { topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight };

/** Side of each square shadow piece in pixels; drawn at half size. */
constexpr int shadowPieceSize = 44;

const std::array<juce::Image, 8>& shadowPieces();

/** 544 x 544: a dashed frame with a photo symbol and "Drag a photo here". */
const juce::Image& dropHint();
} // namespace documentart
