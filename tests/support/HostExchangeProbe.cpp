// A process that starts the host exchange as a host's plug-in would start the program: the
// command line names the host, and the exchange files in $XDG_DATA_HOME/TovanelCommon decide
// whether it goes on (exit 0, the host's category printed) or ends with the exchange's code.
#include "app/MurovelBWAppComponent.h"

#include <iostream>

namespace
{
struct HostedComponent : MurovelBWAppComponent
{
    bool detectsHostFromParentProcess() const override { return true; }
    int getProcessArgumentCount() const override { return 2; }
};
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::String commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine << juce::String::fromUTF8 (argv[i]) << " ";

    int kind = 0;
    juce::String category;
    {
        HostedComponent component;
        component.startHostExchange (commandLine.trim());
        kind = component.getHostKind();
        category = component.getHostCategoryName();
    }
    std::cout << "kind " << kind << " category " << category << std::endl;
    return 0;
}
