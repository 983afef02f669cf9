/*
 * Provides the file helpers the tests share: bytes as vectors, a folder that deletes itself, and a
 * small tmpfs disk for provoking writes that run out of space. A test makes a SmallDisk, uses
 * fill() to leave a chosen amount free and then runs the code that has to cope.
 */
#include "support/TestSupport.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace testsupport
{
std::vector<uint8_t> bytesOf (const juce::MemoryBlock& block)
{
    auto* data = static_cast<const uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

std::vector<uint8_t> bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    // An unreadable file gives the same empty result as an empty one.
    if (! file.loadFileAsData (block))
        return {};
    return bytesOf (block);
}

TemporaryFolder::TemporaryFolder()
    : folder (juce::File::createTempFile ("murovel-test"))
{
    folder.createDirectory();
}

TemporaryFolder::~TemporaryFolder()
{
    folder.deleteRecursively();
}

SmallDisk::SmallDisk (int kilobytes)
{
    const auto options = "size=" + juce::String (kilobytes) + "k";
    // Mounting needs privileges that a test run may lack, so the outcome is kept and the
    // destructor unmounts only what was mounted.
    mounted = ::mount ("tmpfs", get().getFullPathName().toRawUTF8(), "tmpfs", 0, options.toRawUTF8()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (mounted)
        ::umount2 (get().getFullPathName().toRawUTF8(), MNT_DETACH);
}

int64_t SmallDisk::freeBytes() const
{
    struct statvfs info {};
    // Counts the blocks open to ordinary users, in units of the fragment size; a failed query
    // reads as no space.
    return ::statvfs (get().getFullPathName().toRawUTF8(), &info) == 0 ? (int64_t) info.f_bavail * (int64_t) info.f_frsize : 0;
}

void SmallDisk::fill (int64_t leave)
{
    const int fd = ::open (get().getChildFile ("filler").getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    std::vector<char> block (4096, 'x');
    // The free space is asked for again after each write, because the disk hands out whole blocks
    // and may shrink by more than was written.
    for (int64_t free = freeBytes(); free > leave; free = freeBytes())
    {
        // With 6000 bytes too many this writes a full 4096 first, then only what is still above
        // the target.
        const auto size = (size_t) std::min<int64_t> ((int64_t) block.size(), std::max<int64_t> (1, free - leave));
        if (::write (fd, block.data(), size) <= 0)
            break;
    }
    ::close (fd);
}
} // namespace testsupport
