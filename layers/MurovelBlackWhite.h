#pragma once

#include "layers/BlackWhite.h"

/** The style "Murovel B&W": local histogram equalisation in place of the brightness and
    contrast curve, one clarity pass, and no darken/brighten control (the value is still kept).
*/
class MurovelBlackWhite : public BlackWhite
{
public:
    MurovelBlackWhite();

    std::unique_ptr<Layer> createInstance() const override;
    void setDefaults() override;
    void randomize() override;
    const StyleParameterTable& getParameterTable() const override;
    juce::String getTypeName() const override { return "Murovel B&W"; }
    juce::String getPresetFolderName() const override { return "Murovel Zezor & Vurud"; }
    void installEmbeddedPresets() override;

    /** The "Adjust" page without the darken/brighten row: the value is kept but unused. */
    void buildControls() override;

protected:
    void renderChain (RenderParameters& parameters) override;
};
