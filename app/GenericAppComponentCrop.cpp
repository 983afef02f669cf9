// The crop: the panel over the unedited photo of the last load, and cutting the photo to the
// chosen rectangle. The unedited photo in the swap file is never changed, so every cut starts
// from the whole photo again.

#include "app/GenericAppComponent.h"

#include "app/CropController.h"
#include "uikit/SxCallOutBox.h"

#include <algorithm>

namespace
{
/** Whether a rectangle was stored: the start value and the one a load leaves mean none. */
bool isStoredCrop (const PixelRegion& r) noexcept
{
    return r != PixelRegion::unbounded() && r != PixelRegion {};
}
} // namespace

bool GenericAppComponent::handleCropControl (juce::Component* control)
{
    if (control == nullptr)
        return false;

    if (cropCallOut != nullptr && control == cropCallOut.get())
    {
        cropDismissed();
        return true;
    }

    if (cropController != nullptr && control == cropController->getApplyButton())
    {
        applyCrop();
        return true;
    }

    return false;
}

void GenericAppComponent::openCrop()
{
    if (cropController != nullptr || cropCallOut != nullptr)
        return;

    // An unreadable unedited photo opens nothing: there would be nothing to cut.
    cropSource.reset();
    OwnedImage source (new SxImageRgbaBytes());
    writePendingSwapFile();
    if (! source->readSwapFile (swapFileName, false) || source->isEmpty())
        return;
    cropSource = std::move (source);

    cropController = std::make_unique<CropController> (cropSource.get(), this);
    const auto& window = getMainWindow();
    const int side = std::min ((int) ((float) window.getWidth() / 1.5f), (int) ((float) window.getHeight() / 1.5f));
    cropController->setBounds (0, 0, side, side);
    cropController->createCropPanel();

    if (isStoredCrop (storedCrop))
        cropController->restoreCrop (storedCrop, storedCropAspect);

    auto area = getLocalBounds().withSizeKeepingCentre (1, 1);
    if (auto* button = findControl ("cropButton"))
        area = getLocalArea (button->getParentComponent(), button->getBounds());

    cropCallOut = std::make_unique<SxCallOutBox> (*cropController, area, this, false);
    cropCallOut->setOwner (this);
    enterModalComponent (cropCallOut.get(), false);
    cropController->grabKeyboardFocus();

    // Returns once the call-out has been dismissed (Apply, Escape, a click outside).
    cropCallOut->runModalLoop();
}

void GenericAppComponent::applyCrop()
{
    if (cropController == nullptr)
        return;

    stopPresetPreviews();
    if (isPreviewRendering())
        waitForPreviewRender();

    int aspect = 0;
    auto crop = cropController->getCrop (aspect);
    crop.left = std::max (crop.left, 0.0f);
    crop.top = std::max (crop.top, 0.0f);
    crop.right = std::min (crop.right, 1.0f);
    crop.bottom = std::min (crop.bottom, 1.0f);
    storedCrop = crop;
    storedCropAspect = aspect;

    // The cut is made before the photo is let go: without one the photo stays as it is.
    OwnedImage cut;
    if (cropSource != nullptr && ! cropSource->isEmpty())
    {
        const float w = (float) cropSource->getWidth(), h = (float) cropSource->getHeight();
        const int width = (int) (w * (crop.right - crop.left)), height = (int) (h * (crop.bottom - crop.top));
        if (width >= 1 && height >= 1)
        {
            cut.reset (new SxImageRgbaBytes (width, height));
            if (cut->isEmpty())
                cut.reset();
            else
                cut->copyRegionFrom (*cropSource,
                                     { w * crop.left, h * crop.top, w * crop.left + (float) width - 1.0f,
                                       h * crop.top + (float) height - 1.0f },
                                     0.0f, 0.0f);
        }
    }

    cropSource.reset();
    cropDismissed();

    if (cut == nullptr)
        return;

    // The working copy is rebuilt from the cut, once the layers have let the old one go.
    sourceImage = std::move (cut);
    setupLoadedImage (true);
}

void GenericAppComponent::cropDismissed()
{
    cropSource.reset();

    // Both may be inside their own handlers now (Apply, Escape's message, the call-out's
    // dismissal): they go once the current message has been handled.
    if (cropCallOut != nullptr)
        SxCallOutBox::deleteSoon (std::move (cropCallOut));

    if (cropController != nullptr)
    {
        cropController->setVisible (false);
        juce::MessageManager::callAsync ([doomed = std::shared_ptr<CropController> (std::move (cropController))] {});
    }
}

void GenericAppComponent::forgetCropForLoad()
{
    storedCrop = {};
    storedCropAspect = 0;
}
