#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
/** The first component below root that matches, searched depth-first; null when none does. */
template <typename Predicate>
juce::Component* findDescendant (juce::Component& root, const Predicate& matches)
{
    for (auto* child : root.getChildren())
    {
        if (matches (*child))
            return child;
        if (auto* found = findDescendant (*child, matches))
            return found;
    }
    return nullptr;
}

/** The first component with that name below root, searched depth-first; null when none is. */
inline juce::Component* findDescendantNamed (juce::Component& root, const juce::String& name)
{
    return findDescendant (root, [&name] (juce::Component& c) { return c.getName() == name; });
}
} // namespace testsupport
