// A second process for the single-instance tests: it listens, hangs or hands over a text,
// and appends what happened to a report file, line by line.
#include "platform/SingleInstanceChannel.h"

#include <iostream>
#include <mutex>
#include <thread>

int main (int argc, char** argv)
{
    if (argc < 4)
    {
        std::cerr << "usage: single_instance_probe <folder> <report> serve|hang|send [text]\n";
        return 2;
    }

    const juce::File folder (juce::String::fromUTF8 (argv[1]));
    const juce::File report (juce::String::fromUTF8 (argv[2]));
    const juce::String mode (argv[3]);
    const juce::String text = argc > 4 ? juce::String::fromUTF8 (argv[4]) : juce::String();
    // The receiver runs on the channel's thread while main reports its role, so the lock keeps
    // their lines whole.
    std::mutex reportLock;
    auto say = [&] (const juce::String& line)
    {
        const std::lock_guard<std::mutex> hold (reportLock);
        report.appendText (line + "\n", false, false, "\n");
    };

    platform::SingleInstanceChannel channel ("probe", folder);
    juce::WaitableEvent quit;

    auto receiver = [&] (const juce::String& received)
    {
        // Blocks before reporting, so the sender gets no reply in time and this text does not
        // appear in the report meanwhile.
        if (mode == "hang")
            quit.wait (20000);
        // Written before the signal below, because that lets main return and the process end.
        say ("GOT:" + received);
        if (received == "quit")
            quit.signal();
    };

    const auto role = channel.start (text, receiver, 1000);
    const char* roleName = role == platform::SingleInstanceChannel::Role::primary      ? "primary"
                           : role == platform::SingleInstanceChannel::Role::handedOver ? "handedOver"
                                                                                        : "standalone";
    say (roleName);

    // A sender leaves at once even if it became the primary; the other modes stay until "quit"
    // arrives or 20 seconds pass, so a forgotten probe ends by itself.
    if (mode != "send" && role == platform::SingleInstanceChannel::Role::primary)
        quit.wait (20000);
    return 0;
}
