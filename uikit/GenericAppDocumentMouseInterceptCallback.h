#pragma once

namespace juce { class MouseEvent; }

/** Takes the document view's mouse events in place of its current tool while it is installed
    (the colour picker's eyedropper); every event is ignored unless overridden. */
class GenericAppDocumentMouseInterceptCallback
{
public:
    virtual void mouseUp (const juce::MouseEvent&) {}
    virtual void mouseMove (const juce::MouseEvent&) {}
    virtual void mouseDown (const juce::MouseEvent&) {}
    virtual void mouseDrag (const juce::MouseEvent&) {}
    virtual void mouseEnter (const juce::MouseEvent&) {}
    virtual void mouseExit (const juce::MouseEvent&) {}

protected:
    ~GenericAppDocumentMouseInterceptCallback() = default;
};
