/*
 * Saves a file by writing a new one beside the target and renaming it over the target once its
 * content is on disk. The constructor opens the descriptor, the caller writes to it, giveName
 * links a path to it if one is needed, and commit flushes and renames; without a commit the
 * destructor discards the work. The named member decides the path taken: while it is empty, the
 * content has no name in the folder.
 */
#include "platform/ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
const char* const marker = ".saving-";

/** ".<name>.saving-<pid>-<n>": unique within the process, and the pid says whose it is. */
juce::File hiddenNameFor (const juce::File& target)
{
    static std::atomic<int> counter { 0 };
    return target.getParentDirectory().getChildFile ("." + target.getFileName() + marker + juce::String ((int) ::getpid())
                                                     + "-" + juce::String (++counter));
}

/** The writing process's id in a name that hiddenNameFor made, or 0. */
int writerOf (const juce::String& name)
{
    if (! name.startsWithChar ('.') || ! name.contains (marker))
        return 0;
    // The last marker counts, as the target's own name may contain one. For ".a.png.saving-812-3"
    // the tail is "812-3" and the id 812.
    const auto tail = name.fromLastOccurrenceOf (marker, false, false);
    const auto pid = tail.upToFirstOccurrenceOf ("-", false, false);
    // Strict about digits because a match can get the file deleted.
    if (pid.isEmpty() || ! pid.containsOnly ("0123456789") || ! tail.fromFirstOccurrenceOf ("-", false, false).containsOnly ("0123456789"))
        return 0;
    return pid.getIntValue();
}

} // namespace

void syncFolder (const juce::File& folder)
{
    // A rename is recorded in the folder, so the folder itself has to be flushed. This is best
    // effort: a failure is not reported.
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        (void) ::fsync (fd);
        ::close (fd);
    }
}

bool writeAllBytes (int descriptor, const void* data, size_t numBytes) noexcept
{
    const auto* bytes = static_cast<const char*> (data);
    while (numBytes > 0)
    {
        // May take fewer bytes than offered: if 600 of 1000 are written, the next pass offers the
        // other 400.
        const auto written = ::write (descriptor, bytes, numBytes);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Without this a write that makes no progress would loop for ever; it sets no errno, so
        // one is supplied for the caller.
        if (written == 0)
        {
            errno = EIO;
            return false;
        }
        bytes += written;
        numBytes -= (size_t) written;
    }
    return true;
}

ReplacingFile::ReplacingFile (const juce::File& file) : target (file)
{
    const auto folder = target.getParentDirectory();
    removeStaleTemporaries (folder);

    struct stat existing {};
    const bool targetExists = ::stat (target.getFullPathName().toRawUTF8(), &existing) == 0;

    descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    // The listed errors (missing folder, no permission, no space, read-only) would stop a named
    // file too, so only other errors lead to the fallback.
    if (descriptor < 0 && errno != ENOENT && errno != ENOTDIR && errno != EACCES && errno != ENOSPC && errno != EDQUOT
        && errno != EROFS)
    {
        // This file system has no unnamed files: a named one that a later save can tell is stale.
        named = hiddenNameFor (target);
        // O_EXCL makes the open fail if something already has this name, so no existing file is
        // written into.
        descriptor = ::open (named.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0)
            named = juce::File();
    }
    if (descriptor < 0)
    {
        errorNumber = errno;
        return;
    }
    // Replacing the file would otherwise reset its permissions to what the umask allows: a target
    // with mode 0640 keeps 0640. Only the mode is carried over, and a failure is ignored.
    if (targetExists)
        (void) ::fchmod (descriptor, existing.st_mode & 07777);
}

ReplacingFile::~ReplacingFile()
{
    if (descriptor >= 0)
        ::close (descriptor);
    // An unnamed file vanishes when its descriptor closes; a named one has to be unlinked. After a
    // commit that name has moved to the target.
    if (! committed && named != juce::File())
        ::unlink (named.getFullPathName().toRawUTF8());
}

bool ReplacingFile::giveName()
{
    if (descriptor < 0)
        return false;
    if (named != juce::File())
        return true;

    const auto candidate = hiddenNameFor (target);
    const auto path = candidate.getFullPathName();
    const auto self = "/proc/self/fd/" + juce::String (descriptor);
    // The second form needs no /proc but usually requires a privilege, so it is tried only when
    // the first fails.
    if (::linkat (AT_FDCWD, self.toRawUTF8(), AT_FDCWD, path.toRawUTF8(), AT_SYMLINK_FOLLOW) != 0
        && ::linkat (descriptor, "", AT_FDCWD, path.toRawUTF8(), AT_EMPTY_PATH) != 0)
    {
        errorNumber = errno;
        return false;
    }
    named = candidate;
    return true;
}

// Calling it again after success does nothing and returns true. A failure before the rename leaves
// the target as it was.
bool ReplacingFile::commit()
{
    if (committed || descriptor < 0)
        return committed;

    // Flushing has to come before the rename; otherwise a power cut could leave the target's name
    // on content that never reached the disk.
    bool flushed = false;
    if (named == juce::File())
    {
        // Flushed while it has no name, so a kill during the flush leaves nothing behind.
        flushed = ::fsync (descriptor) == 0;
        if (! flushed)
            errorNumber = errno;
        if (! flushed || ! giveName())
            return false;
    }
    else
    {
        // Tools that rewrite the file by its path may have put a new one under the name.
        const int fd = ::open (named.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
        flushed = fd >= 0 && ::fsync (fd) == 0;
        if (! flushed)
            errorNumber = errno;
        if (fd >= 0)
            ::close (fd);
        if (! flushed)
            return false;
    }

    // rename() never replaces a folder with a file, so a folder at the target stays.
    if (::rename (named.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        errorNumber = errno;
        return false;
    }
    committed = true;
    syncFolder (target.getParentDirectory());
    return true;
}

void ReplacingFile::removeStaleTemporaries (const juce::File& folder)
{
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, ".*", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        const int pid = writerOf (file.getFileName());
        // Signal 0 sends nothing and just tests whether the process exists. Only ESRCH proves it
        // is gone; EPERM means it runs under another user, so its file stays.
        if (pid > 0 && pid != (int) ::getpid() && ::kill (pid, 0) != 0 && errno == ESRCH)
            ::unlink (file.getFullPathName().toRawUTF8());
    }
}
} // namespace platform
