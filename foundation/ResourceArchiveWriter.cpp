/*
 * Collects entries in memory and serialises them as one archive. Entry bytes are gathered in a
 * body buffer while their positions go into one property set per category; those sets become XML
 * values of the directory. Output starts once everything is laid out, because the leading offset
 * depends on the total entry size.
 */
#include "foundation/ResourceArchiveWriter.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/ResourceArchive.h"
#include "foundation/SxPropertySet.h"

#include <limits>

ResourceArchiveWriter::ResourceArchiveWriter (int archiveVersion)
    : version (archiveVersion)
{
}

void ResourceArchiveWriter::addEntry (const juce::String& category, const juce::String& name,
                                      const juce::MemoryBlock& bytes)
{
    // Entries sharing a name are all kept; readEntry later finds the first.
    for (auto& c : categories)
    {
        if (c.name == category)
        {
            c.entries.push_back ({ name, bytes });
            return;
        }
    }
    categories.push_back ({ category, { { name, bytes } } });
}

bool ResourceArchiveWriter::writeToStream (juce::OutputStream& stream) const
{
    // The stream may already hold data, so the final check measures from here.
    const auto startOfArchive = stream.getPosition();

    // The directory goes last, so the entries can be written as they come.
    SxPropertySet directory;
    directory.setIntValue ("binaryFileVersion", version);

    // Entries begin behind the 8-byte offset field: sizes 5 and 3 give locations 8 and 13, and the
    // directory lands at 16.
    int64_t position = 8;
    juce::MemoryOutputStream body;
    for (const auto& category : categories)
    {
        SxPropertySet entries;
        entries.setIntValue ("Count", (int) category.entries.size());
        for (size_t i = 0; i < category.entries.size(); ++i)
        {
            const auto& entry = category.entries[i];
            const juce::String index ((int) i);
            entries.setStringValue ("Name" + index, entry.name);
            entries.setStringValue ("Location" + index, juce::String (position));
            entries.setStringValue ("Size" + index, juce::String ((int64_t) entry.bytes.getSize()));

            // Scrambling a copy leaves the collected entry plain, so the archive can be written
            // again.
            juce::MemoryBlock stored (entry.bytes);
            if (version >= 1)
                for (auto& byte : stored)
                    byte = (char) ((uint8_t) byte ^ ResourceArchive::scrambleByte);
            body.write (stored.getData(), stored.getSize());
            position += (int64_t) stored.getSize();
        }
        directory.setStringValue (category.name,
                                  entries.createXml()->toString (juce::XmlElement::TextFormat().singleLine()));
    }

    juce::MemoryOutputStream directoryBytes;
    directory.writeToStream (directoryBytes);

    // Tested before the first write, so an oversized archive leaves the stream untouched.
    if (position + 8 + (int64_t) directoryBytes.getDataSize() > std::numeric_limits<int32_t>::max())
        return false;

    // The order of these calls is the file layout, and the first failure stops the rest. The
    // closing comparison also catches a stream whose position does not match the bytes expected.
    return stream.writeInt64 (position)
        && stream.write (body.getData(), body.getDataSize())
        && stream.writeInt64 ((int64_t) directoryBytes.getDataSize())
        && stream.write (directoryBytes.getData(), directoryBytes.getDataSize())
        && stream.getPosition() - startOfArchive == position + 8 + (int64_t) directoryBytes.getDataSize();
}

bool ResourceArchiveWriter::writeToFile (const juce::File& file) const
{
    return AtomicFileWriter::write (file, [this] (juce::OutputStream& stream) { return writeToStream (stream); }).wasOk();
}
