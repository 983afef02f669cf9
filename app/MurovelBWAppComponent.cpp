/*
 * Fits the generic layered application to one product: capability answers go to the base
 * constructor, effects are registered from the product's list, and start-up rewrites the default
 * presets once per settings file.
 */
#include "app/MurovelBWAppComponent.h"

#include "layers/ProductEffects.h"

ProductCapabilities MurovelBWAppComponent::productCapabilities()
{
    ProductCapabilities answers;
    answers.showsActivityOverlay = false;
    answers.showsPresetPreviews = true;
    return answers;
}

MurovelBWAppComponent::MurovelBWAppComponent()
    : GenericAppComponentLayers (productCapabilities())
{
    currentVersionNumber = versionNumber;
}

void MurovelBWAppComponent::registerEffectLayers()
{
    for (const auto& entry : productEffects::list())
        addEffectToCategory (keepEffectPrototype (entry.create()));
}

void MurovelBWAppComponent::initialise()
{
    GenericAppComponent::initialise();

    auto* settings = getUserSettings();
    if (settings != nullptr && ! settings->getBoolValue ("hasRebuilt21Presets", false))
    {
        // The flag follows the rebuild, so a rebuild that does not finish is tried again at the
        // next start.
        rebuildDefaultPresets();
        settings->setValue ("hasRebuilt21Presets", true);
    }
}

juce::String MurovelBWAppComponent::getInfoUrl() const
{
    const auto host = getWebHost();
    return host.isEmpty() ? juce::String() : host + "/murovel/info-Desktop.html";
}
