#pragma once

#include "foundation/PixelRegion.h"

#include <juce_events/juce_events.h>

class LayerManager;

/** Renders a layer stack for the preview on a thread of its own ("Rendering..."): the pictures
    stay in the layers' caches, and the completion message is posted to the message thread
    when the work is done. Whoever started it stops and deletes it after that message.
*/
class RenderThread : public juce::Thread
{
public:
    RenderThread (LayerManager& stack, const PixelRegion& region);
    ~RenderThread() override;

    /** The message posted when the render has finished; set before the thread starts. */
    void setCompletionMessage (juce::MessageManager::MessageBase::Ptr message) { completion = std::move (message); }

    const PixelRegion& getRegion() const noexcept { return region; }

    void run() override;

private:
    LayerManager& stack;
    PixelRegion region;
    juce::MessageManager::MessageBase::Ptr completion;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenderThread)
};
