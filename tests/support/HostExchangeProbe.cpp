// A process that starts the host exchange as a host's plug-in would start the program: the
// command line names the host, and the exchange files in $XDG_DATA_HOME/TovanelCommon decide
// whether it goes on (exit 0, the host's category printed) or ends with the exchange's code.
//
// "apply <kind> <photo>" edits a handed-over photo in place instead (host kinds 3 and 4): the
// photo is loaded and applied; exit 0 when the write-back asked the message loop to stop, 1 when
// it failed or the run would go on.
#include "app/MurovelBWAppComponent.h"
#include "layers/StaticImageLayer.h"

#include <iostream>

namespace
{
struct HostedComponent : MurovelBWAppComponent
{
    bool detectsHostFromParentProcess() const override { return true; }
    int getProcessArgumentCount() const override { return 2; }

    // No one is there to answer an alert: a failure ends the loop with its message.
    void reportPhotoError (const juce::String& title, const juce::String& message) override
    {
        std::cout << title << ": " << message << std::endl;
        failed = true;
    }

    bool failed = false;
};

int applyInPlace (HostKind kind, const juce::File& photo)
{
    HostedComponent component;
    component.setHostKind (kind);
    component.registerEffectLayers();
    component.getLayerManager().appendLayer (std::make_unique<StaticImageLayer>());
    component.selectEffect (0, false);
    if (! component.loadImageFile (photo, false))
        return 2;

    // The write-back ends the run by asking the message loop to stop.
    component.savePhoto();
    const bool ended = juce::MessageManager::getInstance()->hasStopMessageBeenSent();
    std::cout << (ended ? "applied " : "still running ") << photo.getFileName() << std::endl;
    return ended && ! component.failed ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    if (argc == 4 && juce::String (argv[1]) == "apply")
        return applyInPlace (static_cast<HostKind> (juce::String (argv[2]).getIntValue()), juce::File (juce::String::fromUTF8 (argv[3])));

    juce::String commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine << juce::String::fromUTF8 (argv[i]) << " ";

    int kind = 0;
    juce::String category;
    {
        HostedComponent component;
        component.startHostExchange (commandLine.trim());
        kind = (int) component.getHostKind();
        category = component.getHostCategoryName();
    }
    std::cout << "kind " << kind << " category " << category << std::endl;
    return 0;
}
