#include "support/TestSupport.h"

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
} // namespace testsupport
