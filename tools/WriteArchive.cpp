// Packs a folder tree into the resource archive the program reads:
//
//     murovel_archive_writer <archive file> <content folder>
//
// Every sub-folder of the content folder becomes a category of that name, every file in it an
// entry named by the file's name; both in name order, so the archive does not depend on the
// order the file system lists them in.

#include "foundation/ResourceArchive.h"
#include "foundation/ResourceArchiveWriter.h"

#include <cstdio>

namespace
{
juce::Array<juce::File> sortedChildren (const juce::File& folder, int whatToFind)
{
    auto children = folder.findChildFiles (whatToFind, false, "*", juce::File::FollowSymlinks::no);
    std::sort (children.begin(), children.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });
    return children;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s <archive file> <content folder>\n", argv[0]);
        return 2;
    }

    const auto here = juce::File::getCurrentWorkingDirectory();
    const auto archive = here.getChildFile (argv[1]);
    const auto content = here.getChildFile (argv[2]);

    ResourceArchiveWriter writer (ResourceArchive::currentVersion);
    int entries = 0;
    for (const auto& folder : sortedChildren (content, juce::File::findDirectories))
    {
        for (const auto& file : sortedChildren (folder, juce::File::findFiles))
        {
            juce::MemoryBlock bytes;
            if (! file.loadFileAsData (bytes))
            {
                std::fprintf (stderr, "cannot read %s\n", file.getFullPathName().toRawUTF8());
                return 1;
            }
            writer.addEntry (folder.getFileName(), file.getFileName(), bytes);
            ++entries;
        }
    }

    if (entries == 0)
    {
        std::fprintf (stderr, "no entries under %s\n", content.getFullPathName().toRawUTF8());
        return 1;
    }
    if (! writer.writeToFile (archive))
    {
        std::fprintf (stderr, "cannot write %s\n", archive.getFullPathName().toRawUTF8());
        return 1;
    }
    return 0;
}
