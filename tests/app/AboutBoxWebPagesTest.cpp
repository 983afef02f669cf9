/*
 * Drives the product's window through its about box, its web page commands and its menu bar. The
 * fixture replaces the system opener with one that adds addresses to a list, so the tests compare
 * what would have been opened without starting a browser. Commands are invoked synchronously and
 * their effects checked straight after; only the closing of the about box needs the message loop.
 */
#include "app/MurovelBWAppComponent.h"
#include "app/TovaMainWindow.h"
#include "uikit/SxMainWindowLookAndFeel.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using apptest::pumpUntil;

struct AboutFixture : apptest::WindowFixture
{
    // The base set-up has to run first because it creates the window and the component that
    // receives the opener.
    void SetUp() override
    {
        WindowFixture::SetUp();
        component->setOpenWithSystem ([this] (const juce::String& address) { opened.add (address); });
    }

    // Looks at direct children only and gives null when none has the name.
    juce::Component* child (juce::Component& parent, const juce::String& name)
    {
        for (auto* c : parent.getChildren())
            if (c->getName() == name)
                return c;
        return nullptr;
    }

    juce::StringArray opened;
};
} // namespace

TEST_F (AboutFixture, AboutBoxNamesProductMakerAndVersionCentredAndClosesOnAClickOutside)
{
    // The false makes the command run before the call returns, so the box can be looked up on the
    // next line.
    component->getCommandManager().invokeDirectly (GenericAppComponent::aboutCommand, false);
    auto* box = component->findControl ("aboutBox");
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->isCurrentlyModal());

    // A label that is absent or of another type gives "<missing>", so the comparison fails with
    // readable text where a null pointer would crash the test.
    auto text = [&] (const char* name)
    {
        auto* label = dynamic_cast<juce::Label*> (child (*box, name));
        return label != nullptr ? label->getText() : juce::String ("<missing>");
    };
    EXPECT_EQ (text ("AboutBoxNameLabel"), "Murovel Zezor & Vurud");
    EXPECT_EQ (text ("AboutBoxMakerLabel"), "by Tovanel for Linux");
    EXPECT_EQ (text ("AboutBoxVersionLabel"), "Version : 2.6.5");
    ASSERT_NE (child (*box, "aboutBoxRounded"), nullptr);

    // Each line fits its label whole: a squeezed or cut name reads as a fault.
    for (auto* name : { "AboutBoxNameLabel", "AboutBoxMakerLabel", "AboutBoxVersionLabel" })
        if (auto* label = dynamic_cast<juce::Label*> (child (*box, name)))
        {
            // The border is taken off first, since the text has just the remaining width to be
            // drawn in.
            const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds());
            EXPECT_LE (label->getFont().getStringWidthFloat (label->getText()), (float) area.getWidth()) << name;
        }

    // Centred over the area left of the control panel and above the preset strip, also after
    // the window changes size.
    auto centredIn = [&]
    {
        // The box is 400 by 197, and half of that, 200 and 98, is taken off the middle of the
        // area. With left 1024 and top 500 it belongs at 312, 152. Both edges are read at each
        // call, so the same check holds after the resize.
        const int left = component->getEffectControlComponent()->getX();
        const int top = component->findControl ("presetControlComponent")->getY();
        return box->getBounds() == juce::Rectangle<int> (left / 2 - 200, top / 2 - 98, 400, 197);
    };
    EXPECT_TRUE (centredIn());
    component->setSize (component->getWidth() + 200, component->getHeight() + 100);
    EXPECT_TRUE (centredIn());

    // A click released outside closes it and gives the interface back.
    auto* peer = window->getPeer();
    // The safe pointer turns null when the box is deleted, so the wait below can poll it without
    // touching a dead component.
    juce::Component::SafePointer<juce::Component> watched (box);
    // The peer expects positions relative to its own component, hence the conversion from the main
    // component's point 5, 5.
    const auto outside = peer->getComponent().getLocalPoint (component, juce::Point<float> (5.0f, 5.0f));
    auto t = juce::Time::currentTimeMillis();
    // Press first, then release, stamped 100 ms apart; the release carries no button flag.
    for (bool down : { true, false })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, outside,
                                juce::ModifierKeys (down ? juce::ModifierKeys::leftButtonModifier : 0),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, t += 100);
    ASSERT_TRUE (pumpUntil ([&] { return watched.getComponent() == nullptr; }));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (AboutFixture, WebPagesOpenOnlyWithAHostAndThroughTheOneOpener)
{
    // No host by default: the buttons and the menu items open nothing.
    component->triggerControl (component->findControl ("infoButton"));
    component->triggerControl (component->findControl ("productsButton"));
    component->getCommandManager().invokeDirectly (0x4001, false);
    EXPECT_TRUE (opened.isEmpty());

    // The host is set on the running component, so this passes only if the setting is looked up at
    // the time of the click.
    component->getUserSettings()->setValue ("webHost", "https://pages.example");
    component->triggerControl (component->findControl ("infoButton"));
    component->triggerControl (component->findControl ("productsButton"));
    component->getCommandManager().invokeDirectly (0x4002, false);
    EXPECT_EQ (opened, juce::StringArray ({ "https://pages.example/murovel/info-Desktop.html", "https://pages.example/products.html",
                                            "https://pages.example/products.html" }));
}

TEST_F (AboutFixture, WindowDrawsItsMenuBarInTheDarkLook)
{
    auto* bar = window->getMenuBarComponent();
    ASSERT_NE (bar, nullptr);
    const auto snapshot = bar->createComponentSnapshot (bar->getLocalBounds());
    // Right of the last menu name the bar is bare.
    EXPECT_EQ (snapshot.getPixelAt (snapshot.getWidth() - 3, snapshot.getHeight() / 2), SxMainWindowLookAndFeel::menuBarBackground);
    // Takes the brightest green value in the first 60 pixels of the middle row. Whitesmoke has
    // 245, so a limit of 200 leaves room for softened glyph edges.
    int bright = 0;
    for (int x = 0; x < 60; ++x)
        bright = std::max (bright, (int) snapshot.getPixelAt (x, snapshot.getHeight() / 2).getGreen());
    EXPECT_GE (bright, 200) << "the first menu's name in whitesmoke";
}
