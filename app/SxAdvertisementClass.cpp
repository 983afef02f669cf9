/*
 * Takes one notification at a time from choice to dismissal. startNotification makes a stored
 * reminder, or else a record to download, the current one; a worker thread fills in its data and
 * posts an async update. That update joins the worker on the message thread and opens the
 * call-out, and closing the box adds the id to the seen list. The worker holds a plain reference
 * to the current notification, so current must not be replaced or freed before endThread has
 * returned.
 */
#include "app/SxAdvertisementClass.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/ImageFormats.h"
#include "platform/OutsideXml.h"
#include "uikit/SxAppContext.h"

namespace
{
std::unique_ptr<juce::XmlElement> parseSmallFile (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > SxAdvertisementClass::maxReminderBytes)
        return nullptr;
    return outsideXml::parse (file);
}

// Depth first: a child's whole subtree is searched before its next sibling, which decides the
// match when names repeat.
juce::Component* findByName (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getName() == name)
            return child;
        if (auto* found = findByName (*child, name))
            return found;
    }
    return nullptr;
}
} // namespace

SxSetupTovaNotifications::SxSetupTovaNotifications (SxAdvertisementClass& a, SxTovaNotification& n, bool f)
    : juce::Thread ({}), advertisement (a), notification (n), fetchRecord (f)
{
}

void SxSetupTovaNotifications::run()
{
    const auto& environment = advertisement.getEnvironment();
    if (fetchRecord)
        notification.fetch (environment);
    // A cleared picture tells handleAsyncUpdate that there is nothing to show.
    if (! notification.loadImage (environment, [this] (const juce::String& id) { return advertisement.wasSeen (id); }))
        notification.setImage ({});
    // Posted after a failure too, because handleAsyncUpdate is what ends this thread object;
    // without it fetchThread would stay set and block later starts.
    advertisement.triggerAsyncUpdate();
}

SxAdvertisementClass::SxAdvertisementClass (SxAdvertisementCallback& o, NotificationEnvironment e)
    : owner (o), environment (std::move (e))
{
    setName ("advertisement");
    // Evaluated on whichever thread asks, so it reflects the worker's exit flag when the worker
    // polls it.
    environment.shouldAbort = [] { return juce::Thread::currentThreadShouldExit(); };
}

// The worker goes first, since it could still post an update that an earlier cancel would miss.
// The box goes before the content it was built on. Nothing is marked as seen here.
SxAdvertisementClass::~SxAdvertisementClass()
{
    endThread();
    cancelPendingUpdate();
    if (callOutBox != nullptr)
    {
        if (auto* app = SxAppContext::getInstance())
            app->exitModalComponent (callOutBox.get());
        callOutBox.reset();
    }
    content.reset();
}

void SxAdvertisementClass::startThread (bool fetchRecord)
{
    fetchThread = std::make_unique<SxSetupTovaNotifications> (*this, *current, fetchRecord);
    fetchThread->startThread();
}

void SxAdvertisementClass::endThread()
{
    if (fetchThread != nullptr)
    {
        // Downloads poll the thread's exit flag, so this returns promptly even mid-request.
        fetchThread->stopThread (-1);
        fetchThread.reset();
    }
}

juce::String SxAdvertisementClass::getNotificationURL() const
{
    return environment.origin.isEmpty() ? juce::String() : environment.origin + endpointPath;
}

juce::Array<juce::File> SxAdvertisementClass::listReminderFiles() const
{
    return environment.reminderFolder().findChildFiles (juce::File::findFiles, true, "*.tovaNotification");
}

void SxAdvertisementClass::loadReminders()
{
    for (const auto& file : listReminderFiles())
    {
        const auto xml = parseSmallFile (file);
        if (xml == nullptr)
            continue;
        SxPropertySet set;
        set.restoreFromXml (*xml);
        auto reminder = std::make_unique<SxTovaNotification> (&owner, this, juce::String());
        reminder->readFromPropertySet (set);
        if (reminder->getNotificationID().isEmpty())
            continue; // without a usable id it could never be recorded as seen
        reminders.push_back (std::move (reminder));
    }
}

void SxAdvertisementClass::startNotification()
{
    // One notification at a time: a fetch still running or a call-out showing keeps its turn.
    if (fetchThread != nullptr || callOutBox != nullptr)
        return;

    // The first call scans the folder; later calls work through what that scan found.
    if (std::exchange (loadRemindersFlag, false))
        loadReminders();

    if (getNotificationURL().isEmpty())
        return;

    if (! reminders.empty())
    {
        current = std::move (reminders.back());
        reminders.pop_back();
        const auto& id = current->getNotificationID();
        // The id becomes part of two file names, so an id that is not plain leaves the disk alone.
        // Both files are deleted before the picture is shown, so the reminder is not offered again
        // after a restart.
        if (SxTovaNotification::isPlainId (id))
        {
            const auto folder = environment.reminderFolder();
            const auto picture = folder.getChildFile (id + ".tovaPicture");
            if (picture.existsAsFile() && picture.getSize() <= (juce::int64) SxTovaNotification::maxPictureBytes)
                current->setImage (imageFormats::loadFrom (picture));
            picture.deleteFile();
            folder.getChildFile (id + ".tovaNotification").deleteFile();
        }
        // A missing picture is downloaded, which never happens on the message thread.
        startThread (false);
        return;
    }

    current = std::make_unique<SxTovaNotification> (&owner, this, getNotificationURL());
    if (! wasSeen (current->getNotificationID()))
        startThread (true);
}

void SxAdvertisementClass::handleAsyncUpdate()
{
    // Joining first makes current readable here without a lock. The id is tested again below
    // because the download may have supplied it.
    endThread();
    if (current == nullptr || current->getImage().isNull() || wasSeen (current->getNotificationID()))
        return;
    if (current->getNotificationID().isNotEmpty())
        showNotification();
}

void SxAdvertisementClass::showNotification()
{
    auto* main = getParentComponent();
    if (main == nullptr || current == nullptr || current->getImage().isNull())
        return;

    const int iw = current->getImage().getWidth(), ih = current->getImage().getHeight();
    // Scales to fit 512 by 512, enlarging small pictures too. A 1024 by 512 picture gives h = 256
    // and keeps w = 512; 600 by 1200 first gives h = 1024, so h becomes 512 and w 256. The
    // products are 64-bit so that large sides cannot overflow.
    int w = 512, h = (int) ((juce::int64) ih * 512 / iw);
    if (h >= 513)
    {
        h = 512;
        w = (int) ((juce::int64) iw * 512 / ih);
    }

    current->createButton();
    content = std::make_unique<juce::Component> ("notificationContent");
    content->setSize (w + 1, h + 1);
    content->addAndMakeVisible (*current->getButton());
    current->getButton()->setBounds (content->getLocalBounds());

    juce::Rectangle<int> target (main->getWidth() / 2, 0, 1, 1);
    // The button's bounds are relative to its parent, hence the conversion from there; without the
    // button the call-out points at the middle of the top edge.
    if (auto* products = findByName (*main, "productsButton"))
        target = main->getLocalArea (products->getParentComponent(), products->getBounds());

    callOutBox = std::make_unique<SxCallOutBox> (*content, target, main, false);
    callOutBox->setOwner (this);
    if (auto* app = SxAppContext::getInstance())
        app->enterModalComponent (callOutBox.get(), false);
}

void SxAdvertisementClass::removeContent()
{
    if (current != nullptr && current->getButton() != nullptr && content != nullptr)
        content->removeChildComponent (current->getButton());
    content.reset();
}

void SxAdvertisementClass::closeClicked()
{
    close();
}

void SxAdvertisementClass::controlChanged (juce::Component* control)
{
    // Without a box callOutBox.get() is null, so a null control would match it; hence the first
    // test.
    if (control != nullptr && control == callOutBox.get())
        close();
}

void SxAdvertisementClass::close()
{
    markSeen();
    if (callOutBox != nullptr)
    {
        if (auto* app = SxAppContext::getInstance())
            app->exitModalComponent (callOutBox.get());
        // The box may be inside its own handler (Escape, a click outside): it goes later.
        SxCallOutBox::deleteSoon (std::move (callOutBox));
    }
    removeContent();
}

bool SxAdvertisementClass::wasSeen (const juce::String& notificationID) const
{
    if (notificationID.isEmpty())
        return false;
    const auto xml = parseSmallFile (environment.seenListFile());
    if (xml == nullptr)
        return false;
    SxPropertySet seen;
    seen.restoreFromXml (*xml);
    return seen.getBoolValue (notificationID, false);
}

void SxAdvertisementClass::markSeen()
{
    if (current == nullptr || ! SxTovaNotification::isPlainId (current->getNotificationID()))
        return;
    const auto& id = current->getNotificationID();
    const auto folder = environment.reminderFolder();
    // A downloaded record can share its id with a stored reminder, whose files must go as well.
    folder.getChildFile (id + ".tovaPicture").deleteFile();
    folder.getChildFile (id + ".tovaNotification").deleteFile();

    const auto file = environment.seenListFile();
    SxPropertySet seen;
    // The old list is read back first, since the file is rewritten as a whole and would otherwise
    // forget earlier ids.
    if (const auto xml = parseSmallFile (file))
        seen.restoreFromXml (*xml);
    seen.setBoolValue (id, true);

    file.getParentDirectory().createDirectory();
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    const auto text = seen.createXml()->toString (format);
    AtomicFileWriter::writeText (file, text);
}
