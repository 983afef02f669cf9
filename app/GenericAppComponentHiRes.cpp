// The full-resolution render for saving, printing and sending: the main stack renders over the
// full-size photo in a modal activity job and comes back to its preview state.

#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "app/RenderHiResActivityThread.h"
#include "layers/Layer.h"
#include "layers/StaticImageLayer.h"

OwnedImage GenericAppComponent::renderHiRes()
{
    auto* base = dynamic_cast<StaticImageLayer*> (layerManager->getLayer (0));
    if (sourceImage == nullptr || workingImage == nullptr || base == nullptr || fullResolutionRendering)
        return {};

    // The two renders of the stack never overlap, and no preview starts until this one is done.
    fullResolutionRendering = true;
    finishRunningPreview();

    renderBusy = true;

    // The render is about to change the layers' buffers, one of which the view shows.
    OwnedImage shownCopy;
    if (documentView != nullptr)
    {
        documentView->setToolPaintingSuspended (true);
        documentView->repaint();
        if (documentView->getSourceImage() != nullptr)
        {
            shownCopy = documentView->getSourceImage()->clone();
            documentView->setSourceImage (shownCopy.get());
        }
    }

    layerManager->setFinalRender (true);
    auto* effect = layerManager->getFirstEffectLayer();
    OwnedImage full = effect != nullptr ? effect->prepareFullSizeSource (sourceImage) : sourceImage;
    if (full == nullptr)
        full = sourceImage;

    base->setSourceImage (full.get());
    layerManager->willRenderAtSize (workingImage.get(), full.get());

    const bool rerenderPreview = (rendersHiResInBackground() || isLayersMode()) && ! fullSizeRenderEndsRun;
    OwnedImage result;
    {
        RenderHiResActivityThread job (*this, *layerManager, rerenderPreview);
        job.setStatusMessage ("Saving...");
        runActivityJob (job);
        job.stopJob();
        result = std::move (fullResolutionResult);
        if (result == nullptr)
            writeRenderLog ("Full-size render failed: not enough memory for the picture");

        // The preview state comes back whatever the job got through.
        layerManager->setFinalRender (false);
        base->setSourceImage (workingImage.get());

        full.reset();

        if (documentView != nullptr)
            documentView->setToolPaintingSuspended (false);

        if (rerenderPreview && renderResult != nullptr)
        {
            setDocumentImage (renderResult);
        }
        else if (result != nullptr && shownCopy != nullptr && effect != nullptr)
        {
            // No preview was rendered again: the effect's cache becomes the picture the view
            // already shows, so the next render starts from what the user sees.
            effect->adoptOutputBuffer (std::move (shownCopy));
            if (documentView != nullptr)
                documentView->setDisplayImage (nullptr);
        }
        else
        {
            // Nothing to restore from (no picture shown, or the render failed): render again.
            layerManager->markAllDirty();
            renderOwed = true;
            if (documentView != nullptr)
                documentView->setDisplayImage (nullptr);
        }
        shownCopy.reset();

        renderBusy = false;
        renderComplete();
    }

    fullResolutionRendering = false;
    if (renderOwed)
    {
        renderOwed = false;
        layerManager->markAllDirty();
        startRender (true, nullptr);
    }

    return result;
}
