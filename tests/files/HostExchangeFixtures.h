/*
 * Builds an exchange picture file in memory, so that a test can change one field and turn the
 * result into bytes.
 */
#pragma once

#include <juce_core/juce_core.h>

namespace hostfixtures
{
/** The Img file as a host writes it, field by field. */
struct ImgBuilder
{
    juce::String category = "Murovel";
    juce::MemoryBlock actionData;
    int record[14] = { 2, 0, 0, 0, 2, 1, 3, 6, 0, 0, 0, 0, 0, 0 }; // 2 x 1 RGB 8-bit
    juce::MemoryBlock profile, pixels { "\x10\x20\x30\x40\x50\x60", 6 }, mask;

    juce::MemoryBlock bytes() const
    {
        juce::MemoryOutputStream out;
        // The length counts the terminating zero: Murovel is announced as 8.
        out.writeInt ((int) category.getNumBytesAsUTF8() + 1);
        out.write (category.toRawUTF8(), category.getNumBytesAsUTF8() + 1);
        out.writeInt ((int) actionData.getSize());
        out << actionData;
        for (int v : record)
            out.writeInt (v);
        // An empty block still writes its four-byte length.
        for (auto* block : { &profile, &pixels, &mask })
        {
            out.writeInt ((int) block->getSize());
            out << *block;
        }
        return out.getMemoryBlock();
    }
};
} // namespace hostfixtures
