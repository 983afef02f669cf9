/*
 * Covers finding desktop applications that open images, turning their command templates into
 * argument lists, starting them, reading program output and locating icons. Entries are written
 * into temporary folders, and the finder searches those in the order given. Expanded commands are
 * passed to a launcher function, which tests replace with a recorder, while the process tests run
 * real programs. Arguments travel as separate strings throughout, so spaces and shell characters
 * in paths keep their literal meaning.
 */
#include "platform/DesktopApplications.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

using platform::DesktopApplication;

namespace
{
// The parent folder is created as well, so a relative path may contain subfolders. A failed
// assertion here ends this helper but not the test that called it.
void writeEntry (const juce::File& dataFolder, const juce::String& relativePath, const juce::String& body)
{
    const auto file = dataFolder.getChildFile ("applications").getChildFile (relativePath);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (body));
}

// The command is derived from the name: "alpha viewer" gives "alphaviewer %F". Extra text follows
// the last key and so still belongs to the main group.
juce::String imageEntry (const juce::String& name, const juce::String& extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name.toLowerCase().removeCharacters (" ")
           + " %F\nMimeType=text/plain;image/png;\n" + extra;
}

// The name, icon and entry file are filled in because the field codes %c, %i and %k expand to
// them.
DesktopApplication app (const juce::String& exec)
{
    DesktopApplication a;
    a.name = "Viewer";
    a.exec = exec;
    a.icon = "viewer";
    a.entryFile = juce::File ("/usr/share/applications/viewer.desktop");
    return a;
}
} // namespace

TEST (DesktopApplications, FinderListsImageApplicationsSortedAndSkipsTheRest)
{
    testsupport::TemporaryFolder home, system;
    writeEntry (system.get(), "zed.desktop", imageEntry ("Zed Paint"));
    writeEntry (system.get(), "alpha.desktop", imageEntry ("alpha viewer"));
    writeEntry (system.get(), "kde/gallery.desktop", imageEntry ("Gallery"));
    writeEntry (system.get(), "hidden.desktop", imageEntry ("Hidden One", "Hidden=true\n"));
    writeEntry (system.get(), "nodisplay.desktop", imageEntry ("Helper", "NoDisplay=true\n"));
    // Three entries that each fail one condition: no image type among the MIME types, a type other
    // than Application, and no command to run.
    writeEntry (system.get(), "text.desktop", "[Desktop Entry]\nType=Application\nName=Editor\nExec=ed %f\nMimeType=text/plain;\n");
    writeEntry (system.get(), "link.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=x\nMimeType=image/png;\n");
    writeEntry (system.get(), "noexec.desktop", "[Desktop Entry]\nType=Application\nName=Nothing\nMimeType=image/png;\n");
    // This one would qualify by its content. It is left out because its id is the one passed to
    // the finder below.
    writeEntry (system.get(), "murovel-bw.desktop", imageEntry ("Murovel Zezor"));
    // The user's own entry of the same id hides the system's; another id with a listed name is dropped.
    writeEntry (home.get(), "zed.desktop", imageEntry ("Zed Paint", "Hidden=true\n"));
    // Names are compared without regard to case, so this counts as a second "Gallery" and does not
    // appear next to the first.
    writeEntry (system.get(), "gallery-copy.desktop", imageEntry ("GALLERY"));
    // The image type stands in an action group, not in the main group, so it says nothing about
    // what the application itself opens.
    writeEntry (system.get(), "actions.desktop",
                "[Desktop Entry]\nType=Application\nName=Acts\nExec=acts %f\n[Desktop Action new]\nMimeType=image/png;\n");

    // A link back up the tree must not make the search loop.
    const auto apps = system.get().getChildFile ("applications");
    ASSERT_TRUE (apps.createSymbolicLink (apps.getChildFile ("kde/loop"), true));

    const auto found = platform::findImageApplications ({ home.get(), system.get() }, "murovel-bw.desktop");

    juce::StringArray names, ids;
    for (const auto& a : found)
        names.add (a.name), ids.add (a.id);
    // The order ignores case as well; a plain byte comparison would put the capital G before the
    // small a. An id is the path below the applications folder with slashes turned into dashes, so
    // kde/gallery.desktop becomes kde-gallery.desktop.
    EXPECT_EQ (names.joinIntoString ("|"), "alpha viewer|Gallery");
    EXPECT_EQ (ids.joinIntoString ("|"), "alpha.desktop|kde-gallery.desktop");
    ASSERT_FALSE (found.empty());
    EXPECT_EQ (found[0].exec, "alphaviewer %F");
    EXPECT_EQ (found[0].entryFile, system.get().getChildFile ("applications/alpha.desktop"));
}

TEST (DesktopApplications, EntryParsingRefusesBrokenText)
{
    DesktopApplication a;
    // The bytes FF and FE occur nowhere in valid UTF-8. The size passed below is one less than the
    // array's, to leave out the terminating zero.
    const char invalidUtf8[] = "[Desktop Entry]\nType=Application\nName=\xff\xfe\nExec=x %f\nMimeType=image/png;\n";
    EXPECT_FALSE (platform::parseImageApplicationEntry (invalidUtf8, sizeof (invalidUtf8) - 1, a));
    EXPECT_FALSE (platform::parseImageApplicationEntry (nullptr, 0, a));
    // Overlong forms pass the framework's own check; strings made of them read past their buffer.
    const char overlong[] = "[Desktop Entry]\nType=Application\nName=Im\xc0\x8c\xc0\x8cr\nExec=x %f\nMimeType=image/png;\n";
    EXPECT_FALSE (platform::parseImageApplicationEntry (overlong, sizeof (overlong) - 1, a));

    // The doubled backslash puts a literal \s into the text, which the parser reads as a space in
    // both the name and the command. Keys may come in another order, and the type list may lack
    // its closing semicolon.
    const juce::String escaped ("[Desktop Entry]\nName=Two\\sWords\nType=Application\nExec=run\\s%f\nMimeType=image/jpeg\nIcon=/x/i.png\n");
    ASSERT_TRUE (platform::parseImageApplicationEntry (escaped.toRawUTF8(), escaped.getNumBytesAsUTF8(), a));
    EXPECT_EQ (a.name, "Two Words");
    EXPECT_EQ (a.exec, "run %f");
    EXPECT_EQ (a.icon, "/x/i.png");
}

TEST (DesktopApplications, ExecLineExpandsFieldCodesIntoArguments)
{
    const juce::StringArray two { "/home/u/My Pictures/a b.png", "/tmp/c.png" };
    // The outer list holds one entry per program start: %F passes both files to one start, while
    // %f makes one start per file. A command without a file code gets the file appended, and %d
    // and %m vanish. Single quotes do not group words, and codes inside double quotes stay as
    // text. Blank or unterminated commands give no start at all.
    const struct
    {
        const char* exec;
        juce::StringArray files;
        std::vector<juce::StringArray> expected;
    } cases[] = {
        { "viewer %F", two, { { "viewer", "/home/u/My Pictures/a b.png", "/tmp/c.png" } } },
        { "viewer %f", two, { { "viewer", "/home/u/My Pictures/a b.png" }, { "viewer", "/tmp/c.png" } } },
        { "viewer --file=%f", { "/a b.png" }, { { "viewer", "--file=/a b.png" } } },
        { "viewer %U", { juce::String::fromUTF8 ("/a b/\xc3\xbc.png") }, { { "viewer", "file:///a%20b/%C3%BC.png" } } },
        { "viewer %u", {}, { { "viewer" } } },
        { "\"/opt/My App/bin/view\" --title \"%f stays\" \"say \\\"hi\\\" \\$HOME\" %F", { "/p.png" },
          { { "/opt/My App/bin/view", "--title", "%f stays", "say \"hi\" $HOME", "/p.png" } } },
        { "viewer %i %c %k 100%% %d %m", { "/p.png" },
          { { "viewer", "--icon", "viewer", "Viewer", "/usr/share/applications/viewer.desktop", "100%", "/p.png" } } },
        { "env A=1 viewer", { "/p.png" }, { { "env", "A=1", "viewer", "/p.png" } } },
        { "sh -c 'rm -rf ~' %f", { "/x;reboot.png" }, { { "sh", "-c", "'rm", "-rf", "~'", "/x;reboot.png" } } },
        { "\"unterminated %f", { "/p.png" }, {} },
        { "   ", { "/p.png" }, {} },
    };

    for (const auto& c : cases)
    {
        const auto got = platform::expandExecLine (app (c.exec), c.files);
        // The sizes must match before the loop below, which uses the index of one list on the
        // other.
        ASSERT_EQ (got.size(), c.expected.size()) << c.exec;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ (got[i], c.expected[i]) << c.exec << " -> " << got[i].joinIntoString ("|");
    }
}

TEST (DesktopApplications, LauncherGetsOneArgumentPerPathAndReportsFailure)
{
    std::vector<juce::StringArray> started;
    // Stands in for the real launcher and reports success, so the exact arguments can be checked
    // without starting a program.
    auto recorder = [&started] (const juce::StringArray& arguments) { started.push_back (arguments); return true; };

    EXPECT_TRUE (platform::openFilesWithApplication (app ("viewer --new %F"), { "/a b/c d.png", "/e.png" }, recorder));
    ASSERT_EQ (started.size(), 1u);
    EXPECT_EQ (started[0], (juce::StringArray { "viewer", "--new", "/a b/c d.png", "/e.png" }));

    // The open quote leaves no command to run, and that counts as a failure just as a launcher
    // returning false does in the next check.
    EXPECT_FALSE (platform::openFilesWithApplication (app ("\"broken"), { "/e.png" }, recorder));
    EXPECT_FALSE (platform::openFilesWithApplication (app ("viewer %f"), { "/e.png" },
                                                      [] (const juce::StringArray&) { return false; }));
}

TEST (DesktopApplications, DetachedLaunchRunsTheProgramWithoutAShell)
{
    testsupport::TemporaryFolder folder;
    // A shell would treat the space and the semicolon as separators. The file appears under its
    // full name when the path reaches the program as one argument.
    const auto marker = folder.get().getChildFile ("it ran; really");
    EXPECT_TRUE (platform::launchDetached ({ "touch", marker.getFullPathName() }));
    // Launching does not wait for the program to finish, so the file is polled for, up to 100
    // times 20 ms, or two seconds.
    for (int i = 0; i < 100 && ! marker.existsAsFile(); ++i)
        juce::Thread::sleep (20);
    EXPECT_TRUE (marker.existsAsFile());
    EXPECT_FALSE (folder.get().getChildFile ("it ran").exists());

    // A program that cannot be found has to be reported to the caller at once, even though the
    // launch is detached.
    EXPECT_FALSE (platform::launchDetached ({ "no-such-program-here" }));
    EXPECT_FALSE (platform::launchDetached ({}));
}

TEST (DesktopApplications, ProgramOutputIsReadWithinItsTimeAndKilledBeyondIt)
{
    // An empty function means nobody can ask for a stop. Calling it would throw, so the reader has
    // to test it first.
    const auto never = std::function<bool()>();
    // Success needs the program to end by itself with exit code 0, but output gathered before a
    // failure is still handed back. Reaching the size cap is no failure: the third script writes
    // 100000 bytes, 1000 are kept and the result is true.
    const struct { const char* script; int timeoutMs; size_t maxBytes; bool ok; const char* output; } cases[] = {
        { "printf 'one two'", 5000, 100, true, "one two" },
        { "printf partial; exit 3", 5000, 100, false, "partial" },
        { "head -c 100000 /dev/zero | tr '\\0' a", 5000, 1000, true, nullptr }, // capped below
        { "printf early; sleep 30", 300, 100, false, "early" },                  // killed at the time
        { "sleep 3 & echo left", 5000, 100, true, "left\n" },                   // a leftover keeps the pipe
        { "yes", 300, 100, false, nullptr },                                     // never stops writing
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.script);
        juce::String output;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        EXPECT_EQ (platform::readProgramOutput ({ "sh", "-c", c.script }, c.timeoutMs, never, output, c.maxBytes), c.ok);
        // The bound is shorter than the leftover's three-second sleep, so waiting for the pipe to
        // close, instead of for the program to end, would fail here.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 2500.0);
        // Without an expected text the output must fill the cap exactly. Those scripts write plain
        // ASCII, so characters and bytes agree in number.
        if (c.output != nullptr)
            EXPECT_EQ (output, c.output);
        else
            EXPECT_EQ ((size_t) output.length(), c.maxBytes);
    }

    juce::String output;
    EXPECT_FALSE (platform::readProgramOutput ({ "no-such-program-here" }, 1000, never, output));
    EXPECT_FALSE (platform::readProgramOutput ({}, 1000, never, output));

    // Asked to stop, it kills the program and whatever the program started.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    auto stopSoon = [start] { return juce::Time::getMillisecondCounterHiRes() - start > 200; };
    // The script prints the process number of its background sleep and then waits. The 20-second
    // limit is far off, so ending within 2.5 seconds has to come from the stop request.
    EXPECT_FALSE (platform::readProgramOutput ({ "sh", "-c", "sleep 30 & echo $!; wait" }, 20000, stopSoon, output));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 2500.0);
    // The output is used as a folder name under /proc next, so it has to be a plain process
    // number.
    ASSERT_TRUE (output.trim().containsOnly ("0123456789") && output.trim().isNotEmpty()) << output;
    const auto leftover = juce::File ("/proc").getChildFile (output.trim()).getChildFile ("stat");
    // Gone, or a zombie nobody has reaped yet (the state follows the name in parentheses).
    auto ended = [&leftover] {
        // The search starts from the last closing parenthesis because a process name may contain
        // parentheses itself.
        return ! leftover.exists() || leftover.loadFileAsString().fromLastOccurrenceOf (")", false, false).trim().startsWith ("Z");
    };
    // A killed process can take a moment to disappear, so it gets up to one second.
    for (int i = 0; i < 100 && ! ended(); ++i)
        juce::Thread::sleep (10);
    EXPECT_TRUE (ended());
}

TEST (DesktopApplications, IconFilesAreListedThemeSizesFirstThenPixmaps)
{
    testsupport::TemporaryFolder data;
    auto make = [&data] (const char* path) {
        const auto file = data.get().getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("x");
        return file;
    };
    // The files are made in a different order from the one expected below, so the result cannot
    // simply follow creation order. The 48 pixel size comes first with PNG before SVG, then the
    // larger size, the scalable one and the pixmap; the XPM is not listed.
    const auto pixmap = make ("pixmaps/viewer.png");
    const auto scalable = make ("icons/hicolor/scalable/apps/viewer.svg");
    const auto large = make ("icons/hicolor/256x256/apps/viewer.png");
    const auto preferredSvg = make ("icons/hicolor/48x48/apps/viewer.svg");
    const auto preferred = make ("icons/hicolor/48x48/apps/viewer.png");
    make ("icons/hicolor/48x48/apps/viewer.xpm");

    auto a = app ("viewer");
    EXPECT_EQ (platform::findApplicationIconFiles (a, { data.get() }),
               juce::Array<juce::File> ({ preferred, preferredSvg, large, scalable, pixmap }));

    // A full path is taken as it is: the result is that one file, and the theme folders are not
    // searched.
    a.icon = pixmap.getFullPathName();
    EXPECT_EQ (platform::findApplicationIconFiles (a, { data.get() }), juce::Array<juce::File> ({ pixmap }));

    // Seen from the pixmaps folder, the second name would lead to the 48 pixel icon, which does
    // exist. It still finds nothing, so an icon name cannot climb out of the folders searched.
    for (const char* missing : { "absent", "../icons/hicolor/48x48/apps/viewer", "", "/nowhere/viewer.png" })
    {
        a.icon = missing;
        EXPECT_TRUE (platform::findApplicationIconFiles (a, { data.get() }).isEmpty()) << missing;
    }
}
