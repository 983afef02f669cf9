#include "foundation/Random.h"

#include <juce_core/juce_core.h>

#include <mutex>

namespace
{
std::mutex& sharedGeneratorLock()
{
    static std::mutex lock;
    return lock;
}

juce::int64 seedFromSharedGenerator()
{
    std::lock_guard<std::mutex> lock (sharedGeneratorLock());
    return juce::Random::getSystemRandom().nextInt64();
}
} // namespace

float randomFloat()
{
    std::lock_guard<std::mutex> lock (sharedGeneratorLock());
    return juce::Random::getSystemRandom().nextFloat();
}

float threadRandomFloat() noexcept
{
    thread_local juce::Random generator (seedFromSharedGenerator());
    return generator.nextFloat();
}
