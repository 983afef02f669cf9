#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace platform
{
/** One installed application as its XDG desktop entry describes it. */
struct DesktopApplication
{
    juce::String id;          // desktop file id, e.g. "org.gnome.eog.desktop"
    juce::String name;        // Name=
    juce::String exec;        // Exec=, still escaped as in the entry
    juce::String icon;        // Icon=: a theme icon name or an absolute path
    juce::File entryFile;
};

/** Reads the [Desktop Entry] group of an entry's text. Only an application (Type=Application)
    that is neither hidden (Hidden, NoDisplay) nor without a command, and that opens at least
    one image MIME type, is accepted; false otherwise. Text that is not UTF-8 is refused. */
bool parseImageApplicationEntry (const char* bytes, size_t size, DesktopApplication& result);

/** XDG_DATA_HOME (or ~/.local/share) followed by XDG_DATA_DIRS (or /usr/local/share:/usr/share). */
juce::Array<juce::File> xdgDataDirectories();

/** The applications of every "applications" folder below the data directories that open
    images, the first folder's entry winning for a desktop id; sorted by name (ignoring case),
    one per name, without the entry whose id is excludedId (the program's own). */
std::vector<DesktopApplication> findImageApplications (const juce::Array<juce::File>& dataDirectories,
                                                       const juce::String& excludedId);

/** Runs a program (argument 0, found on PATH) without a shell, its input and errors on
    /dev/null, and reads what it writes, at most maxBytes. Never waits longer than timeoutMs, nor
    once shouldStop answers true (asked every few tens of milliseconds): the program and
    everything it started are then killed. Ends when the program does, even when something it
    left running still holds its output open. False when it could not be started, was killed
    or exited with a status other than 0; output then holds what was read before. */
bool readProgramOutput (const juce::StringArray& arguments, int timeoutMs, const std::function<bool()>& shouldStop,
                        juce::String& output, size_t maxBytes = 64 * 1024);

/** The desktop id the system opens this MIME type with (xdg-mime); empty when none, or when
    the query takes more than five seconds or shouldStop answers true. */
juce::String defaultApplicationIdFor (const juce::String& mimeType, const std::function<bool()>& shouldStop = {});

/** The entry's command line for these files: the Exec line split into arguments as the
    desktop entry rules say (quoting and escapes kept, never through a shell), %f and %u once
    per file (one command each), %F and %U as one argument per file, %i, %c and %k filled in,
    %% a percent sign, deprecated codes dropped. A command without a file code gets the files
    appended. Empty when the Exec line is malformed. */
std::vector<juce::StringArray> expandExecLine (const DesktopApplication& application,
                                               const juce::StringArray& filePaths);

/** The files that may hold the application's icon, best first: an absolute Icon= path, or the
    PNG and SVG files of that name in the hicolor theme (preferred sizes first) and then in the
    pixmaps folders. Only files that exist are listed; decoding them is the caller's business. */
juce::Array<juce::File> findApplicationIconFiles (const DesktopApplication& application,
                                                  const juce::Array<juce::File>& dataDirectories);

/** The user's pictures folder (XDG_PICTURES_DIR, else ~/Pictures). */
juce::File picturesFolder();

/** Starts a program with its arguments (argument 0 the program), detached; false when it
    could not be started. Replaceable, so tests can record what would have been started. */
using ProgramLauncher = std::function<bool (const juce::StringArray& arguments)>;

/** Starts the program without a shell, in its own session, never leaving a zombie behind. */
bool launchDetached (const juce::StringArray& arguments);

/** Opens the files with the application through the launcher; false when the Exec line is
    malformed or a start failed. */
bool openFilesWithApplication (const DesktopApplication& application, const juce::StringArray& filePaths,
                               const ProgramLauncher& launcher = launchDetached);
} // namespace platform
