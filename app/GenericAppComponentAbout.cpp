// The about box and the maker's web pages. Every address goes through one opener, so tests
// can record what would have been opened.

#include "app/GenericAppComponent.h"

#include "uikit/KitControlsArt.h"
#include "uikit/KitMainWindowArt.h"
#include "uikit/SxComponent.h"
#include "uikit/SxImageComponent.h"
#include "uikit/SxInputCloseComponent.h"
#include "uikit/SxLabel.h"
#include "uikit/SxRoundedComponent.h"

namespace
{
SxLabel* addAboutLabel (juce::Component& box, const char* name, const juce::String& text, const char* bounds)
{
    auto* label = new SxLabel (name, text);
    label->setFont (juce::Font (15.0f, juce::Font::plain));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (juce::Justification::centredLeft);
    label->setInterceptsMouseClicks (false, false);
    box.addAndMakeVisible (label);
    sx::setBounds (*label, bounds);
    return label;
}
} // namespace

juce::String GenericAppComponent::getWebHost() const
{
    // Reading a setting changes nothing; the settings accessor is simply not const.
    if (auto* settings = const_cast<GenericAppComponent*> (this)->getUserSettings(); settings != nullptr && settings->containsKey ("webHost"))
        return settings->getValue ("webHost");
    return MUROVEL_WEB_HOST;
}

void GenericAppComponent::showInfoPage()
{
    openUrl (getInfoUrl());
}

void GenericAppComponent::showProductsPage()
{
    openWebPage (productsPagePath);
}

void GenericAppComponent::openWebPage (const juce::String& path)
{
    const auto host = getWebHost();
    if (host.isNotEmpty())
        openUrl (host + path);
}

juce::String GenericAppComponent::getSupportAddress() const
{
    // Reading a setting changes nothing; the settings accessor is simply not const.
    auto* settings = const_cast<GenericAppComponent*> (this)->getUserSettings();
    return settings != nullptr ? settings->getValue ("supportAddress").trim() : juce::String();
}

void GenericAppComponent::openUrl (const juce::String& address)
{
    // Failures are the desktop's to report; the application shows nothing itself.
    if (address.isNotEmpty() && openWithSystem)
        openWithSystem (address);
}

void GenericAppComponent::showAboutBox()
{
    auto* box = new SxInputCloseComponent ("aboutBox");
    addAndMakeVisible (box);
    sx::setBounds (*box, "((effectControlComponent.left) / 2) - 200, ((presetControlComponent.top) / 2) - 98, "
                         "left + 400, top + 197");

    auto* rounded = new SxRoundedComponent ("aboutBoxRounded", false, false, true, false, 4.5f);
    box->addAndMakeVisible (rounded);
    sx::setBounds (*rounded, "0, 0, left + parent.width, top + parent.height");

    auto* icon = new SxImageComponent ({});
    icon->setImage (SX_KIT_ART (applicationIcon512), juce::RectanglePlacement::stretchToFit);
    icon->setInterceptsMouseClicks (false, false);
    rounded->addAndMakeVisible (icon);
    sx::setBounds (*icon, "34, 33, left + 130, top + 130");

    // The platform goes on the maker's line: with the name, the first line would not fit the panel.
    addAboutLabel (*box, "AboutBoxNameLabel", getProductName(), "174, 53, left + 190, top + 20");
    addAboutLabel (*box, "AboutBoxMakerLabel", "by " + getCompanyName() + " for Linux", "174, 71, left + 190, top + 20");
    juce::String version;
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        version = app->getApplicationVersion();
    if (version.isEmpty())
    {
        const int number = getCurrentVersionNumber();
        version = juce::String (number >> 16) + "." + juce::String ((number >> 8) & 0xff) + "." + juce::String (number & 0xff);
    }
    addAboutLabel (*box, "AboutBoxVersionLabel", "Version : " + version, "174, 89, left + 190, top + 20");
}
