/*
 * Paints a button's image into a rectangle chosen by a placement function and tests clicks against
 * that same rectangle. The looks, proportion flag and alpha threshold given to setImages are kept,
 * because painting and hit testing need them again. paintCurrentImage picks image and look, draws,
 * and records where the image went; hitTest maps the mouse through that record, so it falls back
 * to the framework's test until a paint has happened. Two free functions add caption labels to a
 * button.
 */
#include "uikit/SxImageButton.h"

#include "uikit/SxLabel.h"

SxImageButton::SxImageButton (const juce::String& name) : juce::ImageButton (name)
{
}

SxImageButton::~SxImageButton()
{
    // The framework's destructor only detaches children, so captions created with new are deleted
    // here.
    deleteAllChildren();
}

void SxImageButton::setImages (bool resizeButtonNowToFitThisImage, bool rescaleImagesWhenButtonSizeChanges,
                               bool preserveImageProportions, const juce::Image& normalImage,
                               float imageOpacityWhenNormal, juce::Colour overlayColourWhenNormal,
                               const juce::Image& overImage, float imageOpacityWhenOver,
                               juce::Colour overlayColourWhenOver, const juce::Image& downImage,
                               float imageOpacityWhenDown, juce::Colour overlayColourWhenDown,
                               float hitTestAlphaThreshold)
{
    normalLook = { imageOpacityWhenNormal, overlayColourWhenNormal };
    overLook = { imageOpacityWhenOver, overlayColourWhenOver };
    downLook = { imageOpacityWhenDown, overlayColourWhenDown };
    keepProportions = preserveImageProportions;
    // Stored on the 0 to 255 scale of pixel alpha: 0.2 becomes 51, and values outside 0 to 1 are
    // clamped.
    alphaThreshold = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (255.0f * hitTestAlphaThreshold));
    juce::ImageButton::setImages (resizeButtonNowToFitThisImage, rescaleImagesWhenButtonSizeChanges,
                                  preserveImageProportions, normalImage, imageOpacityWhenNormal,
                                  overlayColourWhenNormal, overImage, imageOpacityWhenOver, overlayColourWhenOver,
                                  downImage, imageOpacityWhenDown, overlayColourWhenDown, hitTestAlphaThreshold);
}

juce::Image SxImageButton::currentImage() const
{
    // Down outranks hover, and a toggled button shows its down image even while the mouse is
    // elsewhere.
    if (isDown() || getToggleState())
        return getDownImage();

    return isOver() ? getOverImage() : getNormalImage();
}

void SxImageButton::paintCurrentImage (juce::Graphics& g, bool highlighted, bool down,
                                       juce::Rectangle<int> (*placement) (int, int, int, int))
{
    // A disabled button loses the hover and press looks, but a toggled one still gets the down
    // look below.
    if (! isEnabled())
        highlighted = down = false;

    auto image = currentImage();

    if (! image.isValid())
        return;

    const int w = getWidth(), h = getHeight();
    drawnImageBounds = keepProportions ? placement (w, h, image.getWidth(), image.getHeight())
                                       : juce::Rectangle<int> (0, 0, w, h);

    const bool useDown = down || getToggleState();
    const auto& look = useDown ? downLook : (highlighted ? overLook : normalLook);
    getLookAndFeel().drawImageButton (g, &image, drawnImageBounds.getX(), drawnImageBounds.getY(),
                                      drawnImageBounds.getWidth(), drawnImageBounds.getHeight(), look.overlay,
                                      look.opacity, *this);
}

bool SxImageButton::hitTest (int x, int y)
{
    // The framework button tests the rectangle it drew itself; the kit's painters draw elsewhere.
    if (drawnImageBounds.isEmpty() || alphaThreshold == 0)
        return juce::ImageButton::hitTest (x, y);

    if (! juce::Component::hitTest (x, y))
        return false;

    const auto image = currentImage();

    if (image.isNull())
        return true;

    const auto& r = drawnImageBounds;
    // Scales from the drawn rectangle to image pixels: a 100 wide image drawn 50 wide at x 10
    // turns a mouse x of 30 into column 40. The rectangle is not empty here, so neither divisor is
    // zero.
    const int ix = ((x - r.getX()) * image.getWidth()) / r.getWidth();
    const int iy = ((y - r.getY()) * image.getHeight()) / r.getHeight();
    // A pixel whose alpha equals the threshold misses; coordinates outside the image read as
    // transparent and miss too.
    return alphaThreshold < image.getPixelAt (ix, iy).getAlpha();
}

juce::Label* sx::addButtonCaption (juce::Component& button, const juce::String& name, const juce::String& text,
                                   float relativeCentreY)
{
    auto* label = new juce::Label (name, text);
    label->setFont (juce::Font (12.0f));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setSize (190, 23);
    label->setJustificationType (juce::Justification::centred);
    label->setInterceptsMouseClicks (false, false);
    button.addAndMakeVisible (label);
    // Needs the size and parent set above. It is worked out once: in a 200 x 100 button, 0.8 puts
    // the centre at (100, 80), and resizing the button later does not move it.
    label->setCentreRelative (0.5f, relativeCentreY);
    return label;
}

juce::Label* sx::addItemCaption (juce::Component& button, const juce::String& name, const juce::String& text,
                                 float fontHeight)
{
    auto* label = new SxLabel (name, text);
    label->setFont (juce::Font (fontHeight));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (juce::Justification::centred);
    label->setInterceptsMouseClicks (false, false);
    button.addAndMakeVisible (label);
    // Applied after adding, since the expression names the parent; this caption therefore follows
    // the button's size.
    sx::setBounds (*label, "0, 0, left + parent.width, top + parent.height");
    return label;
}
