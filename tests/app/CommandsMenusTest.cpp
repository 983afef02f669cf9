#include "app/MurovelBWAppComponent.h"
#include "app/TovaMainWindow.h"
#include "support/XKeyboard.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using apptest::waitUntilIdle;
using apptest::pumpUntil;

/** The product's component with the actions behind the commands recorded instead of run. */
struct RecordingApp : MurovelBWAppComponent
{
    void getPhoto() override { log.add ("getPhoto"); }
    void savePhoto() override { log.add ("savePhoto"); }
    void print() override { log.add ("print"); }
    void showSavePresetDialog() override { log.add ("savePreset"); }
    void undo() override { log.add ("undo"); }
    void redo() override { log.add ("redo"); }
    void selectAll() override { log.add ("selectAll"); }
    void togglePanels() override { log.add ("togglePanels"); }
    void showPreferences() override { log.add ("preferences"); }
    void showAboutBox() override { log.add ("about"); }
    void showInfoPage() override { log.add ("info"); }
    void showProductsPage() override { log.add ("products"); }

    juce::StringArray log;
};

struct CommandsFixture : apptest::WindowFixture
{
    GenericAppComponent* makeComponent() override { return new RecordingApp(); }
    RecordingApp& app() { return *dynamic_cast<RecordingApp*> (component); }

    /** Each line of the menu: its text and the shortcut the open menu shows (the keys mapped
        to its command), "-" for a separator, "(off)" when disabled. */
    juce::StringArray lines (int menuIndex)
    {
        juce::StringArray result;
        const auto menu = component->getMenuForIndex (menuIndex, {});
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
            {
                result.add ("-");
                continue;
            }
            juce::StringArray keys;
            for (auto& key : component->getCommandManager().getKeyMappings()->getKeyPressesAssignedToCommand (item.itemID))
                keys.add (key.getTextDescriptionWithIcons());
            result.add (item.text + (keys.isEmpty() ? "" : " [" + keys.joinIntoString (", ") + "]") + (item.isEnabled ? "" : " (off)"));
        }
        return result;
    }

    static juce::String keyText (int key, int modifiers)
    {
        return " [" + juce::KeyPress (key, juce::ModifierKeys (modifiers), 0).getTextDescriptionWithIcons() + "]";
    }
};

juce::StringArray items (std::initializer_list<juce::String> list)
{
    juce::StringArray result;
    for (const auto& text : list)
        result.add (text);
    return result;
}

constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int shiftKey = juce::ModifierKeys::shiftModifier;
} // namespace

TEST_F (CommandsFixture, MenusShowTheProductsItemsKeysAndEnablement)
{
    // Before any photo only opening one, the preferences and the pages are possible.
    EXPECT_EQ (component->getMenuBarNames(), juce::StringArray ({ "File", "Edit", "Window", "Help" }));
    EXPECT_EQ (lines (0), items ({ "About Murovel Zezor & Vurud", "-", "Get Photo..." + keyText ('o', ctrl),
                                               "Save Photo..." + keyText ('s', ctrl) + " (off)", "-",
                                               "Save Preset" + keyText ('s', ctrl | shiftKey) + " (off)", "-", "Preferences", "-",
                                               "Print" + keyText ('p', ctrl) + " (off)", "-", "Quit" + keyText ('q', ctrl) + " (off)" }));
    // The framework's edit items belong to the text field with the focus: disabled elsewhere.
    EXPECT_EQ (lines (1), items ({ "Undo" + keyText ('z', ctrl) + " (off)", "Redo" + keyText ('z', ctrl | shiftKey) + " (off)",
                                               "-", "Cut (off)", "Copy (off)", "Paste (off)", "Deselect All (off)" }));
    EXPECT_EQ (lines (2), items ({ "Zoom In" + keyText ('=', ctrl) + " (off)", "Zoom Out" + keyText ('-', ctrl) + " (off)",
                                               "Fit In Window" + keyText ('0', ctrl) + " (off)",
                                               "Actual Size" + keyText ('1', ctrl) + " (off)", "-",
                                               "Hide Panels" + keyText (juce::KeyPress::tabKey, 0) }));
    EXPECT_EQ (lines (3), juce::StringArray ({ "Tovanel Info", "Tovanel Products" }));
    EXPECT_TRUE (lines (4).isEmpty());

    // With a photo every control's command is on.
    loadPhoto();
    EXPECT_EQ (lines (0)[3], "Save Photo..." + keyText ('s', ctrl));
    EXPECT_EQ (lines (1)[1], "Redo" + keyText ('z', ctrl | shiftKey));
    EXPECT_EQ (lines (2)[0], "Zoom In" + keyText ('=', ctrl));

    // Exclusive mode keeps only the zoom commands.
    component->beginExclusiveMode (component);
    EXPECT_EQ (lines (0)[2], "Get Photo..." + keyText ('o', ctrl) + " (off)");
    EXPECT_EQ (lines (1)[0], "Undo" + keyText ('z', ctrl) + " (off)");
    EXPECT_EQ (lines (2)[3], "Actual Size" + keyText ('1', ctrl));
    component->endExclusiveMode();

    // Apple Photos mode applies instead of saving and never opens another photo.
    component->setHostKind (HostKind::applePhotos);
    EXPECT_EQ (lines (0)[2], "Get Photo..." + keyText ('o', ctrl) + " (off)");
    EXPECT_EQ (lines (0)[3], "Apply to Photo..." + keyText ('s', ctrl));
    juce::ApplicationCommandInfo info (0x2001);
    component->getCommandInfo (0x2001, info);
    EXPECT_EQ (info.description, "Save your changes and go back to Photos.");
    component->setHostKind (HostKind::standalone);
}

TEST_F (CommandsFixture, EveryCommandIsRegisteredAndPerformedAndOthersAreNot)
{
    juce::Array<juce::CommandID> ids;
    component->getAllCommands (ids);
    const juce::Array<juce::CommandID> expected { 0x2011, 0x5000, 0x2000, 0x2001, 0x5001, 0x5002, 0x2010, 0x2012,
                                                  0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009,
                                                  0x3001, 0x3002, 0x3003, 0x3004, 0x3005, 0x4008, 0x4001, 0x4004,
                                                  0x4007, 0x4002, 0x4005, 0x4006, 0x4101, 0x4102, 0x11101 };
    EXPECT_EQ (ids, expected);

    auto& commands = component->getCommandManager();
    loadPhoto();
    for (auto id : ids)
    {
        ASSERT_NE (commands.getCommandForID (id), nullptr) << std::hex << id;
        juce::ApplicationCommandInfo info (id);
        component->getCommandInfo (id, info);
        EXPECT_EQ (info.categoryName, "General") << std::hex << id;
        EXPECT_TRUE (info.shortName.isNotEmpty()) << std::hex << id;
        // Cut, Copy, Paste, "Past and Match Style", Delete, "Check for Updates" and the
        // gesture do nothing, yet count as performed.
        if (id == 0x2004 || id == 0x2005 || id == 0x2006 || id == 0x2007 || id == 0x2008 || id == 0x4005 || id == 0x11101)
        {
            app().log.clear();
            EXPECT_TRUE (component->perform (juce::ApplicationCommandTarget::InvocationInfo (id))) << std::hex << id;
            EXPECT_TRUE (app().log.isEmpty()) << std::hex << id;
        }
    }
    EXPECT_FALSE (component->perform (juce::ApplicationCommandTarget::InvocationInfo (juce::StandardApplicationCommandIDs::cut)));

    // Every item of every menu, in every mode the bracketed queries open, is registered.
    for (int index = 0; index < 4; ++index)
    {
        const auto menu = component->getMenuForIndex (index, {});
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                EXPECT_NE (commands.getCommandForID (it.getItem().itemID), nullptr) << it.getItem().text;
    }
}

TEST_F (CommandsFixture, EachKeyCommandPressedInTheWindowDoesWhatItsMenuItemDoes)
{
    testsupport::XKeyboard keyboard;
    if (! keyboard.available())
        GTEST_SKIP() << "no X test extension";

    loadPhoto(); // idle after it: the fit after loading cannot land in the middle of a comparison
    auto* document = component->getDocument();
    // The keys go to the document view; a command (the panels' toggle) may have moved the focus.
    auto focusDocument = [&]
    {
        window->toFront (true);
        keyboard.focus (*window->getPeer());
        document->grabKeyboardFocus();
        keyboard.press (keyboard.shift); // the first event after a focus change settles it
        return pumpUntil ([&] { return document->hasKeyboardFocus (false) && component->isIdle(); });
    };

    const struct { juce::CommandID id; unsigned long key; std::initializer_list<unsigned long> modifiers; } cases[] = {
        { 0x2011, 'o', { keyboard.control } },
        { 0x2001, 's', { keyboard.control } },
        { 0x2000, 's', { keyboard.control, keyboard.shift } },
        { 0x2012, 'p', { keyboard.control } },
        { 0x2002, 'z', { keyboard.control } },
        { 0x2003, 'z', { keyboard.control, keyboard.shift } },
        { 0x2009, 'a', { keyboard.control } },
        { 0x3001, '=', { keyboard.control } },
        { 0x3002, '-', { keyboard.control } },
        { 0x3003, '0', { keyboard.control } },
        { 0x3004, '1', { keyboard.control } },
        { 0x3005, keyboard.tab, {} },
    };

    // What a command did: its recorded action and where the view's zoom ended.
    auto outcome = [&]
    {
        pumpUntil ([&] { return ! document->isZoomAnimating(); });
        return app().log.joinIntoString (",") + " @" + juce::String (document->getScale(), 4);
    };
    auto fromFit = [&]
    {
        document->fitToView (false);
        document->setScale (document->getScale() * 0.75f); // neither the fit nor 100 %, so every zoom command shows
        app().log.clear();
    };

    for (const auto& c : cases)
    {
        fromFit();
        const auto untouched = outcome();
        component->getCommandManager().invokeDirectly (c.id, false);
        const auto byMenu = outcome();
        EXPECT_NE (byMenu, untouched) << std::hex << c.id << ": the command does something";

        // One press with the focus in the view; the real key event arrives when the X server
        // sends it, and its command has then acted.
        ASSERT_TRUE (focusDocument()) << std::hex << c.id;
        fromFit();
        keyboard.press (c.key, c.modifiers);
        EXPECT_TRUE (pumpUntil ([&] { return outcome() != untouched; })) << std::hex << c.id;
        ASSERT_TRUE (waitUntilIdle (*component));
        EXPECT_EQ (outcome(), byMenu) << std::hex << c.id;
    }

    // One Tab press toggles the panels once, whatever else the key dispatch does with it.
    ASSERT_TRUE (focusDocument());
    app().log.clear();
    keyboard.press (keyboard.tab);
    ASSERT_TRUE (pumpUntil ([&] { return ! app().log.isEmpty(); }));
    ASSERT_TRUE (waitUntilIdle (*component));
    EXPECT_EQ (app().log, juce::StringArray ({ "togglePanels" }));
}

TEST_F (CommandsFixture, TabClosesWhateverIsOpenAndOpensBothWhenBothAreClosed)
{
    // The real toggle, through the generic component's own handler.
    loadPhoto();
    auto* strip = component->getPresetManager();
    auto* panel = component->getEffectControlComponent();
    ASSERT_TRUE (strip != nullptr && panel != nullptr);
    auto stripOpen = [&] { return strip->getY() < component->getHeight(); };
    auto panelOpen = [&] { return panel->getX() < component->getWidth(); };
    auto settled = [&] { return waitUntilIdle (*component); };

    ASSERT_FALSE (stripOpen());
    ASSERT_FALSE (panelOpen());
    component->GenericAppComponent::togglePanels();
    ASSERT_TRUE (settled());
    EXPECT_TRUE (stripOpen());
    EXPECT_TRUE (panelOpen());

    // Only the panel open: the toggle closes it and leaves the strip closed.
    component->GenericAppComponent::togglePanels();
    ASSERT_TRUE (settled());
    EXPECT_FALSE (stripOpen());
    EXPECT_FALSE (panelOpen());
    component->triggerControl (component->findControl ("leftArrowButton"));
    ASSERT_TRUE (settled());
    ASSERT_TRUE (panelOpen());
    component->GenericAppComponent::togglePanels();
    ASSERT_TRUE (settled());
    EXPECT_FALSE (panelOpen());
    EXPECT_FALSE (stripOpen());

    // A second toggle during a slide changes nothing.
    component->GenericAppComponent::togglePanels();
    component->GenericAppComponent::togglePanels();
    ASSERT_TRUE (settled());
    EXPECT_TRUE (panelOpen());
}
