#include "app/MurovelBWAppComponent.h"

#include "layers/BlackWhite.h"
#include "layers/MurovelBlackWhite.h"
#include "layers/MurovelInfrared.h"

MurovelBWAppComponent::MurovelBWAppComponent()
{
    currentVersionNumber = versionNumber;
}

void MurovelBWAppComponent::registerEffectLayers()
{
    addEffectToCategory (keepEffectPrototype (std::make_unique<BlackWhite>()));
    addEffectToCategory (keepEffectPrototype (std::make_unique<MurovelBlackWhite>()));
    addEffectToCategory (keepEffectPrototype (std::make_unique<MurovelInfrared>()));
}

void MurovelBWAppComponent::initialise()
{
    GenericAppComponent::initialise();

    auto* settings = getUserSettings();
    if (settings != nullptr && ! settings->getBoolValue ("hasRebuilt21Presets", false))
    {
        rebuildDefaultPresets();
        settings->setValue ("hasRebuilt21Presets", true);
    }
}

juce::String MurovelBWAppComponent::getInfoUrl() const
{
    const auto host = getWebHost();
    return host.isEmpty() ? juce::String() : host + "/murovel/info-Desktop.html";
}
