#pragma once

namespace platform
{
/** A function of libX11 by name, or nullptr when there is no display or no libX11. The library is
    opened by name, as the framework does, so programs need no link to it. */
void* x11Function (const char* name);

/** One connection to the X display, opened on first use and kept for the program's life (a
    virtual display resets, forgetting its atoms, when its last client leaves); nullptr without a
    display. */
void* persistentDisplayConnection();

/** Readies an X display that runs no window manager (a virtual display such as Xvfb) for the
    framework's windows: the window-manager atoms the framework looks up "if they exist" are
    made, otherwise its first window fails with BadAtom and ends the program. Harmless with a
    window manager (the atoms exist) and without a display. Call before the first window. */
void prepareDisplayWithoutWindowManager();
} // namespace platform
