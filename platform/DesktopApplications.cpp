// Installed applications from the XDG desktop entries, their icons, and starting them with
// files: what the Send To list offers.

#include "platform/DesktopApplications.h"
#include "platform/ShortestUtf8.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform
{
namespace
{
// A desktop entry is a few kilobytes; anything far larger is not one.
constexpr size_t maxEntryBytes = 1 << 20;

// Works in one pass, so a character made by one escape never starts another: "a", two backslashes
// and "sb" give one backslash followed by "sb", not a space. An unknown escape keeps its
// backslash, because in an Exec value the quoting rules of splitExecLine still need it, and a lone
// backslash at the end stays as it is.
juce::String unescapeValue (const juce::String& value)
{
    juce::String out;
    for (auto p = value.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        if (c == '\\' && ! p.isEmpty())
        {
            const auto next = p.getAndAdvance();
            switch (next)
            {
                case 's': out << ' '; break;
                case 'n': out << '\n'; break;
                case 't': out << '\t'; break;
                case 'r': out << '\r'; break;
                case '\\': out << '\\'; break;
                default: out << '\\' << juce::String::charToString (next); break;
            }
            continue;
        }
        out << juce::String::charToString (c);
    }
    return out;
}

bool isTrue (const juce::String& value)
{
    return value.trim().equalsIgnoreCase ("true");
}

// An unset variable and an empty one both come back as an empty string.
juce::String environment (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
}

juce::String fileUri (const juce::String& path)
{
    juce::String uri ("file://");
    const auto utf8 = path.toStdString();
    for (unsigned char c : utf8)
    {
        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            uri << (char) c;
        else
            uri << '%' << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
    }
    return uri;
}

/** The Exec line split into its arguments; each with a flag saying whether it was quoted
    (field codes are expanded only outside quotes). False for an unterminated quote. */
bool splitExecLine (const juce::String& line, std::vector<std::pair<juce::String, bool>>& arguments)
{
    // inArgument is kept apart from current so that an empty pair of quotes still yields an
    // argument. The quoted flag covers the whole argument, even when only part of it stood in
    // quotes: viewer "a b" %f gives viewer (false), a b (true) and %f (false).
    juce::String current;
    bool inArgument = false, quoted = false, inQuotes = false;
    for (auto p = line.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (inQuotes)
        {
            // Inside quotes a backslash escapes only the four characters listed; before any other
            // character it is an ordinary backslash and both are kept.
            if (c == '"')
                inQuotes = false;
            else if (c == '\\' && ! p.isEmpty() && juce::String ("\"`$\\").containsChar (*p))
                current << juce::String::charToString (p.getAndAdvance());
            else
                current << juce::String::charToString (c);
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n')
        {
            if (inArgument)
                arguments.emplace_back (current, quoted);
            current.clear();
            inArgument = quoted = false;
            continue;
        }
        inArgument = true;
        if (c == '"')
            inQuotes = quoted = true;
        else
            current << juce::String::charToString (c);
    }
    if (inQuotes)
        return false;
    // The last argument has no blank after it to close it, so it is added here. A line of blanks
    // alone yields no arguments and counts as malformed.
    if (inArgument)
        arguments.emplace_back (current, quoted);
    return ! arguments.empty();
}

// A name with a slash is taken as a path and must be absolute; it is not looked up on PATH. For a
// bare name the first folder holding a readable file wins, and relative or empty PATH entries are
// passed over, so the current folder is never searched. An empty File means not found.
juce::File findInPath (const juce::String& program)
{
    if (program.containsChar ('/'))
        return juce::File::isAbsolutePath (program) ? juce::File (program) : juce::File();
    for (const auto& folder : juce::StringArray::fromTokens (environment ("PATH"), ":", {}))
        if (juce::File::isAbsolutePath (folder))
        {
            const auto candidate = juce::File (folder).getChildFile (program);
            if (candidate.existsAsFile() && candidate.hasReadAccess())
                return candidate;
        }
    return {};
}

// A program and its arguments made ready before fork: after it only async-signal-safe calls run.
class PreparedCommand
{
public:
    // An empty argument list or a program that is not found leaves path empty, which is what
    // isValid tests.
    explicit PreparedCommand (const juce::StringArray& arguments)
    {
        if (arguments.isEmpty())
            return;
        const auto program = findInPath (arguments[0]);
        if (program == juce::File())
            return;
        path = program.getFullPathName().toStdString();
        for (const auto& argument : arguments)
            storage.push_back (argument.toStdString());
        // The pointers are taken only once storage is complete, since a growing vector may move
        // its strings. They stay valid as long as this object lives and storage is unchanged. The
        // list ends with a null pointer, as execv requires, and its first entry is the name as
        // given, not the path that was found.
        for (auto& argument : storage)
            argv.push_back (argument.data());
        argv.push_back (nullptr);
    }

    bool isValid() const { return ! path.empty(); }
    // Returns only when the start failed, so the code after a call is the failure path.
    void exec() const { execv (path.c_str(), argv.data()); }

private:
    std::string path;
    std::vector<std::string> storage;
    std::vector<char*> argv;
};

// A pipe closed on exec, then fork: in the child `child` is 0. Nothing when the command is
// not valid or either call fails (nothing is then left open).
struct Forked
{
    int readEnd, writeEnd;
    pid_t child;
};

std::optional<Forked> forkFor (const PreparedCommand& command)
{
    int pipeEnds[2];
    // Validity is tested first, so an invalid command opens no pipe and there is nothing to close.
    if (! command.isValid() || pipe2 (pipeEnds, O_CLOEXEC) != 0)
        return {};
    const pid_t child = fork();
    if (child >= 0)
        return Forked { pipeEnds[0], pipeEnds[1], child };
    close (pipeEnds[0]);
    close (pipeEnds[1]);
    return {};
}
} // namespace

bool parseImageApplicationEntry (const char* bytes, size_t size, DesktopApplication& result)
{
    // The size limit also keeps the cast to int below in range. An empty file whose block has no
    // data pointer is refused here as well.
    if (bytes == nullptr || size > maxEntryBytes
        || ! isShortestUtf8 (bytes, size))
        return false;

    const auto text = juce::String::fromUTF8 (bytes, (int) size);
    juce::StringArray lines;
    lines.addLines (text);

    std::map<juce::String, juce::String> values;
    bool inMainGroup = false;
    for (const auto& raw : lines)
    {
        const auto line = raw.trim();
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;
        if (line.startsWithChar ('['))
        {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        // A line without "=" or with nothing before it is skipped, as is every key outside the
        // main group, so the Name and Exec of an action group further down cannot replace the
        // application's own.
        const int equals = line.indexOfChar ('=');
        if (! inMainGroup || equals <= 0)
            continue;
        const auto key = line.substring (0, equals).trim();
        // The first occurrence of a key counts; localised keys ("Name[de]") are not read.
        if (values.find (key) == values.end())
            values[key] = line.substring (equals + 1).trim();
    }

    // Looks up with find, as operator[] would insert the missing key. A missing key reads as empty
    // text.
    auto value = [&values] (const char* key) {
        const auto it = values.find (key);
        return it != values.end() ? it->second : juce::String();
    };

    if (value ("Type") != "Application" || isTrue (value ("Hidden")) || isTrue (value ("NoDisplay")))
        return false;

    bool opensImages = false;
    for (const auto& type : juce::StringArray::fromTokens (value ("MimeType"), ";", {}))
        opensImages = opensImages || type.trim().startsWithIgnoreCase ("image/");

    const auto name = unescapeValue (value ("Name")).trim();
    // Only the string escapes are undone here. Quotes and the backslashes within them remain for
    // splitExecLine, so the two levels are removed one after the other and in that order.
    const auto exec = unescapeValue (value ("Exec")).trim();
    if (! opensImages || name.isEmpty() || exec.isEmpty())
        return false;

    // The result is written only after every test has passed; a refused entry leaves the caller's
    // object untouched.
    result.name = name;
    result.exec = exec;
    result.icon = unescapeValue (value ("Icon")).trim();
    return true;
}

juce::Array<juce::File> xdgDataDirectories()
{
    // The order is the precedence: findImageApplications lets the earlier folder win. Relative
    // paths are dropped, and a folder named twice keeps its first place.
    juce::Array<juce::File> folders;
    auto add = [&folders] (const juce::String& path) {
        if (juce::File::isAbsolutePath (path) && ! folders.contains (juce::File (path)))
            folders.add (juce::File (path));
    };

    const auto home = environment ("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is treated like an unset one and gives way to the folder in the
    // user's home.
    add (juce::File::isAbsolutePath (home) ? home
                                           : juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                                 .getChildFile (".local/share").getFullPathName());
    auto dirs = environment ("XDG_DATA_DIRS");
    if (dirs.trim().isEmpty())
        dirs = "/usr/local/share:/usr/share";
    for (const auto& path : juce::StringArray::fromTokens (dirs, ":", {}))
        add (path);
    return folders;
}

std::vector<DesktopApplication> findImageApplications (const juce::Array<juce::File>& dataDirectories,
                                                       const juce::String& excludedId)
{
    std::set<juce::String> seenIds;
    std::vector<DesktopApplication> found;

    for (const auto& dataFolder : dataDirectories)
    {
        const auto folder = dataFolder.getChildFile ("applications");
        for (const auto& entry : folder.findChildFiles (juce::File::findFiles, true, "*.desktop", juce::File::FollowSymlinks::noCycles))
        {
            // The desktop id: the path below "applications" with '/' turned into '-'.
            const auto id = entry.getRelativePathFrom (folder).replaceCharacter ('/', '-');
            // The id is recorded before the entry is read, so a hidden or unreadable entry in an
            // earlier folder also masks the entry of the same id in later ones. A user can thus
            // remove a system application from the list with a Hidden=true entry of their own.
            // With the replacement above, "kde/viewer.desktop" has the id "kde-viewer.desktop".
            if (! seenIds.insert (id).second || id == excludedId)
                continue;

            juce::MemoryBlock bytes;
            // The size is checked before loading, so an oversized file is never read into memory.
            if (entry.getSize() > (juce::int64) maxEntryBytes || ! entry.loadFileAsData (bytes))
                continue;

            DesktopApplication application;
            if (! parseImageApplicationEntry (static_cast<const char*> (bytes.getData()), bytes.getSize(), application))
                continue;
            application.id = id;
            application.entryFile = entry;
            found.push_back (application);
        }
    }

    // A stable sort keeps entries of equal name in folder order, so the one from the earlier
    // folder comes first and survives the step below.
    std::stable_sort (found.begin(), found.end(), [] (const DesktopApplication& a, const DesktopApplication& b) {
        return a.name.compareIgnoreCase (b.name) < 0;
    });

    // Comparing with the last kept entry is enough, because the sort has put equal names next to
    // each other. Both steps must ignore case, or "Viewer" and "viewer" could end up apart.
    std::vector<DesktopApplication> unique;
    for (auto& application : found)
        if (unique.empty() || ! unique.back().name.equalsIgnoreCase (application.name))
            unique.push_back (std::move (application));
    return unique;
}

bool readProgramOutput (const juce::StringArray& arguments, int timeoutMs, const std::function<bool()>& shouldStop,
                        juce::String& output, size_t maxBytes)
{
    output.clear();
    const PreparedCommand command (arguments);
    const auto forked = forkFor (command);
    if (! forked)
        return false;
    const int readEnd = forked->readEnd, writeEnd = forked->writeEnd;
    const pid_t child = forked->child;
    if (child == 0)
    {
        // A process group of its own, so a kill reaches whatever the program starts too.
        setpgid (0, 0);
        const int nothing = open ("/dev/null", O_RDWR);
        // dup2 gives the new descriptor no close-on-exec flag, so standard output survives the
        // exec while the original pipe ends close by themselves. A failure leaves through _exit,
        // which skips the exit handlers and stream buffers copied from the parent.
        if (nothing < 0 || dup2 (nothing, STDIN_FILENO) < 0 || dup2 (writeEnd, STDOUT_FILENO) < 0
            || dup2 (nothing, STDERR_FILENO) < 0)
            _exit (127);
        command.exec();
        _exit (127);
    }
    setpgid (child, child); // also here, so the group exists before any kill below
    // The parent must give up its write end, or the pipe would never report its end. The read end
    // is made non-blocking so that drain returns when nothing is waiting.
    close (writeEnd);
    fcntl (readEnd, F_SETFL, fcntl (readEnd, F_GETFL) | O_NONBLOCK);

    std::string bytes;
    // Reads what is there, a bounded amount a call so a program that never stops writing
    // cannot hold this loop past the deadline; true once the output is closed.
    auto drain = [&] {
        // At most 16 reads of 4096 bytes, 65536 in all, happen in one call.
        char buffer[4096];
        for (int reads = 0; reads < 16; ++reads)
        {
            const auto got = read (readEnd, buffer, sizeof (buffer));
            if (got > 0)
            {
                // Bytes past the limit are read but thrown away, so the program does not stall on
                // a full pipe. With maxBytes 4096 and 4000 bytes held, a read of 200 adds 96.
                bytes.append (buffer, std::min ((size_t) got, maxBytes - std::min (maxBytes, bytes.size())));
                continue;
            }
            return got == 0 || (errno != EINTR && errno != EAGAIN);
        }
        return false;
    };

    // A negative timeout counts as 0; the loop still makes one pass before the deadline is tested.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + juce::jmax (0, timeoutMs);
    bool outputClosed = false, exited = false;
    int status = 0;
    for (;;)
    {
        if (! outputClosed)
        {
            pollfd entry { readEnd, POLLIN, 0 };
            if (poll (&entry, 1, 20) > 0)
                outputClosed = drain();
        }
        else
        {
            // Once the output is closed, poll would return at once each time and the loop would
            // spin, so it sleeps for the same 20 ms instead.
            juce::Thread::sleep (20);
        }

        const auto reaped = waitpid (child, &status, WNOHANG);
        // waitpid gives 0 while the program runs. An error other than an interruption means its
        // status cannot be had; the loop then ends with exited false, and so does the whole call
        // with false.
        if (reaped == child || (reaped < 0 && errno != EINTR))
        {
            exited = reaped == child;
            drain(); // what was written before the end, even when a leftover holds the pipe open
            break;
        }
        if (juce::Time::getMillisecondCounterHiRes() >= deadline || (shouldStop && shouldStop()))
        {
            // The negative number addresses the whole process group. The blocking wait after it
            // reaps the killed program, and exited stays false, so a timeout or a stop is reported
            // as failure.
            if (kill (-child, SIGKILL) != 0)
                kill (child, SIGKILL); // no group of its own after all: the program at least
            while (waitpid (child, &status, 0) < 0 && errno == EINTR) {}
            break;
        }
    }
    close (readEnd);

    output = juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
    return exited && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

juce::String defaultApplicationIdFor (const juce::String& mimeType, const std::function<bool()>& shouldStop)
{
    juce::String output;
    if (! readProgramOutput ({ "xdg-mime", "query", "default", mimeType }, 5000, shouldStop, output, 4096))
        return {};
    // The closing newline is trimmed first, so a newline still found means more than one line of
    // answer. That, a slash or another ending gives an empty id.
    const auto id = output.trim();
    return id.endsWith (".desktop") && ! id.containsAnyOf ("/\n") ? id : juce::String();
}

std::vector<juce::StringArray> expandExecLine (const DesktopApplication& application,
                                               const juce::StringArray& filePaths)
{
    std::vector<std::pair<juce::String, bool>> arguments;
    if (! splitExecLine (application.exec, arguments))
        return {};

    // %f and %u start the program once per file; every other code is filled in each time.
    bool perFile = false, takesFiles = false;
    // Settles first how many commands are needed. For /a.png and /b.png, "viewer %f" gives two
    // commands with one file each, "viewer %F" one command with both.
    for (const auto& [argument, quoted] : arguments)
        if (! quoted)
        {
            if (argument.contains ("%f") || argument.contains ("%u"))
                perFile = takesFiles = true;
            if (argument.contains ("%F") || argument.contains ("%U"))
                takesFiles = true;
        }

    auto expandOnce = [&] (const juce::StringArray& files) {
        juce::StringArray out;
        for (const auto& [argument, quoted] : arguments)
        {
            if (quoted)
            {
                out.add (argument);
                continue;
            }
            if (argument == "%F" || argument == "%U")
            {
                // Each file becomes an argument of its own, so blanks in a path never split it.
                // Without files the code vanishes.
                for (const auto& path : files)
                    out.add (argument == "%U" ? fileUri (path) : path);
                continue;
            }
            if (argument == "%i")
            {
                if (application.icon.isNotEmpty())
                    out.add ("--icon"), out.add (application.icon);
                continue;
            }

            // A lone file code with no file leaves no empty argument behind.
            if ((argument == "%f" || argument == "%u") && files.isEmpty())
                continue;

            juce::String expanded;
            // A single pass over the argument: a percent sign inside an inserted path or name is
            // not expanded again. A percent sign at the very end has no code after it and is kept.
            for (auto p = argument.getCharPointer(); ! p.isEmpty();)
            {
                const auto c = p.getAndAdvance();
                if (c != '%' || p.isEmpty())
                {
                    expanded << juce::String::charToString (c);
                    continue;
                }
                switch (p.getAndAdvance())
                {
                    case '%': expanded << '%'; break;
                    case 'f': expanded << files[0]; break;
                    case 'u': expanded << (files.isEmpty() ? juce::String() : fileUri (files[0])); break;
                    case 'c': expanded << application.name; break;
                    case 'k': expanded << application.entryFile.getFullPathName(); break;
                    default: break; // deprecated or unknown codes are removed
                }
            }
            // An argument that was only deprecated codes goes away.
            if (expanded.isNotEmpty())
                out.add (expanded);
        }
        if (! takesFiles)
            out.addArray (files);
        return out;
    };

    std::vector<juce::StringArray> commands;
    // With one file or none, a per-file command line needs just one command, expanded from the
    // list as it is.
    if (perFile && filePaths.size() > 1)
        for (const auto& path : filePaths)
            commands.push_back (expandOnce (juce::StringArray { path }));
    else
        commands.push_back (expandOnce (filePaths));

    // One command without a program name discards them all, so the caller never starts only part
    // of the files.
    for (const auto& command : commands)
        if (command.isEmpty() || command[0].isEmpty())
            return {};
    return commands;
}

juce::Array<juce::File> findApplicationIconFiles (const DesktopApplication& application,
                                                  const juce::Array<juce::File>& dataDirectories)
{
    juce::Array<juce::File> found;
    auto addIfFile = [&found] (const juce::File& file) {
        if (file.existsAsFile())
            found.add (file);
    };

    const auto& icon = application.icon;
    if (icon.isEmpty())
        return found;
    if (juce::File::isAbsolutePath (icon))
    {
        addIfFile (juce::File (icon));
        return found;
    }
    // The name becomes part of a path below, so one with a separator or a leading dot is refused.
    if (icon.containsAnyOf ("/\\") || icon.startsWith ("."))
        return found;

    static const char* const sizes[] = { "64x64", "48x48", "128x128", "96x96", "256x256", "32x32", "scalable" };
    // The data folder is the outer loop, so a 32x32 icon in the user's folder comes before a 64x64
    // one in a system folder. At each size PNG precedes SVG; for "viewer" the first candidate is
    // icons/hicolor/64x64/apps/viewer.png.
    for (const auto& dataFolder : dataDirectories)
        for (const char* sizeName : sizes)
            for (const char* extension : { ".png", ".svg" })
                addIfFile (dataFolder.getChildFile ("icons/hicolor").getChildFile (sizeName)
                               .getChildFile ("apps").getChildFile (icon + extension));

    for (const auto& dataFolder : dataDirectories)
        for (const char* extension : { ".png", ".svg" })
            addIfFile (dataFolder.getChildFile ("pixmaps").getChildFile (icon + extension));
    return found;
}

juce::File picturesFolder()
{
    return juce::File::getSpecialLocation (juce::File::userPicturesDirectory);
}

bool launchDetached (const juce::StringArray& arguments)
{
    // Double fork: the grandchild runs the program in its own session; the child ends at
    // once and is reaped here, so nothing is left as a zombie.
    const PreparedCommand command (arguments);
    const auto forked = forkFor (command);
    if (! forked)
        return false;
    const pid_t child = forked->child;
    if (child == 0)
    {
        // The new session is made before the second fork, so the grandchild inherits it and is not
        // its leader.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0)
        {
            command.exec();
            const char failed = 1;
            (void) ! write (forked->writeEnd, &failed, 1);
            _exit (127);
        }
        _exit (grandchild < 0 ? 1 : 0);
    }

    // This must come before the read below, which would otherwise wait forever on the parent's own
    // write end. If the second fork failed, the pipe ends without a byte too, and only the child's
    // status of 1 tells the difference.
    close (forked->writeEnd);
    int status = 0;
    while (waitpid (child, &status, 0) < 0 && errno == EINTR) {}

    // The pipe closes on a successful exec without a byte; a failed exec writes one.
    char failed = 0;
    ssize_t got;
    while ((got = read (forked->readEnd, &failed, 1)) < 0 && errno == EINTR) {}
    close (forked->readEnd);
    return WIFEXITED (status) && WEXITSTATUS (status) == 0 && got == 0;
}

bool openFilesWithApplication (const DesktopApplication& application, const juce::StringArray& filePaths,
                               const ProgramLauncher& launcher)
{
    const auto commands = expandExecLine (application, filePaths);
    if (commands.empty() || launcher == nullptr)
        return false;
    bool started = true;
    // The launcher is called before started is looked at, so a failed start does not keep the
    // remaining files from being opened. If the second of three fails, the third is still tried
    // and the result is false.
    for (const auto& command : commands)
        started = launcher (command) && started;
    return started;
}
} // namespace platform
