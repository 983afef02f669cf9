#pragma once

#include "uikit/KitArt.h"

/** Pictures of the call-out lists, the slider rows and the image chooser (drawn by
    tools/KitArtGenerator.cpp at twice their shown size; load them with kitart::load). */
namespace kitart
{
extern const unsigned char popoverItemHighlight[]; // 516 x 72
extern const int popoverItemHighlightSize;
extern const unsigned char popoverItemSeparator[]; // 294 x 2
extern const int popoverItemSeparatorSize;
extern const unsigned char sliderCentreTick[]; // 2 x 35
extern const int sliderCentreTickSize;
extern const unsigned char imageListPlaceholder[]; // 100 x 100
extern const int imageListPlaceholderSize;
extern const unsigned char imageListChooserOverlay[]; // 110 x 110
extern const int imageListChooserOverlaySize;
extern const unsigned char imageListTopShadow[]; // 82 x 16
extern const int imageListTopShadowSize;
extern const unsigned char imageListThumbnailShadow[]; // 220 x 220
extern const int imageListThumbnailShadowSize;
extern const unsigned char imageListNumberBadge[]; // 60 x 59
extern const int imageListNumberBadgeSize;
extern const unsigned char imageListSelectionFrame[]; // 108 x 108
extern const int imageListSelectionFrameSize;
extern const unsigned char imageListCloseButton[]; // 194 x 62
extern const int imageListCloseButtonSize;
extern const unsigned char imageListCloseButtonPressed[]; // 194 x 62
extern const int imageListCloseButtonPressedSize;
} // namespace kitart
