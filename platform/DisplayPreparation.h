#pragma once

namespace platform
{
/** Readies an X display that runs no window manager (a virtual display such as Xvfb) for the
    framework's windows: the window-manager atoms the framework looks up "if they exist" are
    made, otherwise its first window fails with BadAtom and ends the program. Harmless with a
    window manager (the atoms exist) and without a display. Call before the first window. */
void prepareDisplayWithoutWindowManager();
} // namespace platform
