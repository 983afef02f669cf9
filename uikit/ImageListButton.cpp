/*
 * Opens an enlarged preview when the pointer enters a thumbnail and takes it down again on exit,
 * release or timeout, each time through dismissPreview(). One file-wide pointer holds the current
 * call-out, so any button can close a preview that another opened. The call-out's content belongs
 * to the button that made it, so it has to be detached before the call-out is deleted.
 */
#include "uikit/ImageListButton.h"

#include "uikit/ColorComponent.h"
#include "uikit/SxAppContext.h"
#include "uikit/SxImageComponent.h"

namespace
{
// Watched: the preview is a child of the main component, which may delete it first (at a quit).
juce::Component::SafePointer<SxCallOutBox> currentHoverCallOut;
}

ImageListButtonHoverOverComponent::ImageListButtonHoverOverComponent (ImageListButton& button)
{
    setName ("hoverOverComponent");
    setSize (300, 300);

    auto* ground = new ColorComponent();
    ground->setColor (juce::Colour (52, 52, 52));
    ground->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (ground);
    sx::setBounds (*ground, "0, 0, left + parent.width, top + parent.height");

    auto* picture = new SxImageComponent ({});
    picture->setImage (button.getNormalImage(), juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible (picture);
    sx::setBounds (*picture, "0, 0, parent.width, parent.height");
}

ImageListButton::ImageListButton (const juce::String& name) : juce::ImageButton (name)
{
    currentHoverCallOut = nullptr;
}

ImageListButton::~ImageListButton()
{
    auto* app = SxAppContext::getInstance();

    // During a quit the call-out is left to the main component, its parent.
    if (currentHoverCallOut != nullptr && (app == nullptr || ! app->isQuitting()))
        dismissPreview();

    if (hoverComponent != nullptr)
        if (auto* parent = hoverComponent->getParentComponent())
            parent->removeChildComponent (hoverComponent.get());

    hoverComponent.reset();
    deleteAllChildren();
}

SxCallOutBox* ImageListButton::getCurrentHoverCallOut() noexcept
{
    return currentHoverCallOut.getComponent();
}

void ImageListButton::dismissPreview()
{
    // Takes over the call-out that mouseEnter() created with new, or null if it has already been
    // deleted. The shared pointer is cleared before the box is closed, so a nested call finds no
    // preview to close twice.
    std::unique_ptr<SxCallOutBox> box (currentHoverCallOut.getComponent());
    currentHoverCallOut = nullptr;

    if (box != nullptr)
    {
        box->inputReleasedWhenModal();

        // The preview may show another thumbnail's hover component, which stays with it.
        while (box->getNumChildComponents() > 0)
            box->removeChildComponent (0);

        SxCallOutBox::deleteSoon (std::move (box));
    }

    hoverComponent.reset();
}

void ImageListButton::mouseEnter (const juce::MouseEvent&)
{
    auto* app = SxAppContext::getInstance();

    if (app == nullptr)
        return;

    if (currentHoverCallOut != nullptr)
        dismissPreview();

    // The component may still exist from an earlier preview that another thumbnail closed, since
    // dismissPreview() resets just the caller's own; it is then used again.
    if (hoverComponent == nullptr)
        hoverComponent = std::make_unique<ImageListButtonHoverOverComponent> (*this);

    auto& main = app->getAppComponent();
    // getBounds() is relative to the button's parent, hence the conversion from there. The
    // SafePointer watches the box without owning it.
    currentHoverCallOut = new SxCallOutBox (*hoverComponent, main.getLocalArea (getParentComponent(), getBounds()),
                                            &main, false);
    startTimer (1, previewTimeoutMs);
}

void ImageListButton::mouseExit (const juce::MouseEvent&)
{
    if (currentHoverCallOut != nullptr)
    {
        // Otherwise the old timeout could cut short this button's next preview.
        stopTimer (1);
        dismissPreview();
    }
}

void ImageListButton::mouseDown (const juce::MouseEvent& e)
{
    juce::ImageButton::mouseDown (e);
}

void ImageListButton::mouseDrag (const juce::MouseEvent& e)
{
    juce::ImageButton::mouseDrag (e);
}

void ImageListButton::mouseUp (const juce::MouseEvent& e)
{
    // Done before the base class, whose mouseUp() can fire the click, so click handlers run with
    // the preview already gone.
    if (currentHoverCallOut != nullptr)
        dismissPreview();

    juce::ImageButton::mouseUp (e);
}

void ImageListButton::timerCallback (int timerId)
{
    // A MultiTimer repeats until stopped; this makes the timeout fire once.
    stopTimer (timerId);

    if (timerId == 1 && currentHoverCallOut != nullptr)
        dismissPreview();
}
