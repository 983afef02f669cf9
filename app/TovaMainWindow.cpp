/*
 * Builds the main component, fits the window around it and restores the saved placement. From then
 * on moves and resizes write the window state back to the settings. A resize also detaches the
 * shared OpenGL context, and a timer restarted by each further resize attaches it again. Files
 * named on a command line are cleaned of quotes and passed to the component as a project or a
 * photo.
 */
#include "app/TovaMainWindow.h"

#include "app/GenericAppComponent.h"
#include "app/GenericApplication.h"
#include "app/SharedOpenGLContext.h"
#include "platform/SettingsFile.h"
#include "uikit/SxMainWindowLookAndFeel.h"


juce::Point<int> TovaMainWindow::contentSizeForDisplayWidth (int width) noexcept
{
    // A total width of 5000 gives 1500 x 975. For 1920, w0 is 576 and h0 is 374, so the minimums
    // apply and the result is 1024 x 601. The height follows the unclamped w0: 8000 gives 1920 x
    // 1560.
    const int w0 = (int) ((double) width * 0.3);
    const int h0 = (int) ((double) w0 * 0.65);
    return { juce::jmax (1024, juce::jmin (1920, w0)), h0 > 600 ? h0 : 601 };
}

TovaMainWindow::TovaMainWindow (const std::function<GenericAppComponent*()>& createAppComponent)
    : juce::DocumentWindow ("TovaMainWindow", juce::Colour (211, 211, 211), juce::DocumentWindow::allButtons, true)
{
    setName ("TovaMainWindow");
    setResizable (true, false);
    setTitleBarHeight (22);

    appComponent = createAppComponent();
    appComponent->initialise();
    appComponent->buildInterface();
    appComponent->setupTooltips();

    const auto userArea = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    const auto size = contentSizeForDisplayWidth (userArea.getWidth());
    appComponent->setSize (size.x, size.y);

    // The decorations are settled before the window fits itself around the content, so the
    // content keeps the size the displays gave it.
    setUsingNativeTitleBar (true);
    setMenuBar (appComponent);
    lookAndFeel = std::make_unique<SxMainWindowLookAndFeel>();
    setLookAndFeel (lookAndFeel.get());
    setContentOwned (appComponent, true);

    // The smallest window is 1024 x 660, but never larger than the size the displays give.
    setResizeLimits (1024, juce::jmin (660, getHeight()), 15000, 15000);
    centreWithSize (getWidth(), getHeight());

    // There is no native main menu here: the menus stay inside the window, and "About" is the
    // first item of the first menu.

    if (auto* settings = appComponent->getUserSettings())
    {
        const auto state = settings->getValue ("windowSavedState", {});
        if (state.isNotEmpty())
            restoreWindowStateFromString (state);
        settings->setValue ("freshProject", true);
        // Set only after restoring, so the moves and resizes made during construction cannot
        // overwrite the saved state. Without settings it stays false and nothing is written.
        savingWindowState = true;
    }

    setVisible (true);
}

TovaMainWindow::~TovaMainWindow()
{
    // The component is both menu model and owned content, so the menu bar lets go of it before
    // clearContentComponent() deletes it. The null pointer then makes late callbacks return early.
    setMenuBar (nullptr);
    clearContentComponent();
    appComponent = nullptr;
    // Stopped before detaching, so that no timer callback can attach the context to this window
    // again.
    stopTimer();
    sharedgl::detach();
    // The look-and-feel is a member and dies before the base class, which must not keep a pointer
    // to it.
    setLookAndFeel (nullptr);
}

void TovaMainWindow::focusGained (FocusChangeType)
{
    if (appComponent != nullptr && appComponent->isShowing())
        appComponent->getKeyboardHome()->grabKeyboardFocus();
}

void TovaMainWindow::saveWindowState()
{
    if (appComponent == nullptr || ! savingWindowState)
        return;

    if (auto* settings = appComponent->getUserSettings())
    {
        settings->setValue ("windowSavedState", getWindowStateAsString());
        platform::saveSettings (*settings);
    }
}

void TovaMainWindow::resized()
{
    saveWindowState();
    juce::DocumentWindow::resized();

    // Redrawing through OpenGL at every step of a live resize stutters: draw in software until
    // the resizing stops.
    if (sharedgl::context().isAttached())
    {
        sharedgl::detach();
        openGLDetachedForResize = true;
    }
    // The flag, not the context, is tested because only the first resize finds the context
    // attached. Resizes at 0, 100 and 200 ms bring it back at about 500 ms.
    if (openGLDetachedForResize)
        startTimer (resizeEndMs);
}

void TovaMainWindow::timerCallback()
{
    // A juce::Timer repeats until stopped, and one call is enough here.
    stopTimer();
    if (! openGLDetachedForResize)
        return;
    openGLDetachedForResize = false;
    sharedgl::attachTo (*this);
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
    // For example, "C:\a.jpg" in quotes becomes C:\a.jpg. Every leading quote goes, but at most
    // one at the end.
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
    // Projects are recognised by extension alone, ignoring case, and are passed on without
    // checking that the file exists.
    if (lower.endsWith (".jhp") || lower.endsWith (".jrp")
        || lower.endsWith ("." + appComponent->getProjectExtension().toLowerCase()))
    {
        appComponent->openProject (juce::File (path));
        return;
    }

    // juce::File expects an absolute path, so a relative one is dropped before the photo's File is
    // made.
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
