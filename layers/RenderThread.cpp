/*
 * Runs one render of a layer stack on its own thread, then posts the completion message if one was
 * set.
 */
#include "layers/RenderThread.h"

#include "layers/LayerManager.h"

RenderThread::RenderThread (LayerManager& stackToRender, const PixelRegion& regionToRender)
    : juce::Thread ("Rendering..."), stack (stackToRender), region (regionToRender)
{
}

RenderThread::~RenderThread()
{
    // A timeout of -1 waits without limit, since run still uses the members of this object.
    stopThread (-1);
}

void RenderThread::run()
{
    stack.renderStack (&region, false);

    if (completion != nullptr)
        completion->post();
}
