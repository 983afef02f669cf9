/*
 * Reads and writes an edit's settings as a tag followed by a property set. The file reader only
 * checks existence, size and access, then leaves the format to the stream reader. Writing vets the
 * target path and makes its folder before the atomic replacement begins.
 */
#include "files/PhotosSidecar.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/SxPropertySet.h"

#include <sys/stat.h>

namespace photosSidecar
{
bool isSidecarPath (const juce::String& path)
{
    return path.endsWithIgnoreCase (".photosData");
}

FileResult read (juce::InputStream& stream, SxPropertySet& settings)
{
    // Nothing is put into the set until the tag has matched.
    if (stream.readInt() != tag)
        return FileResult::fail ("It does not hold an edit's settings.");
    settings.readFromStream (stream);
    return FileResult::ok();
}

FileResult read (const juce::File& file, SxPropertySet& settings)
{
    if (! file.existsAsFile())
        return FileResult::fail (file.getFileName().quoted() + " does not exist.");
    // Refused by size before the file is opened, which bounds what the property set can be made to
    // read.
    if (file.getSize() > maxFileBytes)
        return FileResult::fail (file.getFileName().quoted() + " is too large to hold an edit's settings.");
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return FileResult::fail (file.getFileName().quoted() + " cannot be read.");
    return read (stream, settings);
}

FileResult write (const juce::File& file, const SxPropertySet& settings)
{
    // lstat, not stat: a link is refused even when it points at a regular file.
    struct stat info {};
    // A failing lstat, as for a path where nothing exists yet, lets the write go on.
    if (lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && ! S_ISREG (info.st_mode))
        return FileResult::fail (file.getFileName().quoted() + " is not a regular file.");

    if (! file.getParentDirectory().createDirectory())
        return FileResult::fail ("The folder of " + file.getFileName().quoted() + " could not be made.");

    return FileResult::from (AtomicFileWriter::write (file, [&settings] (juce::OutputStream& out) {
        // Returning false reports the write as failed, and the settings are not attempted after a
        // failed tag.
        if (! out.writeInt (tag))
            return false;
        settings.writeToStream (out);
        return true;
    }));
}
} // namespace photosSidecar
