#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
/** The first component with that name below root, searched depth-first; null when none is. */
inline juce::Component* findDescendantNamed (juce::Component& root, const juce::String& name)
{
    for (auto* child : root.getChildren())
    {
        if (child->getName() == name)
            return child;
        if (auto* found = findDescendantNamed (*child, name))
            return found;
    }
    return nullptr;
}
} // namespace testsupport
