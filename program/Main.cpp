// The process entry: the framework's application main loop with the product's application object.

#include "app/MurovelBWApp.h"
#include "app/SharedOpenGLContext.h"
#include "platform/DisplayPreparation.h"

namespace
{
juce::JUCEApplicationBase* createApplication()
{
    // The shared OpenGL context exists before the application object.
    sharedgl::context();
    return new MurovelBWApp();
}
} // namespace

int main (int argc, char* argv[])
{
    platform::prepareDisplayWithoutWindowManager();
    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
