#pragma once

#include <juce_opengl/juce_opengl.h>

namespace sharedgl
{
/** The one OpenGL context of the process, through which the main window draws. */
juce::OpenGLContext& context();

/** False when MUROVEL_NO_OPENGL is set to anything but "0" or empty (for virtual displays and
    machines without OpenGL): the window then draws with the software renderer. */
bool isAllowed();

/** Attaches the context to the component (when allowed and not attached already). */
void attachTo (juce::Component& component);

/** Detaches it when it is attached. */
void detach();
} // namespace sharedgl
