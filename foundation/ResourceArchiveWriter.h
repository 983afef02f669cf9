#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Builds a resource archive that ResourceArchive reads: entries are collected per category in
    the order they are added and written behind the offset field, followed by the directory.
*/
class ResourceArchiveWriter
{
public:
    /** Version 1 and later store the entries scrambled. */
    explicit ResourceArchiveWriter (int version);

    void addEntry (const juce::String& category, const juce::String& name, const juce::MemoryBlock& bytes);

    /** Writes the whole archive; false when it would reach 2 GiB (readers use 32-bit offsets)
        or the stream fails.
    */
    bool writeToStream (juce::OutputStream& stream) const;

    /** Writes atomically: the old file stays as it was unless the whole archive was written. */
    bool writeToFile (const juce::File& file) const;

private:
    struct Entry
    {
        juce::String name;
        juce::MemoryBlock bytes;
    };
    struct Category
    {
        juce::String name;
        std::vector<Entry> entries;
    };

    int version;
    std::vector<Category> categories;
};
