#pragma once

#include "uikit/KitArt.h"

/** Pictures of the effects' tool row (drawn by tools/KitArtGenerator.cpp at twice their shown
    size; load them with SX_KIT_ART from uikit/KitControlsArt.h or kitart::load). */
namespace kitart
{
extern const unsigned char spotlightTool[]; // 100 x 54, and the two below
extern const int spotlightToolSize;
extern const unsigned char spotlightToolOver[];
extern const int spotlightToolOverSize;
extern const unsigned char spotlightToolDown[];
extern const int spotlightToolDownSize;
extern const unsigned char addSpotlight[]; // 100 x 54, and the two below
extern const int addSpotlightSize;
extern const unsigned char addSpotlightOver[];
extern const int addSpotlightOverSize;
extern const unsigned char addSpotlightDown[];
extern const int addSpotlightDownSize;
extern const unsigned char removeSpotlight[]; // 100 x 54, and the two below
extern const int removeSpotlightSize;
extern const unsigned char removeSpotlightOver[];
extern const int removeSpotlightOverSize;
extern const unsigned char removeSpotlightDown[];
extern const int removeSpotlightDownSize;

// The crop panel: the Apply button (184 x 62, normal and hover in one, pressed) and the
// rectangle's corner handle (40 x 40).
extern const unsigned char cropApply[];
extern const int cropApplySize;
extern const unsigned char cropApplyPressed[];
extern const int cropApplyPressedSize;
extern const unsigned char cropHandle[];
extern const int cropHandleSize;
} // namespace kitart
