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

bool read (juce::InputStream& stream, SxPropertySet& settings)
{
    if (stream.readInt() != tag)
        return false;
    settings.readFromStream (stream);
    return true;
}

bool read (const juce::File& file, SxPropertySet& settings)
{
    if (! file.existsAsFile() || file.getSize() > maxFileBytes)
        return false;
    juce::FileInputStream stream (file);
    return stream.openedOk() && read (stream, settings);
}

juce::Result write (const juce::File& file, const SxPropertySet& settings)
{
    // lstat, not stat: a link is refused even when it points at a regular file.
    struct stat info {};
    if (lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && ! S_ISREG (info.st_mode))
        return juce::Result::fail (file.getFileName().quoted() + " is not a regular file.");

    if (! file.getParentDirectory().createDirectory())
        return juce::Result::fail ("The folder of " + file.getFileName().quoted() + " could not be made.");

    return AtomicFileWriter::write (file, [&settings] (juce::OutputStream& out) {
        if (! out.writeInt (tag))
            return false;
        settings.writeToStream (out);
        return true;
    });
}
} // namespace photosSidecar
