#pragma once

#include "foundation/PackedArgb.h"
#include "uikit/GenericAppDocumentMouseInterceptCallback.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <vector>

class SxTool;

/** What the widget kit needs of the application's main component. The kit sits below the
    application in the dependency order, so the main component implements this interface and
    registers itself with setInstance when it is constructed; the kit reaches it only through
    getInstance.
*/
class SxAppContext
{
public:
    virtual ~SxAppContext() = default;

    /** Stores the beep flag, makes the component modal without taking the keyboard focus,
        without a callback and without deleting it when the state ends, then disables the
        main controls. */
    virtual void enterModalComponent (juce::Component* component, bool beepOnRefusedClick) = 0;

    /** Ends the component's modal state (may be null) with the value 1; then clears the beep
        flag when another component is still modal, or sets it and enables the main controls. */
    virtual void exitModalComponent (juce::Component* component) = 0;

    /** The flag that lets the main look-and-feel sound a refused click. */
    virtual bool getBeepOnRefusedClick() const = 0;

    /** Set once a quit request has started; never cleared. */
    virtual bool isQuitting() const = 0;

    /** Removes and deletes the preview render's activity overlay, when there is one. */
    virtual void hideActivity() = 0;

    /** The panel of effect controls at the right edge (component ID "effectControlComponent");
        may be null. */
    virtual juce::Component* getEffectControlComponent() = 0;

    /** The user settings of the application's properties; may be null. */
    virtual juce::PropertiesFile* getUserSettings() = 0;

    /** The main component itself: the parent of the kit's dialogs, alerts, bubbles and
        call-outs. */
    virtual juce::Component& getAppComponent() = 0;

    /** The document view: the parent of a long job's activity panel, given the keyboard focus
        after a naming dialog has delivered its name; may be null. */
    virtual juce::Component* getDocumentView() { return nullptr; }

    /** The application's main window, which the main component fills: the parent of the
        popover's and the colour picker's call-outs. */
    virtual juce::Component& getMainWindow() { return getAppComponent(); }

    /** Installs (or, with null, clears) the document view's mouse-intercept callback. */
    virtual void setDocumentMouseIntercept (GenericAppDocumentMouseInterceptCallback* callback)
    {
        juce::ignoreUnused (callback);
    }

    /** A point of the document view in picture coordinates, with its pan offset and zoom. */
    virtual juce::Point<float> documentViewToImage (juce::Point<float> viewPoint) { return viewPoint; }

    /** The colour the document view shows at that picture point; 0 outside the picture. */
    virtual PackedArgb getDocumentPixelAt (juce::Point<int> imagePoint)
    {
        juce::ignoreUnused (imagePoint);
        return 0;
    }

    /** Width and height of the last composed preview picture; (0, 0) when there is none. */
    virtual juce::Point<int> getPreviewImageSize() { return {}; }

    /** The main component's handler for its own controls, dispatching on the control's name. */
    virtual void controlChanged (juce::Component* control) { juce::ignoreUnused (control); }

    /** The pan tool of the top bar; may be null. */
    virtual SxTool* getPanTool() { return nullptr; }

    /** Makes the tool the document view's current one; null or the current tool is ignored. */
    virtual void selectTool (SxTool* tool) { juce::ignoreUnused (tool); }

    /** The general tool buttons, in order, shown first in the tool strip. */
    virtual std::vector<SxTool*> getGeneralTools() { return {}; }

    /** When the tool is the current one, the main component and the document view are left
        without a current tool (the tool is about to go); any other tool changes nothing. */
    virtual void forgetCurrentTool (SxTool* tool) { juce::ignoreUnused (tool); }

    /** The one main component of the process; null until one has registered. */
    static SxAppContext* getInstance() noexcept;

    /** Registers the main component (null to forget it, from its destructor). */
    static void setInstance (SxAppContext* context) noexcept;
};
