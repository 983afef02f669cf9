#pragma once

#include "uikit/SxColorComponent.h"
#include "uikit/SxComponent.h"

#include <vector>

class SxScroller;

/** One row of the share list. */
struct ProShareObject
{
    juce::String name { "Blank" };
    juce::Image icon;
    int commandId = 0;
};

/** What the share list reports to its owner. */
class SxProShareDialogCallback
{
public:
    virtual ~SxProShareDialogCallback() = default;

    /** A row was clicked: its command id. */
    virtual void shareMenuAction (int commandId) = 0;

    /** Escape or the close button. */
    virtual void shareDialogClosed() = 0;
};

/** The scrolling list of the share call-out: section titles and rows with an icon and a name,
    built anew for each showing (build, then the rows; clearRows when it closes). A click on a
    row reports the row's command id. */
class SxProShareController : public SxComponent,
                             public juce::Button::Listener,
                             public juce::AsyncUpdater
{
public:
    explicit SxProShareController (SxProShareDialogCallback* owner);
    ~SxProShareController() override;

    virtual void addSectionTitle (const juce::String& title);
    virtual void addApplication (const juce::String& name, const juce::Image& icon, int commandId);
    void buttonClicked (juce::Button* button) override;
    virtual void clearRows();
    virtual void build();

    /** Up to three rows of the recommended list under "Recommended Apps", drawn at random
        when there are more; nothing (not even the title) for an empty list. */
    virtual void addRecommendedApps();

    void handleAsyncUpdate() override {}
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override {}
    bool keyPressed (const juce::KeyPress& key) override;
    void updateComponent() override {}

    bool isBuilt() const noexcept { return built; }

    /** Where the next row would start: the height the rows need. */
    int getNextTop() const noexcept { return nextTop; }
    const std::vector<ProShareObject>& getRows() const noexcept { return rows; }
    const std::vector<ProShareObject>& getShownRecommended() const noexcept { return shownRecommended; }
    SxScroller* getScroller() const noexcept { return scroller; }
    /** Applications to recommend; nothing in this program fills it. */
    std::vector<ProShareObject>& getRecommended() noexcept { return recommended; }
    juce::Component* getInnerComponent() const noexcept { return inner; }

    static constexpr int firstRecommendedCommandId = 15050;

private:
    void resetLayout() noexcept;
    void sizeInner();
    void addSeparator (int x, int y, int width);

    SxProShareDialogCallback* owner;
    /** Applications to recommend; nothing in this program fills it. */
    std::vector<ProShareObject> recommended;
    std::vector<ProShareObject> rows, shownRecommended;
    SxScroller* scroller = nullptr;
    SxColorComponent* inner = nullptr;
    int rowHeight = 32, rowGap = 8, leftInset = 20, nextTop = 8;
    bool built = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxProShareController)
};
