#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

#include <initializer_list>

namespace testsupport
{
/** Real key presses through the X server's test extension, sent to the X window that has the
    keyboard focus; unavailable without libXtst. Keys are X keysyms (letters and digits are
    their ASCII codes). */
struct XKeyboard
{
    static constexpr unsigned long control = 0xffe3, shift = 0xffe1, alt = 0xffe9, tab = 0xff09, space = 0x20,
                                   escape = 0xff1b;

    XKeyboard()
    {
        x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        xtst = dlopen ("libXtst.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (x11 == nullptr || xtst == nullptr)
            return;
        openDisplay = (void* (*) (const char*)) dlsym (x11, "XOpenDisplay");
        closeDisplay = (int (*) (void*)) dlsym (x11, "XCloseDisplay");
        keysymToKeycode = (unsigned char (*) (void*, unsigned long)) dlsym (x11, "XKeysymToKeycode");
        setInputFocus = (int (*) (void*, unsigned long, int, unsigned long)) dlsym (x11, "XSetInputFocus");
        sync = (int (*) (void*, int)) dlsym (x11, "XSync");
        fakeKey = (int (*) (void*, unsigned, int, unsigned long)) dlsym (xtst, "XTestFakeKeyEvent");
        if (openDisplay && closeDisplay && keysymToKeycode && setInputFocus && sync && fakeKey)
            display = openDisplay (nullptr);
    }

    ~XKeyboard()
    {
        if (display != nullptr)
            closeDisplay (display);
    }

    bool available() const { return display != nullptr; }

    void focus (juce::ComponentPeer& peer)
    {
        setInputFocus (display, (unsigned long) (juce::pointer_sized_uint) peer.getNativeHandle(), 2, 0);
        sync (display, 0);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    /** The key goes down or up; the message loop then runs until the event has arrived. */
    void key (unsigned long keysym, bool down, int settleMs = 60)
    {
        fakeKey (display, keysymToKeycode (display, keysym), down ? 1 : 0, 0);
        sync (display, 0);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMs);
    }

    /** Holds the modifiers, presses and releases the key, releases the modifiers. */
    void press (unsigned long keysym, std::initializer_list<unsigned long> modifiers = {})
    {
        for (auto m : modifiers)
            key (m, true, 20);
        key (keysym, true);
        key (keysym, false);
        for (auto m : modifiers)
            key (m, false, 20);
    }

    void* x11 = nullptr;
    void* xtst = nullptr;
    void* display = nullptr;
    void* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (void*) = nullptr;
    unsigned char (*keysymToKeycode) (void*, unsigned long) = nullptr;
    int (*setInputFocus) (void*, unsigned long, int, unsigned long) = nullptr;
    int (*sync) (void*, int) = nullptr;
    int (*fakeKey) (void*, unsigned, int, unsigned long) = nullptr;
};
} // namespace testsupport
