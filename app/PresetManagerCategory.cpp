/*
 * Runs a preset strip whose tabs are the sub-folders of one root on disk. A tab click reaches
 * segmentClicked, which stores the position and calls selectEffectTab; that gives the folder's
 * name to the thumbnail list, which derives its directory from the name. The folder names are
 * scanned afresh on each request, so an index is meaningful only against the current scan. Opening
 * and saving a project both go through pendingProjectFile and a short timer, and timerCallback
 * does the work.
 */
#include "app/PresetManagerCategory.h"

#include "app/GenericAppComponent.h"
#include "files/PresetFileOrder.h"
#include "foundation/ProductServices.h"
#include "platform/SettingsFile.h"
#include "uikit/SxScroller.h"
#include "uikit/SxTool.h"

namespace
{
juce::File effectPresetsRoot()
{
    return ProductServices::get().getApplicationSupportFolder().getChildFile ("EffectPresets");
}

bool showsProjectsInBrowser()
{
    auto* app = GenericAppComponent::getInstance();
    return app != nullptr && app->showsProjectsInBrowser();
}

// Serves both the listing pattern in findPresetFiles and the file name in nameEntered, so a
// project saved here is found by the list again.
juce::String projectExtension()
{
    auto* app = GenericAppComponent::getInstance();
    return app != nullptr ? app->getProjectExtension() : juce::String ("jhp");
}
} // namespace

// With the list named "Art", sub "Old" gives EffectPresets/Art/Old and an empty sub gives
// EffectPresets/Art. The folder is not checked for existence here.
juce::File PresetImageListCategory::getPresetDirectory (const juce::String& sub) const
{
    const auto folder = effectPresetsRoot().getChildFile (getListName());
    return sub.isNotEmpty() ? folder.getChildFile (sub) : folder;
}

juce::Array<juce::File> PresetImageListCategory::findPresetFiles (const juce::String& sub) const
{
    // This asks the application, not projectsFlag: the flag puts the folder's tab first, while
    // this answer decides whether project files are listed in it.
    const bool projects = showsProjectsInBrowser();
    const auto folder = getPresetDirectory (sub);
    juce::Array<juce::File> files;
    if (! folder.isDirectory())
        return files;
    // Project files go ahead of the presets, and with the extension "jhp" the pattern is "*.jhp*".
    // Only the last part of the path is compared, and sub-folders are not searched.
    if (projects && folder.getFileName() == PresetManagerCategory::projectsFolderName)
        files = folder.findChildFiles (juce::File::findFiles, false,
                                       "*." + projectExtension() + "*");
    files.addArray (folder.findChildFiles (juce::File::findFiles, false, "*.pre*"));
    return files;
}

PresetManagerCategory::PresetManagerCategory() = default;

// A save or open still waiting on its timer is dropped, not carried out.
PresetManagerCategory::~PresetManagerCategory()
{
    stopTimer (saveProjectTimerId);
    stopTimer (openProjectTimerId);
    stopTimer (reopenProjectDialogTimerId);
}

juce::File& PresetManagerCategory::pendingProjectFile()
{
    static juce::File file;
    return file;
}

juce::Array<juce::File> PresetManagerCategory::scanCategoryFolders() const
{
    const auto root = effectPresetsRoot();
    auto folders = root.findChildFiles (juce::File::findDirectories, false, "*");
    presetFileOrder::sortFiles (folders);
    // Moves the projects folder to the front whatever its sorted place: Art, Projects, Zoo becomes
    // Projects, Art, Zoo. The old entry has to go first or the folder would get two tabs. Counting
    // down keeps the remaining indices right after a removal.
    if (projectsFlag)
    {
        const auto projects = root.getChildFile (projectsFolderName);
        for (int i = folders.size(); --i >= 0;)
            if (folders.getReference (i).getFullPathName().equalsIgnoreCase (projects.getFullPathName()))
                folders.remove (i);
        projects.createDirectory(); // a failure shows as an empty tab
        folders.insert (0, projects);
    }
    return folders;
}

juce::StringArray PresetManagerCategory::getEffectTabNames() const
{
    juce::StringArray names;
    for (const auto& folder : scanCategoryFolders())
        names.add (folder.getFileNameWithoutExtension());
    return names;
}

void PresetManagerCategory::buildInterface()
{
    auto* list = getImageList();
    // Once list and tabs exist, a further call refreshes only the thumbnails; the tabs stay as
    // they were built. The save timer relies on this to show a new project.
    if (list != nullptr && getEffectTabs() != nullptr)
    {
        list->rebuild();
        return;
    }

    auto names = getEffectTabNames();
    // Keeps names[0] valid below when the root has no folders. In that case selectEffectTab scans
    // again, finds no names and returns, so the list stays on this name.
    if (names.isEmpty())
        names.add ("User Presets");

    // The first build lists the first folder at once; the tabs it makes come from the folders.
    PresetManager::buildInterface();
    if ((list = getImageList()) != nullptr)
    {
        list->setListName (names[0]);
        list->rebuild();
    }

    auto* app = GenericAppComponent::getInstance();
    if (app != nullptr && app->isLayersMode() && getEffectTabs() != nullptr)
    {
        auto* settings = app->getUserSettings();
        const int last = settings != nullptr ? settings->getIntValue (lastCategoryKey, 0) : 0;
        // The stored position may come from a run with more folders, so it is checked against the
        // present count. Position 0 is selected but needs no centring.
        if (last > 0 && last < names.size())
            centreTab (getEffectTabs()->getTab (last));
        if (juce::isPositiveAndBelow (last, names.size()))
            selectEffectTab (last);
    }
}

void PresetManagerCategory::selectEffectTab (int index)
{
    const auto names = getEffectTabNames();
    if (! juce::isPositiveAndBelow (index, names.size()))
        return;
    if (getImageList() == nullptr || getEffectTabs() == nullptr)
        buildInterface();
    if (getImageList() == nullptr || getEffectTabs() == nullptr)
        return;
    // The name has to be set before the rebuild, because the list's directory is worked out from
    // it.
    getEffectTabs()->setSelectedIndex (index);
    getImageList()->setListName (names[index]);
    getImageList()->rebuild();
}

juce::File PresetManagerCategory::getCurrentPresetFolder() const
{
    return getImageList() != nullptr ? effectPresetsRoot().getChildFile (getImageList()->getListName()) : effectPresetsRoot();
}

void PresetManagerCategory::centreTab (juce::Button* tab)
{
    auto* scroller = getTabScroller();
    if (tab == nullptr || scroller == nullptr || getEffectTabs() == nullptr)
        return;
    // Puts the tab's middle at the view's middle: a tab at x 300, 100 wide, in a view of 400 gives
    // 300 + 50 - 200 = 150. Near the left edge the result is negative and is passed on unclamped.
    const auto targetX = (int) ((float) tab->getX() + (float) getEffectTabs()->getTabWidth() * 0.5f
                                - (float) scroller->getViewWidth() * 0.5f);
    scroller->scrollToAnimated ({ targetX, 0 }, false, true);
}

void PresetManagerCategory::segmentClicked (int index, PresetSegmentController* controller, juce::Button* tab)
{
    if (controller == nullptr || controller != getEffectTabs() || ! controller->isEnabled())
        return;

    centreTab (tab);
    auto* app = GenericAppComponent::getInstance();
    // The position is written to disk at once, before the tab is selected, and buildInterface
    // reads it back in layers mode.
    if (auto* settings = app != nullptr ? app->getUserSettings() : nullptr)
    {
        settings->setValue (lastCategoryKey, index);
        platform::saveSettings (*settings);
    }
    selectEffectTab (index);
    if (app != nullptr)
        app->restartPresetPreviews();
}

// Takes the same path as a click, so the choice is also centred and stored. The match is
// case-sensitive, and an unknown name changes nothing.
void PresetManagerCategory::selectFolderTabByName (const juce::String& name)
{
    auto* tabs = getEffectTabs();
    const int index = tabs != nullptr ? tabs->getTabNames().indexOf (name, false) : -1;
    if (index >= 0)
        segmentClicked (index, tabs, tabs->getTab (index));
}

void PresetManagerCategory::presetChosen (const juce::File& file)
{
    if (projectsFlag && file.getParentDirectory().getFileName() == projectsFolderName)
    {
        // A second choice within the 100 ms replaces the file without restarting the timer, so the
        // last one chosen is opened.
        pendingProjectFile() = file;
        if (! isTimerRunning (openProjectTimerId))
        {
            if (auto* app = GenericAppComponent::getInstance())
                app->showActivity ("Laoding Project...", true, true);
            startTimer (openProjectTimerId, 100);
        }
        return;
    }
    PresetManager::presetChosen (file);
}

void PresetManagerCategory::askProjectName()
{
    new SxNamingDialog ("PresetSaveDialog", this, "Save Project");
}

void PresetManagerCategory::buttonClicked (juce::Button* button)
{
    if (button == nullptr || button->getName() != "addPresetButton")
    {
        PresetManager::buttonClicked (button);
        return;
    }
    // While a save is pending, further presses of the add button are ignored.
    if (isTimerRunning (saveProjectTimerId))
        return;
    if (projectsFlag && getImageList() != nullptr && getImageList()->getPresetDirectory().getFileName() == projectsFolderName)
        askProjectName();
    else if (auto* app = GenericAppComponent::getInstance())
        app->showSavePresetDialog();
}

bool PresetManagerCategory::confirmReplaceProject (const juce::String& name)
{
    return juce::NativeMessageBox::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Replace Project?",
                                                    "You already have a project named \"" + name
                                                        + "\". Would you like to replace it?");
}

// Turns the name into a file in the list's folder, so "Foo" with the extension "jhp" becomes
// Foo.jhp. If that exists and the user declines to replace it, nothing is saved and the name
// dialog returns after 400 ms. Otherwise the save is left to its timer.
void PresetManagerCategory::nameEntered (const juce::String& name, SxNamingDialog*)
{
    if (getImageList() == nullptr || name.isEmpty())
        return;
    const auto target = getImageList()->getPresetDirectory().getChildFile (name + "." + projectExtension());
    auto* app = GenericAppComponent::getInstance();
    if (target.exists())
    {
        if (app != nullptr && app->getDocument() != nullptr)
            app->getDocument()->setMouseCursor (juce::MouseCursor::NormalCursor);
        const bool replace = confirmReplaceProject (name);
        if (app != nullptr && app->getCurrentTool() != nullptr)
            app->getCurrentTool()->documentViewChanged();
        if (! replace)
        {
            startTimer (reopenProjectDialogTimerId, 400);
            return;
        }
    }
    pendingProjectFile() = target;
    if (app != nullptr)
        app->showActivity ("Saving Project...", true, true);
    startTimer (saveProjectTimerId, 100);
}

bool PresetManagerCategory::isSettled() const
{
    for (const int id : { saveProjectTimerId, openProjectTimerId, reopenProjectDialogTimerId })
        if (isTimerRunning (id))
            return false;
    return PresetManager::isSettled();
}

void PresetManagerCategory::timerCallback (int timerId)
{
    auto* app = GenericAppComponent::getInstance();
    switch (timerId)
    {
        // The timer is stopped only after the save and the refresh, so until then isSettled stays
        // false and the add button stays blocked.
        case saveProjectTimerId:
            if (app != nullptr)
                app->saveProject (pendingProjectFile());
            buildInterface();
            stopTimer (saveProjectTimerId);
            if (app != nullptr)
                app->hideActivity();
            break;
        case openProjectTimerId:
            // Timers repeat until stopped, so this one is ended before the opener runs and cannot
            // fire again during a long open.
            stopTimer (openProjectTimerId);
            if (projectOpener)
                projectOpener (pendingProjectFile());
            break;
        case reopenProjectDialogTimerId:
            stopTimer (reopenProjectDialogTimerId);
            askProjectName();
            break;
        default:
            PresetManager::timerCallback (timerId);
            break;
    }
}
