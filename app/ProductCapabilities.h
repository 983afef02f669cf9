#pragma once

#include <juce_graphics/juce_graphics.h>

/** A product's answers to the framework's capability questions, filled once when the product
    is made and read by the main component ever after. The defaults are the generic
    framework's answers, so a product names only where it differs.
*/
struct ProductCapabilities
{
    // The interface that is built -----------------------------------------------------------
    bool layersMode = false;
    bool hasLayerPanel = false;
    bool showsCategorySelector = false;
    bool showsRandomizeInLayersMode = false;
    bool supportsCrop = true;
    bool supportsOriginalButton = true;
    bool supportsManualRender = false;
    bool usesCenteredToolBar = false;
    bool usesBackgroundColor = true;

    // Presets, projects and the Help menu --------------------------------------------------------
    bool usesPresetCategories = false;
    bool showsPresetPreviews = false;
    bool showsProjectsInBrowser = false;
    bool showsRevealPresetFolder = false;
    bool supportsProjects = false;
    bool supportsNewProject = false;
    bool supportsStartupSettings = false;
    bool hasProductTips = false;
    bool hasSecondaryTips = false;
    bool asksToSaveBeforeOpen = false;

    // Rendering and loading ------------------------------------------------------------------
    /** Off: the activity overlay never shows over the document view. */
    bool showsActivityOverlay = true;
    bool showsRenderActivityAfterLoad = true;
    bool rendersHiResInBackground = true;
    bool limitsSourceImageSize = false;
    int maxImageSize = 4096;
    juce::Rectangle<float> workingImageBounds { 0.0f, 0.0f, 1300.0f, 1300.0f };
    int workingImageFitMode = 0;
    bool addsLoadNoise = false;
    int maxLayers = 10;

    // Start-up -----------------------------------------------------------------------------
    bool detectsHostFromParentProcess = false;
};
