#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <memory>

class GenericAppComponent;

/** The one main window: sized from the displays, titled, restored from the saved window state,
    with the main component as its content and its menu bar inside the window. */
class TovaMainWindow : public juce::DocumentWindow,
                       private juce::Timer
{
public:
    /** Makes the main component with the factory, starts it, builds its interface, sizes and
        shows the window. */
    explicit TovaMainWindow (const std::function<GenericAppComponent*()>& createAppComponent);
    ~TovaMainWindow() override;

    void resized() override;
    void moved() override;
    void closeButtonPressed() override;

    /** The keyboard commands listen on the main component: when the window itself is given the
        focus (it comes back to the window from a closed dialog, say), the main component takes it. */
    void focusGained (FocusChangeType cause) override;

    /** Opens the one file a command line names: a project, or a photo that exists. */
    void openFile (const juce::String& text);

    /** Hands a list of paths to the main component's photo-plug-in detection. */
    void openFiles (const juce::StringArray& paths);

    GenericAppComponent* getAppComponent() const noexcept { return appComponent; }

    /** Content size for displays whose user areas together are this wide. */
    static juce::Point<int> contentSizeForDisplayWidth (int width) noexcept;

    /** The path a command-line text names: one pair of surrounding double quotes removed (and
        the backslashes that follow the opening one). */
    static juce::String pathFromCommandLineText (const juce::String& text);

    /** Whether the window writes its state on moves and resizes (set once, after restoring). */
    bool isSavingWindowState() const noexcept { return savingWindowState; }

    /** While the window is being resized the OpenGL context is detached; it comes back once no
        resize has followed for this long (the desktop sends no end-of-resize notice). */
    static constexpr int resizeEndMs = 300;
    bool isWaitingForResizeEnd() const noexcept { return openGLDetachedForResize; }

private:
    void saveWindowState();
    void timerCallback() override;
    bool openGLDetachedForResize = false;

    GenericAppComponent* appComponent = nullptr;
    std::unique_ptr<juce::LookAndFeel> lookAndFeel;
    bool savingWindowState = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TovaMainWindow)
};
