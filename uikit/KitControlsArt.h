/*
 * Declares the byte arrays and sizes of the controls' pictures and supplies SX_KIT_ART, which
 * turns a picture's name into a loaded image. That macro pastes the name into kitart::name and
 * kitart::nameSize, so its argument must be the literal identifier and not a variable holding one.
 * It works from outside the namespace, and for any other kitart picture that is declared as the
 * same pair.
 */
#pragma once

#include "uikit/KitArt.h"

/** The pictures of the kit's controls, drawn by tools/KitArtGenerator.cpp. */
namespace kitart
{
// SX_DECLARE_KIT_ART (alertIcon) declares alertIcon[] and alertIconSize. The size needs its own
// constant because sizeof cannot be applied to an array declared without a bound. The extern
// matters too: a namespace-scope const is otherwise private to its source file in C++. The
// expansion ends in a semicolon, so the entries below carry none.
#define SX_DECLARE_KIT_ART(name) \
    extern const unsigned char name[]; \
    extern const int name##Size;

// Every entry promises two definitions spelled exactly like this, the array and its Size constant.
// A misspelt or undefined one still compiles here and fails at link time, once something uses it.
SX_DECLARE_KIT_ART (threeSliceLeft)
SX_DECLARE_KIT_ART (threeSliceMiddle)
SX_DECLARE_KIT_ART (threeSliceRight)
SX_DECLARE_KIT_ART (threeSliceLeftPressed)
SX_DECLARE_KIT_ART (threeSliceMiddlePressed)
SX_DECLARE_KIT_ART (threeSliceRightPressed)
SX_DECLARE_KIT_ART (checkboxUnchecked)
SX_DECLARE_KIT_ART (checkboxChecked)
SX_DECLARE_KIT_ART (menuButtonClear)
SX_DECLARE_KIT_ART (menuButtonPressed)
SX_DECLARE_KIT_ART (panelTitleLeft)
SX_DECLARE_KIT_ART (panelTitleMiddle)
SX_DECLARE_KIT_ART (panelTitleRight)
SX_DECLARE_KIT_ART (panelFrameLeft)
SX_DECLARE_KIT_ART (panelFrameMiddle)
SX_DECLARE_KIT_ART (panelFrameRight)
SX_DECLARE_KIT_ART (panelBottomLeft)
SX_DECLARE_KIT_ART (panelBottomMiddle)
SX_DECLARE_KIT_ART (panelBottomRight)
SX_DECLARE_KIT_ART (panelTopInset)
SX_DECLARE_KIT_ART (panelCentreInset)
SX_DECLARE_KIT_ART (panelBottomInset)
SX_DECLARE_KIT_ART (alertIcon)
SX_DECLARE_KIT_ART (alertPrimaryButton)
SX_DECLARE_KIT_ART (alertSecondaryButton)
SX_DECLARE_KIT_ART (alertButtonPressed)
SX_DECLARE_KIT_ART (segmentRoundLeftSmall)
SX_DECLARE_KIT_ART (segmentRoundLeftSmallFilled)
SX_DECLARE_KIT_ART (segmentRoundLeftLarge)
SX_DECLARE_KIT_ART (segmentRoundLeftLargeFilled)
SX_DECLARE_KIT_ART (segmentRoundRightSmall)
SX_DECLARE_KIT_ART (segmentRoundRightSmallFilled)
SX_DECLARE_KIT_ART (segmentRoundRightLarge)
SX_DECLARE_KIT_ART (segmentRoundRightLargeFilled)
SX_DECLARE_KIT_ART (segmentEdgesSmall)
SX_DECLARE_KIT_ART (segmentEdgesSmallFilled)
SX_DECLARE_KIT_ART (segmentEdgesLarge)
SX_DECLARE_KIT_ART (segmentEdgesLargeFilled)
SX_DECLARE_KIT_ART (segmentDividerSmall)
SX_DECLARE_KIT_ART (segmentDividerSmallFilled)
SX_DECLARE_KIT_ART (segmentDividerLarge)
SX_DECLARE_KIT_ART (segmentDividerLargeFilled)
SX_DECLARE_KIT_ART (segmentStrip)
SX_DECLARE_KIT_ART (segmentEdgeTop)
SX_DECLARE_KIT_ART (segmentEdgeBottom)
SX_DECLARE_KIT_ART (arrowLeft)
SX_DECLARE_KIT_ART (arrowLeftGrey)
SX_DECLARE_KIT_ART (arrowRight)
SX_DECLARE_KIT_ART (arrowRightGrey)
SX_DECLARE_KIT_ART (activitySpinner)
SX_DECLARE_KIT_ART (activityDone)
SX_DECLARE_KIT_ART (activityBackground)
SX_DECLARE_KIT_ART (tabBubble)
SX_DECLARE_KIT_ART (tabIcon)
SX_DECLARE_KIT_ART (tabIconSelected)
SX_DECLARE_KIT_ART (toolDivider)

// The chooser list's framed presentation (52 x 54 caps, 118 x 54 middles, 446 x 54 insets) and
// the colour picker's dialog (194 x 62 Done button).
SX_DECLARE_KIT_ART (framedListTitleLeft)
SX_DECLARE_KIT_ART (framedListTitleMiddle)
SX_DECLARE_KIT_ART (framedListTitleRight)
SX_DECLARE_KIT_ART (framedListBodyLeft)
SX_DECLARE_KIT_ART (framedListBodyMiddle)
SX_DECLARE_KIT_ART (framedListBodyRight)
SX_DECLARE_KIT_ART (framedListBottomLeft)
SX_DECLARE_KIT_ART (framedListBottomMiddle)
SX_DECLARE_KIT_ART (framedListBottomRight)
SX_DECLARE_KIT_ART (framedListTopInset)
SX_DECLARE_KIT_ART (framedListCentreInset)
SX_DECLARE_KIT_ART (framedListBottomInset)
SX_DECLARE_KIT_ART (colorPickerDone)
SX_DECLARE_KIT_ART (colorPickerDonePressed)

#undef SX_DECLARE_KIT_ART
} // namespace kitart

/** Loads one of the pictures above through the shared image cache. */
#define SX_KIT_ART(name) kitart::load (kitart::name, kitart::name##Size)
