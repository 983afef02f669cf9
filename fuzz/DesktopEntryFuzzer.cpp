// Desktop entries of installed applications: parsed, and their Exec lines expanded for files.

#include "fuzz/FuzzSupport.h"
#include "platform/DesktopApplications.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    platform::DesktopApplication application;
    if (! platform::parseImageApplicationEntry (reinterpret_cast<const char*> (data), size, application))
        return 0;

    const auto commands = platform::expandExecLine (application, { "/tmp/a b.png", "/tmp/c%f.png" });
    for (const auto& command : commands)
        if (command.isEmpty() || command[0].isEmpty())
            __builtin_trap();
    return 0;
}
