/*
 * Replaces a file's content through a temporary file beside it. The constructor makes the
 * temporary and opens a stream on it, the caller fills that stream, and commit flushes, closes and
 * renames. The first failure is kept in status, which makes getStream return nullptr and commit
 * report that same failure. The static helpers run this whole sequence, and the destructor clears
 * up whenever commit was not reached or failed.
 */
#include "foundation/AtomicFileWriter.h"

#include "platform/ReplacingFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::String describeErrno (int error)
{
    return juce::String (std::strerror (error));
}

/** Creates a new, empty, hidden file beside the target with a name nobody else uses; the
    system's umask applies, and an existing target's permissions are carried over.
*/
juce::Result createTemporaryBeside (const juce::File& target, juce::File& temporary)
{
    const auto folder = target.getParentDirectory();
    struct stat existing {};
    const bool targetExists = ::stat (target.getFullPathName().toRawUTF8(), &existing) == 0;

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // The temporary shares the target's folder because rename() works only within one file
        // system. O_EXCL refuses a name already in use, and only that error leads to another
        // random name; others end the attempt at once.
        const auto name = "." + target.getFileName() + "."
                          + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + ".tmp";
        const auto candidate = folder.getChildFile (name);
        const int fd = ::open (candidate.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            return juce::Result::fail ("Cannot create a file in \"" + folder.getFullPathName() + "\": "
                                       + describeErrno (errno));
        }

        // fchmod ignores the umask, so a target with mode 0600 stays 0600 instead of becoming 0644
        // under a umask of 022. The mask strips the file type bits from st_mode.
        if (targetExists)
            (void) ::fchmod (fd, existing.st_mode & 07777);
        ::close (fd);
        // Set only once the file has been created here, so the destructor never deletes a file
        // that belongs to someone else.
        temporary = candidate;
        return juce::Result::ok();
    }
    return juce::Result::fail ("Cannot create a temporary file in \"" + folder.getFullPathName() + "\"");
}

} // namespace

AtomicFileWriter::AtomicFileWriter (const juce::File& file) : target (file)
{
    if (target == juce::File())
    {
        status = juce::Result::fail ("No file to write");
        return;
    }
    if (target.isDirectory())
    {
        status = juce::Result::fail ("Cannot write \"" + target.getFullPathName() + "\": it is a folder");
        return;
    }

    status = createTemporaryBeside (target, temporary);
    if (status.failed())
        return;

    // JUCE opens an existing file for appending; the temporary is empty, so writing starts at byte
    // 0.
    stream = std::make_unique<juce::FileOutputStream> (temporary);
    if (! stream->openedOk())
        status = juce::Result::fail ("Cannot write \"" + temporary.getFullPathName() + "\": "
                                     + stream->getStatus().getErrorMessage());
}

AtomicFileWriter::~AtomicFileWriter()
{
    stream.reset();
    if (! committed && temporary != juce::File())
        temporary.deleteFile();
}

juce::OutputStream* AtomicFileWriter::getStream() noexcept
{
    return status.wasOk() && ! committed ? stream.get() : nullptr;
}

juce::Result AtomicFileWriter::commit()
{
    if (committed || status.failed())
        return committed ? juce::Result::fail ("Already written") : status;

    // JUCE's file stream syncs the file to disk on flush.
    stream->flush();
    // Read after the flush, since a failure to write buffered bytes may show only then, and before
    // the reset destroys the stream that holds it.
    const auto streamStatus = stream->getStatus();
    stream.reset();
    if (streamStatus.failed())
    {
        status = juce::Result::fail ("Cannot write \"" + target.getFullPathName() + "\": "
                                     + streamStatus.getErrorMessage());
        return status;
    }

    // rename() never replaces a folder with a file (it fails with EISDIR), so a folder that
    // appeared at the target since the check above stays as it is.
    if (::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        // Copied at once, because building the message may change errno.
        const int error = errno;
        status = juce::Result::fail ("Cannot write \"" + target.getFullPathName() + "\": "
                                     + (error == EISDIR ? juce::String ("it is a folder") : describeErrno (error)));
        return status;
    }

    // From here the temporary's name no longer exists, so the destructor must leave it alone. The
    // folder is synced after the rename because the changed entry lives there.
    committed = true;
    platform::syncFolder (target.getParentDirectory());
    return juce::Result::ok();
}

juce::Result AtomicFileWriter::write (const juce::File& target,
                                      const std::function<bool (juce::OutputStream&)>& writeContent)
{
    AtomicFileWriter writer (target);
    auto* out = writer.getStream();
    // Without a stream, commit does no writing and just returns the stored failure.
    if (out == nullptr)
        return writer.commit();
    // Returning without commit leaves the target untouched, and the writer's destructor deletes
    // the partial temporary.
    if (! writeContent (*out))
    {
        // A stream error says more than the writer's false.
        out->flush();
        const auto streamStatus = writer.stream->getStatus();
        return juce::Result::fail ("Cannot write \"" + target.getFullPathName() + "\""
                                   + (streamStatus.failed() ? ": " + streamStatus.getErrorMessage() : juce::String()));
    }
    return writer.commit();
}

juce::Result AtomicFileWriter::writeBytes (const juce::File& target, const void* data, size_t numBytes)
{
    // Zero bytes skip the write call, so data may then be null and the target becomes an empty
    // file.
    return write (target, [&] (juce::OutputStream& out) { return numBytes == 0 || out.write (data, numBytes); });
}

juce::Result AtomicFileWriter::writeText (const juce::File& target, const juce::String& text)
{
    // The null last argument keeps the text's line endings as they are.
    return write (target, [&] (juce::OutputStream& out) { return out.writeText (text, false, false, nullptr); });
}
