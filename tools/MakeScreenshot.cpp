// Draws the README's screenshot: the main window with a photo in the "Murovel B&W" style.
//
//     murovel_screenshot <photo> <output.png> [--seed <n>]
//
// It starts the program's own window in this process (with the support folder the environment
// names), loads the photo, opens the panel, chooses the style and snapshots the window once the
// picture has rendered. Run it on a display (scripts/make-screenshot.sh uses Xvfb).

#include "app/GenericAppComponent.h"
#include "app/PresetManager.h"
#include "app/MurovelBWApp.h"
#include "app/TovaMainWindow.h"
#include "foundation/Random.h"
#include "layers/Layer.h"
#include "platform/DisplayPreparation.h"

#include <cstdio>

namespace
{
template <typename Condition>
bool serveUntil (Condition condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

int makeScreenshot (const juce::File& photo, const juce::File& output)
{
    // A pointer resting on a thumbnail would show its name call-out in the picture.
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition ({ 1.0f, 1.0f });

    MurovelBWApp app;
    app.createMainWindow();
    auto* window = app.getMainWindow();
    auto* component = app.getAppComponent();
    if (window == nullptr || component == nullptr)
        return 1;

    juce::StringArray renders;
    component->setRenderLogSink ([&renders] (const juce::String& line) { renders.add (line); });
    component->startAfterShow();

    if (! component->loadImageFile (photo, true))
    {
        std::fprintf (stderr, "could not open %s\n", photo.getFullPathName().toRawUTF8());
        return 1;
    }
    serveUntil ([&] { return ! renders.isEmpty() && ! component->isRenderBusy(); }, 30000);

    const auto effects = component->getCurrentCategory().effects;
    int murovel = 0;
    for (int i = 0; i < (int) effects.size(); ++i)
        if (effects[(size_t) i]->getTypeName() == "Murovel B&W")
            murovel = i;

    const int before = renders.size();
    component->effectSelected (murovel);
    serveUntil ([&] { return renders.size() > before && ! component->isRenderBusy(); }, 30000);
    if (auto* document = component->getDocument())
        document->fitToView (false);
    // The strip shows the presets rendered from this photo once the preview worker is through.
    if (auto* strip = component->getPresetManager())
        if (auto* list = strip->getImageList())
            serveUntil ([list] { return list->getRenderedFiles().size() >= list->getButtons().size(); }, 30000);
    serveUntil ([] { return false; }, 1500); // the panel's slide and the last repaints

    const auto snapshot = window->createComponentSnapshot (window->getLocalBounds());
    output.deleteFile();
    juce::FileOutputStream out (output);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (snapshot, out) ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s <photo> <output.png> [--seed n]\n", argv[0]);
        return 2;
    }
    seedRandomGenerator (argc > 4 && juce::String (argv[3]) == "--seed" ? juce::String (argv[4]).getLargeIntValue() : 7);

    platform::prepareDisplayWithoutWindowManager();
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::ScopedJuceInitialiser_GUI gui;
    return makeScreenshot (cwd.getChildFile (argv[1]), cwd.getChildFile (argv[2]));
}
