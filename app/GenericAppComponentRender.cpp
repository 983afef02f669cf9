// The main component's preview render control: one RenderThread at a time renders the stack
// into the layers' caches while input is held; the completion message composes the picture on
// the message thread and hands it to the document view.

#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "foundation/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerRegistry.h"
#include "layers/RenderThread.h"
#include "layers/StaticImageLayer.h"
#include "uikit/SxActivityContainer.h"

#include <cstdio>
#include <utility>

namespace
{
/** The running preview render; only the message thread reads and writes it. */
std::unique_ptr<RenderThread> runningRenderThread;

/** Which main component started the running render. */
GenericAppComponent* renderThreadOwner = nullptr;
} // namespace

/** Posted by the render thread when its render has finished. */
class RenderPreviewCompleteMessage : public juce::CallbackMessage
{
public:
    RenderPreviewCompleteMessage (GenericAppComponent& owner, RenderThread& renderThread)
        : component (&owner), thread (&renderThread)
    {
    }

    void messageCallback() override
    {
        // The render may have been finished already (a full-size render waited for it), or
        // its main component may be gone.
        auto* owner = component.getComponent();
        if (owner == nullptr || runningRenderThread.get() != thread || renderThreadOwner != owner)
            return;
        owner->previewRenderFinished();
    }

private:
    juce::Component::SafePointer<GenericAppComponent> component;
    const RenderThread* thread;
};

float GenericAppComponent::getPreviewScale()
{
    return getRenderScale();
}

void GenericAppComponent::renderPreview()
{
    startRender (true, nullptr);
}

bool GenericAppComponent::isPreviewRendering() noexcept
{
    return runningRenderThread != nullptr;
}

void GenericAppComponent::startRender (bool showActivityOverlay, const PixelRegion* region)
{
    renderStopwatchStart = juce::Time::getMillisecondCounterHiRes();
    stopTimer (pendingPresetFileTimerId);
    stopTimer (pendingEffectSelectionTimerId);

    if (workingImage == nullptr)
        return;

    const auto bounds = PixelRegion::ofImage (workingImage->getWidth(), workingImage->getHeight());
    auto renderRegion = region != nullptr ? *region : bounds;
    clipRectangle (renderRegion, bounds);

    if (previewRenderSuppressed)
        return;

    // A request while a render runs is owed, not dropped: the running render may already have
    // read the settings this request changed.
    if (runningRenderThread != nullptr || fullResolutionRendering)
    {
        renderOwed = true;
        return;
    }

    renderBusy = true;
    if (documentView != nullptr)
        documentView->repaint();

    const bool overlayShown = shouldShowActivityOverlay();
    showActivity ("Rendering...", true, showActivityOverlay && overlayShown);

    if (! activityOverlay->isCurrentlyModal (false))
    {
        if (overlayShown)
            enterModalComponent (activityOverlay.get(), true);
        else
            activityOverlay->enterModalState (false, nullptr, false);
    }

    layerManager->setFinalRender (false);

    runningRenderThread = std::make_unique<RenderThread> (*layerManager, renderRegion);
    renderThreadOwner = this;
    runningRenderThread->setCompletionMessage (new RenderPreviewCompleteMessage (*this, *runningRenderThread));
    runningRenderThread->startThread();
}

void GenericAppComponent::previewRenderFinished()
{
    finishRender();
    exitModalComponent (activityOverlay.get());
    hideActivity();
    renderBusy = false;

    if (runningRenderThread != nullptr)
    {
        runningRenderThread->stopThread (-1);
        runningRenderThread.reset();
        renderThreadOwner = nullptr;
    }

    renderComplete();

    if (renderOwed)
    {
        renderOwed = false;
        // What changed during the render may have been marked clean by it: render it all.
        layerManager->markAllDirty();
        startRender (true, nullptr);
    }
}

void GenericAppComponent::finishRunningPreview()
{
    // Messages keep flowing while we wait: a render thread may need the message-manager lock
    // (the view's picture setters) before it can finish.
    while (runningRenderThread != nullptr && renderThreadOwner == this && runningRenderThread->isThreadRunning())
        if (! juce::MessageManager::getInstance()->runDispatchLoopUntil (1))
            runningRenderThread->waitForThreadToExit (-1);

    if (runningRenderThread != nullptr && renderThreadOwner == this)
        previewRenderFinished();
}

void GenericAppComponent::waitForPreviewRender()
{
    while (runningRenderThread != nullptr || renderOwed)
    {
        if (runningRenderThread == nullptr && renderOwed && ! fullResolutionRendering)
        {
            renderOwed = false;
            layerManager->markAllDirty();
            startRender (true, nullptr);
            continue;
        }
        if (! juce::MessageManager::getInstance()->runDispatchLoopUntil (2))
            break;
    }
}

void GenericAppComponent::finishRender()
{
    layerManager->setFinalRender (false);
    renderResult = layerManager->renderStack (nullptr, false);
    setDocumentImage (renderResult);
}

void GenericAppComponent::renderRegionNow (const PixelRegion& region, bool callerFlag)
{
    if (runningRenderThread != nullptr || fullResolutionRendering)
        return;

    layerManager->setFinalRender (false);
    renderResult = layerManager->renderStack (&region, callerFlag);

    // The top layer rendered into the buffer the view shows, unless the buffer was made anew.
    if (documentView != nullptr)
    {
        if (documentView->getSourceImage() == renderResult)
            documentView->repaintImageRegion (region);
        else
            setDocumentImage (renderResult);
    }
}

void GenericAppComponent::renderComplete()
{
    const double seconds = (juce::Time::getMillisecondCounterHiRes() - renderStopwatchStart) / 1000.0;
    writeRenderLog (juce::String::formatted ("Total: %f %s", seconds, "Render Complete"));

    if (swapFilePending)
        startTimer (swapFileTimerId, 100);

    if (! firstPictureShown && documentView != nullptr && documentView->getOnNextPicturePaint() == nullptr)
    {
        juce::Component::SafePointer<GenericAppComponent> self (this);
        documentView->setOnNextPicturePaint ([self]
        {
            // Painting may run on the OpenGL thread: the callbacks run on the message thread.
            juce::MessageManager::callAsync ([self]
            {
                if (self != nullptr)
                    self->firstPictureWasPainted();
            });
        });
        documentView->repaint();
    }

    if (hostKind == HostKind::applePhotos && ! firstRenderCompleted)
        startTimer (304, 100);
    firstRenderCompleted = true;
}

void GenericAppComponent::firstPictureWasPainted()
{
    if (firstPictureShown)
        return;
    firstPictureShown = true;
    // On the console beside the render log (whose lines count renders), for start-up timing.
    std::printf ("First picture painted\n");
    std::fflush (stdout);
    for (auto& callback : std::exchange (firstPictureCallbacks, {}))
        callback();
}

void GenericAppComponent::callWhenFirstPictureShown (std::function<void()> callback)
{
    if (callback == nullptr)
        return;
    if (firstPictureShown)
        juce::MessageManager::callAsync (std::move (callback));
    else
        firstPictureCallbacks.push_back (std::move (callback));
}

void GenericAppComponent::writeRenderLog (const juce::String& line)
{
    if (renderLogSink)
    {
        renderLogSink (line);
        return;
    }
    std::printf ("%s\n", line.toRawUTF8());
    std::fflush (stdout);
}

void GenericAppComponent::setDocumentImage (SxImageRgbaBytes* image)
{
    if (documentView != nullptr)
        documentView->setSourceImage (image);
}

void GenericAppComponent::showActivity (const juce::String& text, bool spinning, bool shown)
{
    if (activityOverlay == nullptr)
        activityOverlay = std::make_unique<SxActivityContainer>();

    activityOverlay->setMessage (text);
    if (spinning)
        activityOverlay->startAnimating();

    if (shown && documentView != nullptr && activityOverlay->getParentComponent() == nullptr)
    {
        documentView->addAndMakeVisible (activityOverlay.get());
        activityOverlay->setCentreRelative (0.5f, 0.5f);
    }
}

void GenericAppComponent::hideActivity()
{
    if (activityOverlay == nullptr)
        return;

    if (activityOverlay->isCurrentlyModal (false))
        activityOverlay->exitModalState (0);
    if (auto* parent = activityOverlay->getParentComponent())
        parent->removeChildComponent (activityOverlay.get());
    activityOverlay.reset();
}

void GenericAppComponent::shutDownRenderControl()
{
    // The render thread works on this component's stack: it ends before the stack goes.
    if (runningRenderThread != nullptr && renderThreadOwner == this)
    {
        runningRenderThread->stopThread (-1);
        runningRenderThread.reset();
        renderThreadOwner = nullptr;
    }

    if (documentView != nullptr)
        documentView->setSourceImage (nullptr);
    renderResult = nullptr;

    for (auto& prototype : ownedPrototypes)
        LayerRegistry::unregisterPrototype (prototype.get());
}
