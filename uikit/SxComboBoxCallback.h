#pragma once

namespace juce { class ComboBox; }

/** How a kit combo box reports a user's choice to its owner. */
class SxComboBoxCallback
{
public:
    virtual ~SxComboBoxCallback() = default;

    virtual void comboBoxChanged (juce::ComboBox* /*comboBox*/) {}
};
