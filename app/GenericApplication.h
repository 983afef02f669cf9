#pragma once

#include "platform/SingleInstanceChannel.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

class GenericAppComponent;
class TovaMainWindow;

/** The application object shared with the sibling products: it keeps the command line, makes the
    one main window, routes files handed over by the system or by a later launch to it, and runs
    quitting and shutdown.

    One instance runs per user. The framework's own hand-over does not reach a running instance
    on this platform, so the application keeps its own channel (platform::SingleInstanceChannel);
    a later launch whose hand-over fails starts normally.
*/
class GenericApplication : public juce::JUCEApplication
{
public:
    GenericApplication();
    ~GenericApplication() override;

    /** The one application object; null before it is made and after it is gone. */
    static GenericApplication* getInstance() noexcept;

    const juce::String getApplicationName() override { return "GenericApp"; }
    const juce::String getApplicationVersion() override { return "2.6.5"; }

    /** The framework's check is bypassed: start() keeps one instance through our own channel. */
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    virtual void openFiles (const juce::StringArray& paths);
    void systemRequestedQuit() override;
    void suspended() override {}
    void resumed() override;
    void unhandledException (const std::exception*, const juce::String&, int) override {}
    void memoryWarningReceived() override;

    /** The main component this application shows; a product makes its own. */
    virtual GenericAppComponent* createAppComponent();

    TovaMainWindow* getMainWindow() const noexcept { return mainWindow.get(); }
    GenericAppComponent* getAppComponent() const noexcept { return appComponent; }
    const juce::String& getKeptCommandLine() const noexcept { return commandLine; }

    /** The window's hand-over of the files named at launch, once the window is shown. */
    void openLaunchFiles();

    /** The text a later launch hands over: its arguments, relative paths of existing files made
        absolute (the running instance has another working folder), and each argument with a space
        in double quotes, joined by single spaces. */
    static juce::String handOverText (const juce::StringArray& arguments, const juce::File& workingFolder);

    /** The window and main component, made without the single-instance check (tests). */
    void createMainWindow();

private:
    friend class TovaMainWindow;
    juce::String commandLine;
    std::unique_ptr<TovaMainWindow> mainWindow;
    GenericAppComponent* appComponent = nullptr;
    std::unique_ptr<platform::SingleInstanceChannel> instanceChannel;
    bool launchFilesOpened = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericApplication)
};
