#pragma once

#include "app/GenericAppComponent.h"
#include "app/SxProShareController.h"
#include "app/SxProShareSendToAppController.h"

class SxCallOutBox;

/** The main component of products that can build layered stacks and share their pictures. */
class GenericAppComponentLayers : public GenericAppComponent,
                                  public SxProShareDialogCallback
{
public:
    explicit GenericAppComponentLayers (const ProductCapabilities& productCapabilities = {});
    ~GenericAppComponentLayers() override;

    /** Whether loading another photo first offers to save the current picture. */
    virtual bool asksToSaveBeforeOpen() const { return getCapabilities().asksToSaveBeforeOpen; }

    /** Defers the generic after-show work by 100 ms (timer 1000). */
    void startAfterShow() override;
    void holdApplicationSearch (bool hold) override;
    void timerCallback (int timerId) override;
    void controlChanged (juce::Component* control) override;

    /** Project files are accepted too (none in a host kind); without projects they go to photo
        loading like any other file. */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** The top bar's tooltips of the desktop products. */
    void setupTooltips() override;
    virtual void setupExtraTooltips() {}
    virtual void shareActionDone() {}

    // The share call-out under the save button and its "Send To..." list -----------------------
    /** Makes the share list (280 x 1640 until it is filled). */
    virtual void createShareDialog();

    /** The controller that finds the applications for "Send To..."; tests give their own. */
    virtual std::unique_ptr<SxProShareSendToAppController> createSendToController();

    /** Builds the list's rows (Save, Social, and Send To... once applications were found) and
        opens it in a call-out pointing at the button. */
    virtual void showShareCallout (juce::Component& button);

    void shareMenuAction (int commandId) override;
    void shareDialogClosed() override { closeShareCallout(); }
    virtual void closeShareCallout();

    /** "mailto:" the support address with the subject "Request For Service : <product>  Platform :
        <system> <model>", percent-encoded (the product's name holds an "&"). */
    static juce::String supportMailUrl (const juce::String& address, const juce::String& productName,
                                        const juce::String& systemName, const juce::String& modelName);

    SxProShareController* getShareDialog() const noexcept { return shareDialog.get(); }
    SxCallOutBox* getShareCallout() const noexcept { return shareCallout.get(); }
    SxProShareSendToAppController* getSendToController() const noexcept { return sendToController.get(); }

    // Pages of the maker's web host (GenericAppComponent::getWebHost).
    static constexpr const char* followUsPagePath = "/follow-us.html";
    static constexpr const char* newsletterPagePath = "/newsletter-signup.html";

    bool isIdle() const override { return ! isTimerRunning (savePhotoTimerId) && GenericAppComponent::isIdle(); }

    static constexpr int savePhotoTimerId = 1100;
    static constexpr int saveProjectDialogTimerId = 1101;

private:
    void discardShareCallout();

    std::unique_ptr<SxProShareController> shareDialog;
    std::unique_ptr<SxCallOutBox> shareCallout;
    std::unique_ptr<SxProShareSendToAppController> sendToController;
    bool applicationSearchHeld = false;
};
