// The main component's side of the document view.

#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "uikit/SxComponent.h"

// A second call keeps the existing view, along with its image and mouse intercept.
void GenericAppComponent::createDocumentView()
{
    if (documentView != nullptr)
        return;

    documentView = std::make_unique<GenericAppDocument>();
    // Keys typed over the picture start at the view and reach the main component's commands.
    documentView->setWantsKeyboardFocus (true);
    addAndMakeVisible (documentView.get());
    // The right and bottom edges are counted from the left and top ones. In a parent of 1000 by
    // 700 the view spans 30 to 730 across and 34 to 584 down.
    sx::setBounds (*documentView, "30, 34, left+parent.width - 300, top+parent.height - 150");
}

void GenericAppComponent::focusDocumentView()
{
    if (documentView != nullptr)
        documentView->grabKeyboardFocus();
}

void GenericAppComponent::fitDocumentAfterLoad()
{
    if (documentView != nullptr)
        documentView->fitToView (false);
}

void GenericAppComponent::repaintDocument()
{
    if (documentView != nullptr)
        documentView->repaint();
}

// Null until createDocumentView has run. The main component keeps ownership.
juce::Component* GenericAppComponent::getDocumentView()
{
    return documentView.get();
}

void GenericAppComponent::setDocumentMouseIntercept (GenericAppDocumentMouseInterceptCallback* callback)
{
    if (documentView != nullptr)
        documentView->setMouseIntercept (callback);
}

// Without a view there is no zoom or offset to undo, so the point comes back unchanged.
juce::Point<float> GenericAppComponent::documentViewToImage (juce::Point<float> viewPoint)
{
    if (documentView == nullptr)
        return viewPoint;
    const auto p = documentView->viewToImage (DocumentPoint::of (viewPoint.x, viewPoint.y));
    return { p.x, p.y };
}

// Takes image coordinates; a point from the view goes through documentViewToImage first. Without a
// view or picture the result is 0.
PackedArgb GenericAppComponent::getDocumentPixelAt (juce::Point<int> imagePoint)
{
    if (documentView == nullptr || documentView->getSourceImage() == nullptr)
        return 0;
    return documentView->getSourceImage()->getPixel (imagePoint.x, imagePoint.y);
}

// Width in x and height in y of the latest render result, or 0, 0 before there is one.
juce::Point<int> GenericAppComponent::getPreviewImageSize()
{
    if (renderResult == nullptr)
        return {};
    return { renderResult->getWidth(), renderResult->getHeight() };
}
