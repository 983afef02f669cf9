#include "platform/DesktopOpener.h"

#include <memory>

namespace platform
{
bool openWithDesktop (const juce::String& target)
{
    if (target.trim().isEmpty() || target.startsWithChar ('-'))
        return false;

    auto opener = std::make_shared<juce::ChildProcess>();
    if (! opener->start (juce::StringArray { "xdg-open", target }, 0))
        return false;

    // The opener hands the address to the browser or mail client and ends; it is reaped on a
    // thread of its own so the message thread never waits for it and no zombie stays behind.
    juce::Thread::launch ([opener] { opener->waitForProcessToFinish (60000); });
    return true;
}
} // namespace platform
