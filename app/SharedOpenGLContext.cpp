/*
 * Hands out one process-wide OpenGL context, created on first use, which is attached to a
 * component only while it is unattached and the environment does not forbid OpenGL.
 */
#include "app/SharedOpenGLContext.h"

#include <cstdlib>

namespace sharedgl
{
juce::OpenGLContext& context()
{
    static juce::OpenGLContext shared;
    return shared;
}

bool isAllowed()
{
    const char* value = std::getenv ("MUROVEL_NO_OPENGL");
    return value == nullptr || *value == 0 || juce::String (value) == "0";
}

void attachTo (juce::Component& component)
{
    if (! isAllowed() || context().isAttached())
        return;
    context().attachTo (component);
}

void detach()
{
    if (context().isAttached())
        context().detach();
}
} // namespace sharedgl
