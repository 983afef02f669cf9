#pragma once

#include "platform/DesktopApplications.h"
#include "uikit/SxComponent.h"
#include "uikit/ThreadedActivityWindow.h"

#include <atomic>
#include <memory>
#include <vector>

class GenericAppComponent;
class SxImageRgbaBytes;

/** "Send To": finds the installed applications that open photos (on a worker, once), keeps
    them with their icons for the share call-out, and hands the finished picture to one of them
    as a PNG in the pictures folder. Never shown. */
class SxProShareSendToAppController : public SxComponent
{
public:
    /** What the search found, handed from the worker to the message thread as a whole. */
    struct Found
    {
        std::vector<platform::DesktopApplication> applications;
        std::vector<juce::Image> icons;
    };

    using Finder = std::function<Found (const juce::Thread& worker)>;

    /** Starts the search on its worker (the desktop's entries unless a finder is given). */
    explicit SxProShareSendToAppController (GenericAppComponent* mainComponent, Finder finder = {},
                                            platform::ProgramLauncher launcher = platform::launchDetached);
    ~SxProShareSendToAppController() override;

    /** The desktop's image applications, the system's photo application first, the program's
        own entry left out, each with its icon (a placeholder when it has none). Worker thread. */
    static Found findDesktopApplications (const juce::Thread& worker);

    /** The applications found so far, in the list's order (message thread). */
    const std::vector<platform::DesktopApplication>& getApplications() const noexcept { return applications; }
    bool isSearching() const;

    /** The icon kept for that application; a null image for one not listed. */
    juce::Image getIconForApplication (const platform::DesktopApplication& application) const;

    /** Command ids 100 + the application's index; anything outside the list does nothing. */
    static constexpr int firstCommandId = 100;
    void sendToApplication (int commandId);

    /** Renders the picture at full size, writes it as "<name>.png" (or "<name>(n).png") into the
        pictures folder while the activity panel shows, and opens it with the application once it
        is completely written. False, with the reason shown, when anything failed. */
    bool saveAndOpenInApplication (const juce::String& name, const platform::DesktopApplication& application);

    /** Where the pictures go; the user's pictures folder unless set. */
    juce::File picturesFolder;

    /** Called on the message thread once the search has handed over its list. */
    std::function<void()> onApplicationsFound;

    /** The last file written for an application. */
    const juce::File& getLastWrittenFile() const noexcept { return lastWritten; }

    void updateComponent() override {}

protected:
    /** Shows why a send failed. */
    virtual void showFailure (const juce::String& message);

private:
    class FindTovanelAppsThread;
    class SaveFileActivityWindow;
    void takeFound (Found found);

    GenericAppComponent* mainComponent;
    platform::ProgramLauncher launcher;
    std::unique_ptr<FindTovanelAppsThread> finderThread;
    bool resultsTaken = false;
    std::vector<platform::DesktopApplication> applications;
    std::vector<juce::Image> icons;
    juce::File lastWritten;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SxProShareSendToAppController)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxProShareSendToAppController)
};
