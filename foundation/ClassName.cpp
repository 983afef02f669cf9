/*
 * Demangles a compiler type name and cuts it after its last scope separator.
 */
#include "foundation/ClassName.h"

#include <cxxabi.h>
#include <cstdlib>

juce::String classNameFromTypeName (const char* typeName)
{
    if (typeName == nullptr)
        return {};

    int status = 0;
    char* demangled = abi::__cxa_demangle (typeName, nullptr, nullptr, &status);
    if (status != 0 || demangled == nullptr)
    {
        std::free (demangled);
        return juce::String (typeName);
    }

    juce::String name (demangled);
    // The demangler allocates with malloc, so the buffer needs free; name already holds its own
    // copy of the text.
    std::free (demangled);

    // Stored class names carry no scope: "layers::BlackWhite" is stored as "BlackWhite".
    const int lastScope = name.lastIndexOf ("::");
    return lastScope >= 0 ? name.substring (lastScope + 2) : name;
}
