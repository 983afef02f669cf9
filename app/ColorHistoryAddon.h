#pragma once

#include "foundation/PackedArgb.h"

#include <juce_core/juce_core.h>

#include <vector>

class SxPropertySet;

/** Told when a project replaces the colour history. */
class ColorHistoryListener
{
public:
    virtual void colorHistoryReplaced (std::vector<PackedArgb> colours, int flags) = 0;

protected:
    ~ColorHistoryListener() = default;
};

/** The recently used colours of the framework's colour choosers: 27 of them, kept in the
    "Color History" file beside the settings file and carried inside projects. */
class ColorHistoryAddon
{
public:
    ColorHistoryAddon() = default;

    /** Start-up: the file's 27 colours (transparent black where an entry is missing); an empty
        history when the file is damaged. */
    void loadColorHistory();

    /** Writes every colour at once; entries beyond the list stay in the file as they were. */
    void saveColorHistory();

    /** A project's colours: "totalColors" (27 when missing, never more than 27 nor below 0)
        and "ColorRed"/"ColorGreen"/"ColorBlue"/"ColorAlpha" + i. The listener is told and the
        file saved. */
    void readFromPropertySet (const SxPropertySet& set);
    void writeToPropertySet (SxPropertySet& set) const;

    /** "Color History.plist" in the support folder. */
    static juce::File getColorHistoryFile();

    const std::vector<PackedArgb>& getColorHistory() const noexcept { return colorHistory; }
    void setColorHistory (std::vector<PackedArgb> colours) { colorHistory = std::move (colours); }

private:
    const int capacity = 27;
    ColorHistoryListener* colorHistoryListener = nullptr;
    std::vector<PackedArgb> colorHistory;
};
