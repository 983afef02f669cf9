#include "app/TovaMainWindow.h"

#include "app/GenericAppComponent.h"
#include "app/GenericApplication.h"
#include "app/SharedOpenGLContext.h"

namespace
{
// Moves and resizes write the window state only after the saved state has been restored.
bool windowStateSaving = false;
} // namespace

bool TovaMainWindow::isSavingWindowState() noexcept
{
    return windowStateSaving;
}

juce::Point<int> TovaMainWindow::contentSizeForDisplayWidth (int width) noexcept
{
    const int w0 = (int) ((double) width * 0.3);
    const int h0 = (int) ((double) w0 * 0.65);
    return { juce::jmax (1024, juce::jmin (1920, w0)), h0 > 600 ? h0 : 601 };
}

TovaMainWindow::TovaMainWindow (const std::function<GenericAppComponent*()>& createAppComponent)
    : juce::DocumentWindow ("TovaMainWindow", juce::Colour (211, 211, 211), juce::DocumentWindow::allButtons, true)
{
    setName ("TovaMainWindow");
    setResizable (true, false);
    setResizeLimits (1024, 660, 15000, 15000);
    setTitleBarHeight (22);

    appComponent = createAppComponent();
    appComponent->initialise();
    appComponent->buildInterface();
    appComponent->setupTooltips();

    const auto userArea = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    const auto size = contentSizeForDisplayWidth (userArea.getWidth());
    appComponent->setSize (size.x, size.y);

    setContentOwned (appComponent, true);
    centreWithSize (getWidth(), getHeight());

    setMenuBar (appComponent);
    lookAndFeel = std::make_unique<juce::LookAndFeel_V2>();
    setLookAndFeel (lookAndFeel.get());
    setUsingNativeTitleBar (true);

    // There is no native main menu here: the menus stay inside the window, and "About" is the
    // first item of the first menu.

    if (auto* settings = appComponent->getUserSettings())
    {
        const auto state = settings->getValue ("windowSavedState", {});
        if (state.isNotEmpty())
            restoreWindowStateFromString (state);
        settings->setValue ("freshProject", true);
        windowStateSaving = true;
    }

    setVisible (true);
}

TovaMainWindow::~TovaMainWindow()
{
    setMenuBar (nullptr);
    clearContentComponent();
    appComponent = nullptr;
    sharedgl::detach();
    setLookAndFeel (nullptr);
}

void TovaMainWindow::saveWindowState()
{
    if (appComponent == nullptr || ! windowStateSaving)
        return;

    if (auto* settings = appComponent->getUserSettings())
    {
        settings->setValue ("windowSavedState", getWindowStateAsString());
        settings->saveIfNeeded();
    }
}

void TovaMainWindow::resized()
{
    saveWindowState();
    juce::DocumentWindow::resized();
}

void TovaMainWindow::moved()
{
    saveWindowState();
    juce::ResizableWindow::moved();
}

void TovaMainWindow::closeButtonPressed()
{
    if (auto* app = GenericApplication::getInstance())
        app->systemRequestedQuit();
}

juce::String TovaMainWindow::pathFromCommandLineText (const juce::String& text)
{
    auto path = text;
    if (text.startsWithChar ('"'))
    {
        while (path.startsWithChar ('"'))
            path = path.substring (1);
        while (path.startsWithChar ('\\'))
            path = path.substring (1);
    }
    if (text.endsWithChar ('"') && path.isNotEmpty())
        path = path.dropLastCharacters (1);
    return path;
}

void TovaMainWindow::openFile (const juce::String& text)
{
    if (text.isEmpty() || appComponent == nullptr)
        return;

    const auto path = pathFromCommandLineText (text);
    const auto lower = path.toLowerCase();
    if (lower.endsWith (".jhp") || lower.endsWith (".jrp")
        || lower.endsWith ("." + appComponent->getProjectExtension().toLowerCase()))
    {
        appComponent->openProject (juce::File (path));
        return;
    }

    if (! juce::File::isAbsolutePath (path))
        return;

    const juce::File file (path);
    if (file.existsAsFile())
        appComponent->loadImageFile (file, true);
}

void TovaMainWindow::openFiles (const juce::StringArray& paths)
{
    if (appComponent != nullptr)
        appComponent->detectPhotosPluginFiles (paths);
}
