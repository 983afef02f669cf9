#include "support/TestSupport.h"

#include "platform/DisplayPreparation.h"

namespace testsupport
{
void prepareTestDisplay()
{
    // Without a display (CI runs GUI tests under xvfb-run) there is nothing to prepare.
    auto* display = platform::persistentDisplayConnection();
    if (display == nullptr)
        return;

    // Xvfb has no window manager: the framework's windows need its atoms made first.
    platform::prepareDisplayWithoutWindowManager();

    // The real pointer is parked far from every test window, so that windows of parallel test
    // programs appearing under it get no stray crossing events.
    using RootWindow = unsigned long (*) (void*);
    using WarpPointer = int (*) (void*, unsigned long, unsigned long, int, int, unsigned, unsigned, int, int);
    using Flush = int (*) (void*);
    auto rootWindow = (RootWindow) platform::x11Function ("XDefaultRootWindow");
    auto warpPointer = (WarpPointer) platform::x11Function ("XWarpPointer");
    auto flush = (Flush) platform::x11Function ("XFlush");
    if (rootWindow != nullptr && warpPointer != nullptr && flush != nullptr)
    {
        warpPointer (display, 0, rootWindow (display), 0, 0, 0, 0, 10000, 10000);
        flush (display);
    }
}
} // namespace testsupport
