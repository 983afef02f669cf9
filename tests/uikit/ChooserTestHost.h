#pragma once

#include "KitTestHost.h"
#include "support/TestSupport.h"

#include "foundation/ResourceArchive.h"
#include "uikit/GenericImageList.h"
#include "uikit/SxLabelImageListSlider.h"

#include <memory>
#include <vector>

/** Records each pick with where the list's slide panel stood when the owner heard of it. */
struct PickRecorder : public GenericImageListCallback
{
    void imageListSelectionChanged (GenericImageList* list, int index) override
    {
        picks.push_back (index);
        auto* panel = list->getSlidePanel();
        panelXWhenTold.push_back (panel != nullptr ? panel->getX() : -1);
    }

    std::vector<int> picks;
    std::vector<int> panelXWhenTold;
};

/** A main component 800 x 600 with the 256-pixel effect column at its right edge below the
    33-pixel top bar, user settings in a temporary folder, and the built grain archive. */
struct ChooserHost : public KitTestHost
{
    ChooserHost() : KitTestHost (800, 600)
    {
        column.setComponentID ("effectControlComponent");
        addAndMakeVisible (column);
        column.setBounds (544, 33, 256, 500);
        effectControlComponent = &column;

        juce::PropertiesFile::Options options;
        settings = std::make_unique<juce::PropertiesFile> (folder.get().getChildFile ("settings.xml"), options);
        ResourceArchive::setArchiveFile (
            juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("MurovelBW.bin"));
    }

    ~ChooserHost() override
    {
        rows.clear();
        ResourceArchive::setArchiveFile ({});
    }

    juce::PropertiesFile* getUserSettings() override { return settings.get(); }

    /** The grain row as the effect layers build it, in a 256-wide page of the column. */
    SxLabelImageListSlider& addGrainRow()
    {
        auto* row = new SxLabelImageListSlider ("grainSlider", nullptr, "Grain Strength", "Murovel_Thumbnail_Grains",
                                                "Grain", false, false, "0, 0, left + parent.width, top + parent.height",
                                                true, true, false);
        column.addAndMakeVisible (row);
        rows.emplace_back (row);
        row->getImageList()->setCallback (&recorder);
        return *row;
    }

    /** Runs the message loop until the list has finished sliding, reporting and ending its
        modal state, and the kit is idle. */
    static bool waitUntilIdle (const GenericImageList& list)
    {
        return KitTestHost::waitUntilIdle() && pumpUntil ([&] { return list.isIdle(); }) && KitTestHost::waitUntilIdle();
    }

    void clickCentre (juce::Component& c)
    {
        const auto where = getLocalPoint (&c, c.getLocalBounds().getCentre());
        move (where);
        press (where);
        release (where);
    }

    juce::Component column;
    testsupport::TemporaryFolder folder;
    std::unique_ptr<juce::PropertiesFile> settings;
    std::vector<std::unique_ptr<juce::Component>> rows;
    PickRecorder recorder;
};
