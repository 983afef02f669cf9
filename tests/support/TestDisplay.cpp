#include "support/TestSupport.h"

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
    using InternAtom = unsigned long (*) (void*, const char*, int);
    using RootWindow = unsigned long (*) (void*);
    using WarpPointer = int (*) (void*, unsigned long, unsigned long, int, int, unsigned, unsigned, int, int);
    using Flush = int (*) (void*);
    auto openDisplay = (OpenDisplay) dlsym (x11, "XOpenDisplay");
    auto internAtom = (InternAtom) dlsym (x11, "XInternAtom");
    auto rootWindow = (RootWindow) dlsym (x11, "XDefaultRootWindow");
    auto warpPointer = (WarpPointer) dlsym (x11, "XWarpPointer");
    auto flush = (Flush) dlsym (x11, "XFlush");
    if (openDisplay == nullptr || internAtom == nullptr)
        return;

    // The connection stays open for the program's life: Xvfb resets, forgetting the atoms,
    // when its last client leaves.
    static void* const display = openDisplay (nullptr);
    if (display == nullptr)
        return;

    // Xvfb has no window manager, so the window-manager atoms the framework looks up "if they
    // exist" are missing and its first window query fails with BadAtom.
    for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                        "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        internAtom (display, name, 0);

    // The real pointer is parked far from every test window, so that windows of parallel test
    // programs appearing under it get no stray crossing events.
    if (rootWindow != nullptr && warpPointer != nullptr && flush != nullptr)
    {
        warpPointer (display, 0, rootWindow (display), 0, 0, 0, 0, 10000, 10000);
        flush (display);
    }
}
} // namespace testsupport
