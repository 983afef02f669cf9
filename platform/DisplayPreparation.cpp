#include "platform/DisplayPreparation.h"

#include <cstdlib>
#include <dlfcn.h>
#include <initializer_list>

namespace platform
{
void prepareDisplayWithoutWindowManager()
{
    // libX11 is opened by name, as the framework does, so programs need no link to it.
    if (std::getenv ("DISPLAY") == nullptr)
        return;
    auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
        return;

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    auto openDisplay = (OpenDisplay) dlsym (x11, "XOpenDisplay");
    auto internAtom = (InternAtom) dlsym (x11, "XInternAtom");
    if (openDisplay == nullptr || internAtom == nullptr)
        return;

    // The connection stays open for the program's life: a virtual display resets, forgetting
    // the atoms, when its last client leaves.
    static void* const display = openDisplay (nullptr);
    if (display == nullptr)
        return;

    for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                        "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        internAtom (display, name, 0);
}
} // namespace platform
