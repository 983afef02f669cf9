#pragma once

#include "app/GenericAppComponentLayers.h"

/** The product: its identity, its version thresholds and its capability answers. */
class MurovelBWAppComponent : public GenericAppComponentLayers
{
public:
    MurovelBWAppComponent();

    /** This product's answers: no activity overlay, previews of the presets on the photo. */
    static ProductCapabilities productCapabilities();

    juce::String getProductName() const override { return product::name; }
    juce::String getShortProductName() const override { return product::shortName; }
    juce::String getBundleIdentifier() const override { return "com.tovanel.murovelbw"; }
    juce::String getHashtag() const override { return "#MurovelBlackAndWhite"; }
    /** The product's information page on the maker's web host; empty while no host is set. */
    juce::String getInfoUrl() const override;
    int getPresetReinstallVersion() const override { return 0x020D00; }

    static constexpr const char* versionString = "2.6.5";
    static constexpr int versionNumber = (2 << 16) | (6 << 8) | 5;

    /** Creates and registers "Zezor & Vurud", "Murovel B&W" and "Infrared", in that order. */
    void registerEffectLayers() override;

    /** The generic start-up, then, once per settings file, every built-in preset rewritten. */
    void initialise() override;
};
