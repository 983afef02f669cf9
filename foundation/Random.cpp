/*
 * Hands out random floats from two kinds of generator. One is shared by the process and guarded by
 * a mutex; the others belong to single threads and take their seed from the shared one on first
 * use. Seeding therefore changes the thread values only for threads that have not drawn yet.
 */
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

/** The framework's system generator ignores seeding, so a seeded run draws from a generator
    of its own instead. */
juce::Random*& sharedGenerator()
{
    static juce::Random* generator = &juce::Random::getSystemRandom();
    return generator;
}

juce::int64 seedFromSharedGenerator()
{
    std::lock_guard<std::mutex> lock (sharedGeneratorLock());
    return sharedGenerator()->nextInt64();
}
} // namespace

float randomFloat()
{
    std::lock_guard<std::mutex> lock (sharedGeneratorLock());
    return sharedGenerator()->nextFloat();
}

void seedRandomGenerator (long long seed)
{
    // Static because the shared pointer goes on referring to it after this call returns.
    static juce::Random seeded;
    std::lock_guard<std::mutex> lock (sharedGeneratorLock());
    seeded.setSeed (seed);
    sharedGenerator() = &seeded;
}

namespace
{
juce::Random& threadGenerator()
{
    thread_local juce::Random generator (seedFromSharedGenerator());
    return generator;
}
} // namespace

float threadRandomFloat() noexcept
{
    return threadGenerator().nextFloat();
}

void fillWithThreadRandomFloats (float* values, int count) noexcept
{
    auto& generator = threadGenerator();
    for (int i = 0; i < count; ++i)
        values[i] = generator.nextFloat();
}
