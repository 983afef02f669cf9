#pragma once

#include <juce_core/juce_core.h>

/** The class name of a compiler type name ("10BlackWhite", or typeid (x).name()): the type as
    declared, without namespaces or enclosing classes. A name the compiler cannot demangle is
    returned as given.
*/
juce::String classNameFromTypeName (const char* typeName);
