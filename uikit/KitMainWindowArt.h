#pragma once

#include "uikit/KitArt.h"

/** The main window's pictures (drawn by tools/MainWindowArt.h at twice their shown size; load
    them with SX_KIT_ART from uikit/KitControlsArt.h or kitart::load). */
namespace kitart
{
#define SX_DECLARE_MAIN_WINDOW_ART(name) \
    extern const unsigned char name[]; \
    extern const int name##Size;

SX_DECLARE_MAIN_WINDOW_ART (mainPhotoIcon)     // 62 x 52
SX_DECLARE_MAIN_WINDOW_ART (mainSaveIcon)      // 64 x 52
SX_DECLARE_MAIN_WINDOW_ART (mainCropIcon)      // 56 x 52
SX_DECLARE_MAIN_WINDOW_ART (mainZoomInIcon)    // 52 x 52
SX_DECLARE_MAIN_WINDOW_ART (mainZoomOutIcon)   // 52 x 52
SX_DECLARE_MAIN_WINDOW_ART (mainUndoIcon)      // 62 x 52
SX_DECLARE_MAIN_WINDOW_ART (mainRedoIcon)      // 62 x 52
SX_DECLARE_MAIN_WINDOW_ART (mainInfoIcon)      // 88 x 68
SX_DECLARE_MAIN_WINDOW_ART (mainProductsIcon)  // 88 x 68
SX_DECLARE_MAIN_WINDOW_ART (mainRandomizeIcon) // 74 x 52
SX_DECLARE_MAIN_WINDOW_ART (panelChevronRight) // 82 x 60
SX_DECLARE_MAIN_WINDOW_ART (panelChevronLeft)  // 82 x 60
SX_DECLARE_MAIN_WINDOW_ART (topBarShadow)      // 82 x 16
SX_DECLARE_MAIN_WINDOW_ART (panToolNormal)     // 102 x 60, and the two below
SX_DECLARE_MAIN_WINDOW_ART (panToolOver)
SX_DECLARE_MAIN_WINDOW_ART (panToolDown)
SX_DECLARE_MAIN_WINDOW_ART (applicationIcon512) // 512 x 512, the about box's icon

#undef SX_DECLARE_MAIN_WINDOW_ART
} // namespace kitart
