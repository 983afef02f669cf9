/*
 * Runs the application's life cycle: single-instance hand-over, main window, launch files and
 * quitting. Start-up first offers the arguments through the instance channel; if they are handed
 * over it quits without a window, otherwise it builds the window and posts a message that does the
 * slower work. Text from a later instance and the launch arguments both reach the window through
 * anotherInstanceStarted. Deferred callbacks look the application up through a file-local pointer,
 * set by the constructor and cleared by the destructor, so a late one finds null and does nothing.
 */
#include "app/GenericApplication.h"

#include "app/GenericAppComponent.h"
#include "app/SharedOpenGLContext.h"
#include "app/TovaMainWindow.h"
#include "platform/SettingsFile.h"

namespace
{
GenericApplication* theApplication = nullptr;

/** Posted by start-up; delivered once the message loop runs, after the window is shown. */
class InitializeCompleteMessage : public juce::CallbackMessage
{
public:
    void messageCallback() override
    {
        auto* app = GenericApplication::getInstance();
        if (app == nullptr || app->getAppComponent() == nullptr)
            return;

        auto* component = app->getAppComponent();
        // True for any argument, an option such as "-x" included, not just for a picture path.
        const bool photoAtLaunch = ! app->getCommandLineParameterArray().isEmpty();
        if (photoAtLaunch)
            component->prefetchFirstEffectGrain();
        component->holdApplicationSearch (photoAtLaunch);
        component->startAfterShow();
        app->openLaunchFiles();

        // Making the OpenGL context takes a good part of a second, and painting through it
        // without a graphics card is slow: a photo given at launch is shown first. The search
        // for applications waits for it as well.
        const auto afterFirstPicture = []
        {
            // Looked up again and not captured, because this can run long after the message that
            // created it.
            if (auto* current = GenericApplication::getInstance())
            {
                if (auto* window = current->getMainWindow())
                    sharedgl::attachTo (*window);
                if (auto* appComponent = current->getAppComponent())
                    appComponent->holdApplicationSearch (false);
            }
        };
        // Must follow openLaunchFiles, which may have started the render tested here. With no
        // render busy there is no picture to wait for, so the work is only put off to a later turn
        // of the message loop.
        if (app->getAppComponent()->isRenderBusy())
            app->getAppComponent()->callWhenFirstPictureShown (afterFirstPicture);
        else
            juce::MessageManager::callAsync (afterFirstPicture);
    }
};
} // namespace

GenericApplication::GenericApplication()
{
    theApplication = this;
}

GenericApplication::~GenericApplication()
{
    // The window goes while getInstance still answers, so code run by its teardown can still reach
    // the application.
    mainWindow.reset();
    appComponent = nullptr;

    // Nothing may reach an application object that is gone.
    if (theApplication == this)
        theApplication = nullptr;
}

GenericApplication* GenericApplication::getInstance() noexcept
{
    return theApplication;
}

// Makes relative paths absolute, since the receiving instance may run in another folder. In
// /home/u, an existing "my pic.jpg" becomes "/home/u/my pic.jpg", with quotes because of the
// space; options and names that match no file keep their text.
juce::String GenericApplication::handOverText (const juce::StringArray& arguments, const juce::File& workingFolder)
{
    juce::StringArray parts;
    for (auto argument : arguments)
    {
        if (! argument.startsWithChar ('-') && ! juce::File::isAbsolutePath (argument))
        {
            const auto file = workingFolder.getChildFile (argument);
            if (file.exists())
                argument = file.getFullPathName();
        }
        parts.add (argument.containsChar (' ') && ! argument.isQuotedString() ? argument.quoted ('"') : argument);
    }
    return parts.joinIntoString (" ");
}

void GenericApplication::initialise (const juce::String& commandLineText)
{
    commandLine = commandLineText;

    // The channel name depends only on the application name, so every instance computes the same
    // one; "A & B" gives "AB".
    const auto name = juce::File::createLegalFileName (getApplicationName()).removeCharacters (" &");
    instanceChannel = std::make_unique<platform::SingleInstanceChannel> (name);
    const auto text = handOverText (getCommandLineParameterArray(), juce::File::getCurrentWorkingDirectory());
    const auto role = instanceChannel->start (text, [] (const juce::String& received)
    {
        // Moves the work to the message thread, where the window may be touched.
        juce::MessageManager::callAsync ([received]
        {
            if (auto* app = GenericApplication::getInstance())
                app->anotherInstanceStarted (received);
        });
    });

    if (role == platform::SingleInstanceChannel::Role::handedOver)
    {
        instanceChannel.reset();
        quit();
        return;
    }

    createMainWindow();
    (new InitializeCompleteMessage())->post();
}

void GenericApplication::createMainWindow()
{
    // Mobile orientations do not apply on this platform: the window is always upright.
    mainWindow.reset();
    // appComponent is still null when the first window asks for its component, so
    // createAppComponent makes a new one; the pointer is then read back from the window.
    mainWindow = std::make_unique<TovaMainWindow> ([this] { return createAppComponent(); });
    appComponent = mainWindow->getAppComponent();
    if (appComponent != nullptr)
        mainWindow->setName (appComponent->getProductName());
}

void GenericApplication::openLaunchFiles()
{
    // Launch arguments are opened once; the flag is set before any opening starts.
    if (launchFilesOpened)
        return;
    launchFilesOpened = true;

    juce::StringArray paths;
    for (const auto& argument : getCommandLineParameterArray())
        paths.add (handOverText ({ argument }, juce::File::getCurrentWorkingDirectory()));

    if (paths.size() >= 2)
        openFiles (paths);
    if (! paths.isEmpty())
        anotherInstanceStarted (paths.joinIntoString (" "));
}

void GenericApplication::shutdown()
{
    // The component shuts down while its window still exists; the window itself is destroyed
    // later, in the destructor.
    if (appComponent != nullptr)
        appComponent->shutdown();
    instanceChannel.reset();
}

void GenericApplication::anotherInstanceStarted (const juce::String& text)
{
    // Text that arrives before there is a window is dropped.
    if (mainWindow != nullptr)
        mainWindow->openFile (text);
}

void GenericApplication::openFiles (const juce::StringArray& paths)
{
    if (mainWindow != nullptr)
        mainWindow->openFiles (paths);
}

void GenericApplication::systemRequestedQuit()
{
    if (appComponent == nullptr)
    {
        quit();
        return;
    }

    if (auto* settings = appComponent->getUserSettings())
    {
        // Saved before the component is asked, so the state is stored even when quitting is
        // refused.
        const bool fullScreen = mainWindow != nullptr && mainWindow->isFullScreen();
        settings->setValue ("windowSavedStateFullScreen", fullScreen);
        platform::saveSettings (*settings);
    }

    // On false the application keeps running, and nothing here asks again.
    if (appComponent->quitRequested())
        quit();
}

void GenericApplication::resumed()
{
    if (appComponent != nullptr)
        appComponent->applicationResumed();
    juce::JUCEApplication::resumed();
}

void GenericApplication::memoryWarningReceived()
{
    if (appComponent != nullptr)
        appComponent->applicationNotified();
}

GenericAppComponent* GenericApplication::createAppComponent()
{
    if (appComponent != nullptr)
        return appComponent;
    return new GenericAppComponent();
}
