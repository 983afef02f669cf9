#include "uikit/SxColorPicker.h"

#include "foundation/PackedArgbColour.h"
#include "uikit/SxAppContext.h"

#include <cmath>

SxColorPicker::SxColorPicker (const juce::String& name, juce::Colour initialColour, juce::Colour frameColour,
                              bool dialog)
    : juce::Button (name), colour (initialColour), borderColour (frameColour), dialogLayout (dialog)
{
    addListener (this);
    makeSelector (false);
    repaint();
}

SxColorPicker::~SxColorPicker()
{
    // Deleted while its call-out is open (its modal loop still running): the loop ends with
    // the call-out, and the document view must not keep a dangling eyedropper.
    closeDialog (false);
    closeCallOut();
}

juce::Colour SxColorPicker::toColour (PackedArgb packed)
{
    return argb::toColour (packed);
}

PackedArgb SxColorPicker::toPacked (juce::Colour c)
{
    return argb::fromColour (c);
}

PackedArgb SxColorPicker::getPackedColor() const
{
    return packForReport (colour);
}

PackedArgb SxColorPicker::packForReport (juce::Colour c) const
{
    return toPacked (alphaEnabled ? c : c.withAlpha ((juce::uint8) 255));
}

void SxColorPicker::makeSelector (bool withAlpha)
{
    // The selector's options are fixed when it is made, so switching alpha makes a new one.
    int flags = juce::ColourSelector::showColourAtTop | juce::ColourSelector::showSliders
                | juce::ColourSelector::showColourspace;

    if (withAlpha)
        flags |= juce::ColourSelector::showAlphaChannel;

    const auto kept = selector != nullptr ? selector->getCurrentColour() : colour;
    selector = std::make_unique<SxColorSelector> (flags, 4, 7);
    selector->setCurrentColour (kept, juce::dontSendNotification);
}

void SxColorPicker::setAlphaEnabled (bool enabled)
{
    alphaEnabled = enabled;

    // A shown selector keeps its options until it is closed.
    if (callOut == nullptr && dialogPanel == nullptr)
        makeSelector (enabled);

    repaint();
}

void SxColorPicker::setColor (PackedArgb packed)
{
    colour = toColour (packed);
    selector->setCurrentColour (colour, juce::dontSendNotification);
    repaint();
}

void SxColorPicker::paintButton (juce::Graphics& g, bool mouseOver, bool pressed)
{
    const int w = getWidth(), h = getHeight();
    const auto base = alphaEnabled ? colour : colour.withAlpha ((juce::uint8) 255);

    if (alphaEnabled && colour.getAlpha() == 0)
        g.fillCheckerBoard (juce::Rectangle<float> (-1.0f, -1.0f, (float) w + 1.0f, (float) h + 1.0f), 2.0f, 2.0f,
                            juce::Colours::white, juce::Colours::black);
    else
        g.fillAll (base);

    if (pressed)
        g.fillAll (juce::Colour::fromFloatRGBA (0.2f, 0.2f, 0.2f, 0.35f));
    else if (mouseOver)
        g.fillAll (juce::Colours::white.withAlpha (0.35f));

    if (borderColour == juce::Colours::black)
    {
        g.setColour (borderColour);
        g.drawRect (0, 0, w, h, 1);
        return;
    }

    g.setColour (juce::Colours::black);
    g.drawRect (1, 1, w - 2, h - 2, 1);
    g.setColour (borderColour);
    g.drawRect (0, 0, w, h, 1);
}

void SxColorPicker::buttonClicked (juce::Button* button)
{
    if (doneButton != nullptr)
    {
        // While the dialog is open only its Done button does anything.
        if (button == doneButton.getComponent())
            closeDialog (true);

        return;
    }

    auto* app = SxAppContext::getInstance();

    if (app == nullptr || callOut != nullptr || dialogPanel != nullptr)
        return;

    if (dialogLayout)
        openDialog (*app);
    else
        openCallOut (*app);
}

void SxColorPicker::openCallOut (SxAppContext& app)
{
    selector->setBounds (0, 0, 300, 300);
    selector->addChangeListener (this);

    auto& window = app.getMainWindow();
    const auto area = window.getLocalArea (getParentComponent(), getBounds());
    callOut = std::make_unique<SxCallOutBox> (*selector, area, &window, false);
    callOut->setBackgroundAlpha (1.0f);
    callOut->setAllowDocumentEvents (true);
    app.setDocumentMouseIntercept (this);
    app.enterModalComponent (callOut.get(), false);

    juce::Component::SafePointer<SxColorPicker> self (this);
    callOut->runModalLoop();

    if (self == nullptr)
        return; // deleted inside the loop; its destructor cleaned up

    closeCallOut();
}

void SxColorPicker::closeCallOut()
{
    if (callOut == nullptr)
        return;

    if (auto* app = SxAppContext::getInstance())
        app->setDocumentMouseIntercept (nullptr);

    // The selector stays with the picker for the next opening.
    callOut->removeChildComponent (selector.get());
    SxCallOutBox::deleteSoon (std::move (callOut));
}

void SxColorPicker::changeListenerCallback (juce::ChangeBroadcaster*)
{
    colour = selector->getCurrentColour();
    repaint();

    if (callback != nullptr)
        callback->colorPickerChanged (this, getPackedColor());
}

void SxColorPicker::mouseUp (const juce::MouseEvent& event)
{
    // The button's own release and the document view's share this operation.
    if (event.eventComponent == this)
    {
        juce::Button::mouseUp (event);
        return;
    }

    auto* app = SxAppContext::getInstance();

    if (app == nullptr)
        return;

    const auto point = app->documentViewToImage (event.position);
    const auto size = app->getPreviewImageSize();

    if (point.x < 0.0f || point.y < 0.0f || point.x >= (float) size.x || point.y >= (float) size.y)
        if (callOut != nullptr)
            callOut->inputReleasedWhenModal();

    // The colour is read at the picture point under the mouse, wherever the view is panned
    // or zoomed to.
    const juce::Point<int> pixel ((int) std::floor (point.x), (int) std::floor (point.y));
    const auto taken = app->getDocumentPixelAt (pixel);

    if (argb::alpha (taken) != 0)
        selector->setCurrentColour (toColour (taken), juce::sendNotification);
}
