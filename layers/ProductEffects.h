#pragma once

#include "layers/BlackWhite.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

/** The product's effects in the order of its effect list. The application registers its effect
    prototypes from this list and the command-line tools take their style names from it, so the
    two cannot offer different styles.
*/
namespace productEffects
{
struct Entry
{
    /** The short name the tools accept besides the type name ("bw" for "Zezor & Vurud"). */
    const char* shortName;
    std::unique_ptr<BlackWhite> (*create)();
};

const std::vector<Entry>& list();

/** A fresh effect named by its short name or its type name, ignoring case; none when no effect
    of the product has that name. */
std::unique_ptr<BlackWhite> create (const juce::String& name);

/** The short names, in the order of the list. */
juce::StringArray shortNames();
} // namespace productEffects
