/*
 * Tests the share list, the call-out that shows it at the save button, and the controller that
 * finds applications and sends them pictures. ShareApp replaces the outside world: the search
 * returns a given list, and program starts and web addresses are recorded instead of carried out.
 * A row's command id is the thread through it all, since shareMenuAction turns it into a page, a
 * mail or an application. The search runs on a worker and hands its result over by message, so
 * tests must serve the message loop before they rely on it.
 */
#include "support/FileResultAssertions.h"
#include "AppTestSupport.h"
#include "files/PhotoLoader.h"
#include "uikit/SxCallOutBox.h"
#include "uikit/SxScroller.h"
#include "../files/PhotoFixtures.h"

using namespace photofixtures;

namespace
{
platform::DesktopApplication desktopApp (const juce::String& name, const juce::String& exec)
{
    platform::DesktopApplication a;
    // "Viewer 3" becomes "viewer3.desktop", so different test names give different ids.
    a.id = name.toLowerCase().removeCharacters (" ") + ".desktop";
    a.name = name;
    a.exec = exec;
    return a;
}

/** Serves the message loop until the condition holds. */
bool serveUntil (const std::function<bool()>& done)
{
    return apptest::pumpUntil (done);
}

/** Records what the share list reports. */
struct ShareOwner : SxProShareDialogCallback
{
    void shareMenuAction (int id) override { actions.push_back (id); }
    void shareDialogClosed() override { ++closed; }
    std::vector<int> actions;
    int closed = 0;
};

/** The product component on the desktop, with a save button to point at, applications found by
    a given list, starts recorded and web pages recorded. */
struct ShareApp : apptest::TestApp
{
    ShareApp (std::vector<platform::DesktopApplication> toFind)
        : found (std::move (toFind))
    {
        setBounds (40, 40, 1024, 700);
        save.setName ("savePhotoButton");
        addAndMakeVisible (save);
        save.setBounds (82, 1, 51, 30);
        addToDesktop (0);
        setVisible (true);
        startAfterShow();
        // The timer is stopped before any message is served, so it cannot fire in the middle of a
        // test. Waiting for the search afterwards means the application list is settled when a
        // test opens the call-out.
        stopTimer (afterShowTimerId);
        EXPECT_TRUE (serveUntil ([this] { return ! getSendToController()->isSearching(); }));
    }
    // The call-out is closed first, while the button it points at and this class's overrides still
    // exist.
    ~ShareApp() override { closeShareCallout(); removeFromDesktop(); }

    std::unique_ptr<SxProShareSendToAppController> createSendToController() override
    {
        // Called with the search's worker thread, so it reads the member from there; that works
        // because the list is filled in the constructor's initialiser and not changed afterwards.
        auto finder = [this] (const juce::Thread&) {
            SxProShareSendToAppController::Found f;
            f.applications = found;
            // One empty image for each application, which keeps the two lists the same length.
            f.icons.resize (found.size());
            return f;
        };
        // Stands in for starting a program: it keeps the arguments, whose last one is the
        // picture's path, and reports success.
        auto controller = std::make_unique<SxProShareSendToAppController> (this, finder, [this] (const juce::StringArray& args) {
            started.push_back (args);
            // The picture must be complete when the application is started.
            LoadedPhoto photo;
            completeAtStart.push_back (photoLoader::load (juce::File (args[args.size() - 1]), photo).wasOk());
            return true;
        });
        // Keeps the pictures that are sent inside the test's own folder, away from the user's.
        controller->picturesFolder = folder.get().getChildFile ("Pictures");
        return controller;
    }

    // Requests that arrive here start nothing; these tests look at the list and the written files,
    // not at the preview.
    void startRender (bool, const PixelRegion*) override {}
    void openUrl (const juce::String& address) override { opened.add (address); }

    juce::StringArray shownRowNames()
    {
        juce::StringArray names;
        // Name and id are joined, as in "Save=0", so one comparison covers the order, the names
        // and the ids.
        for (const auto& row : getShareDialog()->getRows())
            names.add (row.name + "=" + juce::String (row.commandId));
        return names;
    }

    juce::TextButton save;
    std::vector<platform::DesktopApplication> found;
    std::vector<juce::StringArray> started;
    std::vector<bool> completeAtStart;
    juce::StringArray opened;
};
} // namespace

TEST (ShareList, RowsAreLaidOutDownTheListAndReportTheirIds)
{
    ShareOwner owner;
    SxProShareController list (&owner);
    // The size comes before build, because the scroller is expected to fill the list's bounds.
    list.setSize (280, 1640);
    list.build();
    ASSERT_NE (list.getScroller(), nullptr);
    EXPECT_EQ (list.getScroller()->getComponentID(), "scrollerComponent");
    EXPECT_EQ (list.getScroller()->getBounds(), list.getLocalBounds());

    list.addSectionTitle ("Save");
    // The positions add up: the first title ends at 23, a row takes 45 and gives 68, the second
    // title takes 30 and gives 98, and another row gives 143. The inner component is 5 taller,
    // 148.
    EXPECT_EQ (list.getNextTop(), 23);
    list.addApplication ("Save", {}, 0);
    EXPECT_EQ (list.getNextTop(), 68);
    list.addSectionTitle ("Send To...");
    list.addApplication ("Viewer", {}, 100);
    EXPECT_EQ (list.getNextTop(), 98 + 45);
    EXPECT_EQ (list.getInnerComponent()->getHeight(), list.getNextTop() + 5);

    juce::Button* rows[2] {};
    int found = 0;
    for (auto* child : list.getInnerComponent()->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            rows[found++] = button;
    ASSERT_EQ (found, 2);
    // A button starts where the list's next top stood before it was added, and is 280 - 2 * 20 =
    // 240 wide.
    EXPECT_EQ (rows[0]->getBounds(), juce::Rectangle<int> (20, 23, 240, 32));
    EXPECT_EQ (rows[1]->getBounds(), juce::Rectangle<int> (20, 98, 240, 32));
    EXPECT_EQ (rows[1]->getName(), "100");

    rows[1]->triggerClick(); // delivered as a message
    EXPECT_TRUE (serveUntil ([&owner] { return ! owner.actions.empty(); }));
    EXPECT_EQ (owner.actions, std::vector<int> ({ 100 }));
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // Only Escape is taken and reported to the owner; other keys must stay free for whoever
    // handles them next, so closed remains at 1.
    EXPECT_FALSE (list.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (owner.closed, 1);

    // Recommended apps: none adds nothing, not even the title; more than three shows three.
    const int before = list.getNextTop();
    list.addRecommendedApps();
    EXPECT_EQ (list.getNextTop(), before);
    for (int i = 0; i < 5; ++i)
        list.getRecommended().push_back ({ "App " + juce::String (i), {}, 0 });
    list.addRecommendedApps();
    ASSERT_EQ (list.getShownRecommended().size(), 3u);
    std::set<juce::String> distinct;
    for (const auto& r : list.getShownRecommended())
        distinct.insert (r.name);
    // A set drops repeats, so a size of three proves that no application was picked twice.
    EXPECT_EQ (distinct.size(), 3u);
    // Ids count up from the first recommended one, so the third and last row has that id plus 2.
    EXPECT_EQ (list.getRows().back().commandId, SxProShareController::firstRecommendedCommandId + 2);

    list.clearRows();
    EXPECT_FALSE (list.isBuilt());
    EXPECT_EQ (list.getNextTop(), 8);
    EXPECT_TRUE (list.getRows().empty());
    EXPECT_EQ (list.getNumChildComponents(), 0);
}

TEST (ShareCallout, SendToSectionOnlyWithApplicationsAndTheListFitsTheWindow)
{
    {
        ShareApp app ({});
        app.controlChanged (&app.save);
        ASSERT_NE (app.getShareCallout(), nullptr);
        // With no applications found there is no row with an id of 100 or above, only the five
        // fixed ones.
        EXPECT_EQ (app.shownRowNames().joinIntoString (","),
                   "Save=0,Save Preset=2,Follow Us=8,Newsletter Signup=9,Email Support=10");
        // A short list is exactly as high as its rows; the cap only matters for the long one
        // below.
        EXPECT_EQ (app.getShareDialog()->getHeight(), app.getShareDialog()->getNextTop());
        EXPECT_TRUE (app.getShareCallout()->isCurrentlyModal (false));

        // Escape closes it; the rows are built again next time.
        EXPECT_TRUE (app.getShareCallout()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (app.getShareCallout(), nullptr);
        EXPECT_FALSE (app.getShareDialog()->isBuilt());
    }

    std::vector<platform::DesktopApplication> many;
    for (int i = 0; i < 12; ++i)
        many.push_back (desktopApp ("Viewer " + juce::String (i), "viewer %f"));
    ShareApp app (many);
    app.controlChanged (&app.save);
    const auto names = app.shownRowNames();
    // The five fixed rows take indexes 0 to 4, and application i follows at 5 + i with the id 100
    // + i, so the twelfth is at 16 with 111.
    EXPECT_EQ (names[5], "Viewer 0=100");
    EXPECT_EQ (names[16], "Viewer 11=111");

    // The list is capped at 450 and scrolls; the call-out points at the button, inside the window.
    auto* list = app.getShareDialog();
    EXPECT_EQ (list->getHeight(), 450);
    // Seventeen rows of 45 already need 765, well over the cap, so the rest can only be reached by
    // scrolling.
    EXPECT_GT (list->getInnerComponent()->getHeight(), 450);
    auto* box = app.getShareCallout();
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (app.getLocalBounds().contains (box->getBounds())) << box->getBounds().toString();
    // The arrow point is relative to the box, so the box's position is added first. The button's
    // centre is 82 + 25 = 107 and its bottom edge 1 + 30 = 31.
    EXPECT_NEAR (box->getArrowPoint().x + (float) box->getX(), (float) app.save.getBounds().getCentreX(), 2.0f);
    EXPECT_GE ((float) box->getY() + box->getArrowPoint().y, (float) app.save.getBottom() - 1.0f);

    // A click on a row reports its id and closes the call-out; the page is the maker's web host's.
    app.shareMenuAction (9);
    // The call-out closes even when the chosen row has nothing to open.
    EXPECT_EQ (app.getShareCallout(), nullptr);
    EXPECT_TRUE (app.opened.isEmpty()) << "no web host is set";
    app.getUserSettings()->setValue ("webHost", "https://maker.example");
    app.shareMenuAction (9);
    EXPECT_EQ (app.opened.joinIntoString (","), "https://maker.example/newsletter-signup.html");
}

TEST (ShareCallout, SupportMailIsPercentEncoded)
{
    // The ampersand in the product name has to become %26, because a bare one would end the
    // subject and begin a new mail field.
    EXPECT_EQ (GenericAppComponentLayers::supportMailUrl ("support@tovanel.com", "Murovel Zezor & Vurud", "Linux", "ThinkPad (X1)"),
               "mailto:support@tovanel.com?Subject=Request%20For%20Service%20%3A%20Murovel%20Zezor%20%26%20Vurud"
               "%20%20Platform%20%3A%20Linux%20ThinkPad%20%28X1%29&Body=%20");

    // No support address set (the default): no mail opens.
    ShareApp app ({});
    app.shareMenuAction (10);
    EXPECT_TRUE (app.opened.isEmpty());
    app.getUserSettings()->setValue ("supportAddress", "support@tovanel.com");
    app.shareMenuAction (10);
    ASSERT_EQ (app.opened.size(), 1);
    EXPECT_TRUE (app.opened[0].startsWith ("mailto:support@tovanel.com?Subject=Request%20For%20Service%20%3A%20Murovel%20Zezor%20%26%20Vurud"));
    // None of the characters that a shell would treat as quoting, expansion or a command separator
    // may appear in the address.
    EXPECT_FALSE (app.opened[0].containsAnyOf (" \"'`$;"));
}

TEST (SendTo, PicturesGetFreeNamesAndOpenOnlyWhenWritten)
{
    // One command has an option before the file and the other a quoted path with a space, which
    // must remain a single argument without its quotes.
    ShareApp app ({ desktopApp ("Viewer", "viewer --new %F"), desktopApp ("Paint", "\"/opt/My Paint/paint\" %f") });
    const auto photo = app.folder.get().getChildFile ("IMG_4711.JPG");
    ASSERT_TRUE (smallJpeg().copyFileTo (photo));
    ASSERT_TRUE (app.loadImageFile (photo, false));

    // Out of range: nothing is written or started.
    for (int id : { 99, 102, 150 })
        app.shareMenuAction (id);
    EXPECT_TRUE (app.started.empty());
    EXPECT_FALSE (app.folder.get().getChildFile ("Pictures/Tovanel").exists());

    app.shareMenuAction (100);
    // The same photo is sent a second time while the first file exists, so it gets "(1)" before
    // the extension and the first picture is not overwritten.
    app.shareMenuAction (101);
    const auto folder = app.folder.get().getChildFile ("Pictures/Tovanel");
    ASSERT_EQ (app.started.size(), 2u);
    EXPECT_EQ (app.started[0], (juce::StringArray { "viewer", "--new", folder.getChildFile ("IMG_4711.png").getFullPathName() }));
    EXPECT_EQ (app.started[1], (juce::StringArray { "/opt/My Paint/paint", folder.getChildFile ("IMG_4711(1).png").getFullPathName() }));
    EXPECT_EQ (app.completeAtStart, std::vector<bool> ({ true, true }));
    // Exactly two entries, so no temporary file is left beside the pictures.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);

    LoadedPhoto sent;
    ASSERT_TRUE (testsupport::succeeded (photoLoader::load (folder.getChildFile ("IMG_4711.png"), sent)));
    // The picture sent has the width of the source photo, not of the smaller working image.
    EXPECT_EQ (sent.image->getWidth(), app.getSourceImage()->getWidth());
}

TEST (SendToThreads, ControllerGoesWhileTheSearchRuns)
{
    std::atomic<bool> searching { false };
    bool told = false;
    {
        SxProShareSendToAppController controller (nullptr, [&searching] (const juce::Thread& worker) {
            searching = true;
            // The search ends only when its thread is told to exit, so leaving the block shows
            // that the controller's destructor does so. It then still returns an application,
            // which must be dropped.
            while (! worker.threadShouldExit())
                juce::Thread::sleep (1);
            SxProShareSendToAppController::Found found;
            found.applications.push_back (desktopApp ("Late", "late %f"));
            return found;
        });
        controller.onApplicationsFound = [&told] { told = true; };
        // Waits until the worker is really inside the search; otherwise the controller might go
        // before there was anything to interrupt.
        ASSERT_TRUE (serveUntil ([&searching] { return searching.load(); }));
        EXPECT_TRUE (controller.isSearching());
    }
    // Nothing found after the controller went reaches anyone.
    ASSERT_TRUE (apptest::handleQueuedMessages());
    EXPECT_FALSE (told);

    // A search that ends hands its list over on the message thread.
    SxProShareSendToAppController controller (nullptr, [] (const juce::Thread&) {
        SxProShareSendToAppController::Found found;
        // Given as B before A on purpose: the first entry checked below is B, so the controller
        // keeps the finder's order.
        found.applications = { desktopApp ("B", "b"), desktopApp ("A", "a") };
        found.icons.resize (2);
        return found;
    });
    const auto messageThread = std::this_thread::get_id();
    std::thread::id toldOn;
    // Setting this after the constructor has started the search misses nothing, because the result
    // arrives as a message and none is served before the wait below.
    controller.onApplicationsFound = [&toldOn] { toldOn = std::this_thread::get_id(); };
    ASSERT_TRUE (serveUntil ([&controller] { return ! controller.getApplications().empty(); }));
    EXPECT_EQ (toldOn, messageThread);
    EXPECT_EQ (controller.getApplications()[0].name, "B");
    // An application that is not in the list gives an invalid image, which callers have to expect.
    EXPECT_FALSE (controller.getIconForApplication (desktopApp ("Z", "z")).isValid());
}
