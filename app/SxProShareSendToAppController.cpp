/*
 * Finds applications that can open pictures and sends the current picture to a chosen one. The
 * constructor starts a worker that runs the finder; its result is posted to the message thread,
 * where takeFound stores it and calls onApplicationsFound. `applications` and `icons` are parallel
 * lists, and a command id is firstCommandId plus an index into them. sendToApplication looks up
 * the entry, and saveAndOpenInApplication then renders the picture, writes it as a PNG on the
 * activity panel's worker and starts the application with that file.
 */
#include "app/SxProShareSendToAppController.h"

#include "app/GenericAppComponent.h"
#include "files/ApplicationIcons.h"
#include "files/SendToPictureFile.h"
#include "platform/ImageFileWriter.h"
#include "platform/StraightArgbImage.h"
#include "uikit/KitPopoverArt.h"

#include <atomic>

namespace
{
constexpr int saveTimeoutMs = 10000;
constexpr int iconSize = 56;

// The program's own desktop entry, which the list leaves out.
const char* const ownDesktopId = "murovel-bw.desktop";
} // namespace

// The search for applications, off the message thread.
class SxProShareSendToAppController::FindTovanelAppsThread : public juce::Thread
{
public:
    FindTovanelAppsThread (SxProShareSendToAppController& controller, Finder finderToRun)
        : juce::Thread ({}), owner (&controller), finder (std::move (finderToRun))
    {
    }
    // Every step of the search asks for the exit flag or is bounded (the default-application
    // query is killed once asked to stop), so waiting is prompt; killing a thread never is safe.
    ~FindTovanelAppsThread() override { stopThread (-1); }

    void run() override
    {
        // Shared, so the posted function can be copied without copying the lists.
        auto found = std::make_shared<Found> (finder (*this));
        if (threadShouldExit())
            return;
        // Set while the thread is still running, so isSearching sees no gap between the end of the
        // thread and the handling of its message.
        posted = true;
        juce::MessageManager::callAsync ([owner = owner, found] {
            // The controller may be gone by the time the message is handled; the weak reference is
            // then null and the result is dropped.
            if (auto* controller = owner.get())
                controller->takeFound (std::move (*found));
        });
    }

    /** Whether the results are on their way to the message thread. */
    bool hasPosted() const noexcept { return posted; }

private:
    juce::WeakReference<SxProShareSendToAppController> owner;
    Finder finder;
    std::atomic<bool> posted { false };
};

// Writes the picture on the activity panel's worker.
class SxProShareSendToAppController::SaveFileActivityWindow : public ThreadedActivityWindow
{
public:
    SaveFileActivityWindow (std::unique_ptr<platform::StraightArgbImage> pictureToWrite, juce::File destination,
                            platform::ImageWriteSettings writeSettings)
        : ThreadedActivityWindow ("Saving...", saveTimeoutMs),
          picture (std::move (pictureToWrite)), file (std::move (destination)), settings (std::move (writeSettings))
    {
    }
    // The worker uses this class's members, which are destroyed before the base class's destructor
    // runs, so the job has to be stopped here.
    ~SaveFileActivityWindow() override { stopJob(); }

    void run() override
    {
        juce::String message;
        auto kind = platform::WriteFailure::none;
        const bool ok = platform::writeImageFile (*picture, file, settings, message, &kind);
        // Taken only after the write, so wasWritten never waits for the whole file to be written.
        const juce::ScopedLock lock (resultLock);
        error = message;
        failure = kind;
        written = ok;
    }

    /** False with the alert's text when the file was not written. */
    bool wasWritten (juce::String& message) const
    {
        const juce::ScopedLock lock (resultLock);
        message = platform::describeWriteFailure (file, failure, error, "written");
        // A worker that is still running does not count as success, whatever it has stored. The
        // message is filled in either way and is meant for the false case.
        return written && ! isThreadRunning();
    }

private:
    std::unique_ptr<platform::StraightArgbImage> picture;
    const juce::File file;
    const platform::ImageWriteSettings settings;
    juce::CriticalSection resultLock;
    juce::String error;
    platform::WriteFailure failure = platform::WriteFailure::none;
    bool written = false;
};

SxProShareSendToAppController::SxProShareSendToAppController (GenericAppComponent* main, Finder finder,
                                                              platform::ProgramLauncher launcherToUse)
    : SxComponent ("SxProShareSendToAppController"), mainComponent (main), launcher (std::move (launcherToUse))
{
    resultsTaken = false;
    // An empty finder falls back to the desktop search; a caller can pass its own to supply other
    // results.
    finderThread = std::make_unique<FindTovanelAppsThread> (*this, finder ? std::move (finder) : Finder (findDesktopApplications));
    finderThread->startThread();
}

SxProShareSendToAppController::~SxProShareSendToAppController()
{
    // Ends the search while the other members still exist, since the thread's destructor waits for
    // it.
    finderThread.reset();
}

// Runs on the worker thread and touches no member of the controller; everything it finds travels
// in the returned value. A request to stop yields an empty result, which run then discards.
SxProShareSendToAppController::Found SxProShareSendToAppController::findDesktopApplications (const juce::Thread& worker)
{
    Found found;
    const auto folders = platform::xdgDataDirectories();
    found.applications = platform::findImageApplications (folders, ownDesktopId);
    if (worker.threadShouldExit())
        return {};

    // The system's photo application leads the list.
    const auto photoId = platform::defaultApplicationIdFor ("image/jpeg", [&worker] { return worker.threadShouldExit(); });
    const auto photoApp = std::find_if (found.applications.begin(), found.applications.end(),
                                        [&photoId] (const auto& a) { return a.id == photoId; });
    if (photoApp != found.applications.end())
        std::rotate (found.applications.begin(), photoApp, photoApp + 1);

    const auto placeholder = kitart::load (kitart::imageListPlaceholder, kitart::imageListPlaceholderSize);
    for (const auto& application : found.applications)
    {
        if (worker.threadShouldExit())
            return {};
        auto icon = applicationIcons::loadApplicationIcon (application, folders, iconSize);
        // Adds exactly one image per application, the placeholder where no icon loads, so both
        // lists keep the same indices.
        found.icons.push_back (icon.isValid() ? icon : placeholder);
    }
    return found;
}

void SxProShareSendToAppController::takeFound (Found found)
{
    // Set before the callback below, so isSearching is already false when onApplicationsFound
    // runs.
    resultsTaken = true;
    applications = std::move (found.applications);
    icons = std::move (found.icons);
    // A finder may return fewer icons than applications. The missing ones become null images,
    // which keeps icons[i] within range in getIconForApplication.
    icons.resize (applications.size());
    if (finderThread != nullptr)
        finderThread->stopThread (-1); // it has posted this and is ending
    if (onApplicationsFound)
        onApplicationsFound();
}

bool SxProShareSendToAppController::isSearching() const
{
    // Searching until the results are taken: the worker ends before its message is handled.
    return finderThread != nullptr && ! resultsTaken && (finderThread->isThreadRunning() || finderThread->hasPosted());
}

// Matches by id rather than position, so it also works for a copy of an entry; an id that is not
// in the list gives a null image.
juce::Image SxProShareSendToAppController::getIconForApplication (const platform::DesktopApplication& application) const
{
    for (size_t i = 0; i < applications.size(); ++i)
        if (applications[i].id == application.id)
            return icons[i];
    return {};
}

void SxProShareSendToAppController::sendToApplication (int commandId)
{
    if (mainComponent == nullptr)
        return;
    // The id firstCommandId + 2 means the third application. Ids outside the current list are
    // ignored, as can happen before the search has finished.
    const int index = commandId - firstCommandId;
    if (index < 0 || index >= (int) applications.size())
        return;

    // A copy: the list may be replaced while the picture is written.
    const auto application = applications[(size_t) index];
    saveAndOpenInApplication (mainComponent->getCurrentFile().getFileNameWithoutExtension(), application);
}

// True only when the file was written and the application started. Having no main component or no
// picture fails silently; each later failure shows an alert.
bool SxProShareSendToAppController::saveAndOpenInApplication (const juce::String& name,
                                                              const platform::DesktopApplication& application)
{
    if (mainComponent == nullptr || mainComponent->getSourceImageOfPhoto() == nullptr)
        return false;

    auto picture = mainComponent->renderHiRes();
    if (picture == nullptr)
    {
        showFailure ("The picture could not be rendered at full size.");
        return false;
    }

    // A folder set on the controller takes precedence over the platform's pictures folder.
    const auto pictures = picturesFolder != juce::File() ? picturesFolder : platform::picturesFolder();
    juce::File folder;
    if (const auto made = sendToPictureFile::folder (pictures, mainComponent->getCompanyName(), folder); made.failed())
    {
        showFailure (made.getMessage());
        return false;
    }
    const auto file = sendToPictureFile::firstFree (folder, name);

    platform::ImageWriteSettings settings;
    settings.format = platform::SaveFormat::png;
    settings.dpiWidth = mainComponent->getDpiWidth();
    settings.dpiHeight = mainComponent->getDpiHeight();

    juce::String error;
    bool written = false;
    {
        // The inner block ends the job, and with it the worker, before the file is handed over.
        // Its outcome must be read inside the block, while the job still exists.
        SaveFileActivityWindow job (picture->createCGImage (false), file, settings);
        // The job has its own picture by now, so the render is released before the write begins.
        picture.reset();
        mainComponent->runActivityJob (job);
        written = job.wasWritten (error);
    }

    // Only a completely written file is handed over.
    if (! written)
    {
        showFailure (error);
        return false;
    }
    // Recorded before the launch, because the file stays on disk even if the application does not
    // start; the alert below tells the user where it is.
    lastWritten = file;

    if (! platform::openFilesWithApplication (application, { file.getFullPathName() }, launcher))
    {
        showFailure (application.name + " could not be started. The picture is in "
                     + file.getFullPathName().quoted() + ".");
        return false;
    }
    return true;
}

// Returns at once without waiting for the alert to be dismissed, so callers go on to return false
// while it is still open.
void SxProShareSendToAppController::showFailure (const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Not Sent", message, "OK",
                                            mainComponent);
}
