#pragma once

#include "layers/BlackWhite.h"

/** The style "Infrared": a glow of the blurred channel-weighted brightness, screened with the
    photo and mostly replaced by it again, then the black-and-white chain with stretched weights.
*/
class MurovelInfrared : public BlackWhite
{
public:
    MurovelInfrared();

    std::unique_ptr<Layer> createInstance() const override;
    void setDefaults() override;
    void randomize() override;
    const StyleParameterTable& getParameterTable() const override;
    juce::String getTypeName() const override { return "Infrared"; }
    juce::String getPresetFolderName() const override { return "Infrared Photo"; }
    void installEmbeddedPresets() override;

protected:
    void renderChain (RenderParameters& parameters) override;
};
