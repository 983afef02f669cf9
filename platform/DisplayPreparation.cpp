/*
 * Makes X atoms through a libX11 loaded at run time, on a connection that is never closed. The
 * library handle and the connection are statics, each tried once, so a connection that failed on
 * first use stays null even if DISPLAY is set later.
 */
#include "platform/DisplayPreparation.h"

#include <cstdlib>
#include <dlfcn.h>
#include <initializer_list>

namespace platform
{
void* x11Function (const char* name)
{
    if (std::getenv ("DISPLAY") == nullptr)
        return nullptr;
    static void* const x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    return x11 != nullptr ? dlsym (x11, name) : nullptr;
}

void* persistentDisplayConnection()
{
    static void* const display = [] () -> void* {
        using OpenDisplay = void* (*) (const char*);
        auto openDisplay = (OpenDisplay) x11Function ("XOpenDisplay");
        return openDisplay != nullptr ? openDisplay (nullptr) : nullptr;
    }();
    return display;
}

void prepareDisplayWithoutWindowManager()
{
    using InternAtom = unsigned long (*) (void*, const char*, int);
    auto internAtom = (InternAtom) x11Function ("XInternAtom");
    auto* display = persistentDisplayConnection();
    if (internAtom == nullptr || display == nullptr)
        return;

    // The 0 is XInternAtom's only_if_exists argument: a missing atom is created, an existing one
    // just looked up.
    for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                        "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        internAtom (display, name, 0);
}
} // namespace platform
