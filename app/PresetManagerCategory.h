#pragma once

#include "app/PresetManager.h"
#include "uikit/SxNamingDialog.h"

#include <functional>

/** The folder browser's thumbnail list: the presets of one sub-folder of the effect preset
    root, and in the "Projects" folder the project files too. */
class PresetImageListCategory : public PresetImageList
{
public:
    using PresetImageList::PresetImageList;

    juce::File getPresetDirectory (const juce::String& sub = {}) const override;
    juce::Array<juce::File> findPresetFiles (const juce::String& sub = {}) const override;
};

/** The preset strip's second form: one tab per sub-folder of the effect preset root instead of
    one per effect. With the projects flag a "Projects" folder comes first, whose thumbnails open
    projects and whose save button saves the current work as a project there.
*/
class PresetManagerCategory : public PresetManager,
                              public SxNamingDialogCallback
{
public:
    PresetManagerCategory();
    ~PresetManagerCategory() override;

    juce::Array<juce::File> scanCategoryFolders() const;
    juce::StringArray getEffectTabNames() const override;
    void buildInterface() override;
    void selectEffectTab (int index) override;
    void selectEffectTabByName (const juce::String&) override {}
    juce::File getCurrentPresetFolder() const override;
    void setEnabled (bool shouldBeEnabled) override { PresetManager::setEnabled (shouldBeEnabled); }

    void segmentClicked (int index, PresetSegmentController* controller, juce::Button* tab) override;
    void presetChosen (const juce::File& file) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback (int timerId) override;
    bool isSettled() const override;

    void nameEntered (const juce::String& name, SxNamingDialog* dialog) override;
    virtual void selectFolderTabByName (const juce::String& name);
    virtual void setPendingAction (bool showProjects) { projectsFlag = showProjects; }

    bool showsProjects() const noexcept { return projectsFlag; }
    /** The project that timer 1000 saves or timer 1001 opens; one for the whole process. */
    static juce::File& pendingProjectFile();

    /** Opens a project file; the main component sets it where it builds the browser. */
    std::function<void (const juce::File&)> projectOpener;

    static constexpr int saveProjectTimerId = 1000;
    static constexpr int openProjectTimerId = 1001;
    static constexpr int reopenProjectDialogTimerId = 512;
    static constexpr const char* projectsFolderName = "Projects";
    static constexpr const char* lastCategoryKey = "LastPresetCategory";

protected:
    /** "Replace Project?": true to replace. Waits for the answer. */
    virtual bool confirmReplaceProject (const juce::String& name);
    PresetImageList* createImageList() override { return new PresetImageListCategory ("presetImageList", false); }

private:
    void centreTab (juce::Button* tab);
    void askProjectName();

    bool projectsFlag = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerCategory)
};
