/*
 * Holds the one table of effects, pairing each short name with a function that makes the effect,
 * and answers lookups and name lists from it.
 */
#include "layers/ProductEffects.h"

#include "layers/MurovelBlackWhite.h"
#include "layers/MurovelInfrared.h"

namespace productEffects
{
namespace
{
// Gives every effect type a plain function of the same signature, so the table can store a pointer
// to it.
template <typename Effect>
std::unique_ptr<BlackWhite> make()
{
    return std::make_unique<Effect>();
}
} // namespace

const std::vector<Entry>& list()
{
    static const std::vector<Entry> entries {
        { "bw", &make<BlackWhite> },
        { "murovel", &make<MurovelBlackWhite> },
        { "infrared", &make<MurovelInfrared> },
    };
    return entries;
}

std::unique_ptr<BlackWhite> create (const juce::String& name)
{
    for (const auto& entry : list())
    {
        // The type name comes from a virtual method, so an instance is needed to compare it.
        // Instances that don't match are freed at the end of their turn.
        auto effect = entry.create();
        if (name.equalsIgnoreCase (entry.shortName) || name.equalsIgnoreCase (effect->getTypeName()))
            return effect;
    }
    return nullptr;
}

juce::StringArray shortNames()
{
    juce::StringArray names;
    for (const auto& entry : list())
        names.add (entry.shortName);
    return names;
}
} // namespace productEffects
