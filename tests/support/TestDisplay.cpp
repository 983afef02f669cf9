#include "support/TestSupport.h"

#include "platform/DisplayPreparation.h"

#include <cstdlib>

#include <dlfcn.h>

namespace testsupport
{
void prepareTestDisplay()
{
    // Without a display (CI runs GUI tests under xvfb-run) there is nothing to prepare; libX11
    // is opened by name so that programs without windows need no link to it.
    if (std::getenv ("DISPLAY") == nullptr)
        return;
    auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
        return;

    using OpenDisplay = void* (*) (const char*);
    using RootWindow = unsigned long (*) (void*);
    using WarpPointer = int (*) (void*, unsigned long, unsigned long, int, int, unsigned, unsigned, int, int);
    using Flush = int (*) (void*);
    auto openDisplay = (OpenDisplay) dlsym (x11, "XOpenDisplay");
    auto rootWindow = (RootWindow) dlsym (x11, "XDefaultRootWindow");
    auto warpPointer = (WarpPointer) dlsym (x11, "XWarpPointer");
    auto flush = (Flush) dlsym (x11, "XFlush");
    if (openDisplay == nullptr)
        return;

    // The connection stays open for the program's life: Xvfb resets, forgetting the atoms,
    // when its last client leaves.
    static void* const display = openDisplay (nullptr);
    if (display == nullptr)
        return;

    // Xvfb has no window manager: the framework's windows need its atoms made first.
    platform::prepareDisplayWithoutWindowManager();

    // The real pointer is parked far from every test window, so that windows of parallel test
    // programs appearing under it get no stray crossing events.
    if (rootWindow != nullptr && warpPointer != nullptr && flush != nullptr)
    {
        warpPointer (display, 0, rootWindow (display), 0, 0, 0, 0, 10000, 10000);
        flush (display);
    }
}
} // namespace testsupport
