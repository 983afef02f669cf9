#pragma once

#include <juce_graphics/juce_graphics.h>

#include <dlfcn.h>

namespace testsupport
{
/** What the X server shows on the screen, read back through libX11 (its own connection), so a
    test sees the pixels a user sees, not what a component would paint now. */
struct XScreen
{
    XScreen()
    {
        x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (x11 == nullptr)
            return;
        openDisplay = (void* (*) (const char*)) dlsym (x11, "XOpenDisplay");
        closeDisplay = (int (*) (void*)) dlsym (x11, "XCloseDisplay");
        defaultRoot = (unsigned long (*) (void*)) dlsym (x11, "XDefaultRootWindow");
        getImage = (Image* (*) (void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int)) dlsym (x11, "XGetImage");
        xFree = (int (*) (void*)) dlsym (x11, "XFree");
        sync = (int (*) (void*, int)) dlsym (x11, "XSync");
        if (openDisplay && closeDisplay && defaultRoot && getImage && xFree && sync)
            display = openDisplay (nullptr);
    }

    ~XScreen()
    {
        if (display != nullptr)
            closeDisplay (display);
    }

    bool available() const { return display != nullptr; }

    /** The screen's pixels in that area as RGB; invalid when they cannot be read. */
    juce::Image grab (juce::Rectangle<int> area)
    {
        sync (display, 0);
        auto* image = getImage (display, defaultRoot (display), area.getX(), area.getY(), (unsigned) area.getWidth(),
                                (unsigned) area.getHeight(), ~0ul, zPixmap);
        if (image == nullptr)
            return {};
        juce::Image result;
        if (image->bitsPerPixel == 32)
        {
            result = juce::Image (juce::Image::RGB, image->width, image->height, false);
            for (int y = 0; y < image->height; ++y)
                for (int x = 0; x < image->width; ++x)
                {
                    const auto* p = (const juce::uint8*) image->data + y * image->bytesPerLine + x * 4;
                    result.setPixelAt (x, y, juce::Colour (p[2], p[1], p[0]));
                }
        }
        xFree (image->data);
        xFree (image);
        return result;
    }

    /** The leading fields of Xlib's XImage, as laid out by libX11. */
    struct Image
    {
        int width, height, xOffset, format;
        char* data;
        int byteOrder, bitmapUnit, bitmapBitOrder, bitmapPad, depth, bytesPerLine, bitsPerPixel;
    };
    static constexpr int zPixmap = 2;

    void* x11 = nullptr;
    void* display = nullptr;
    void* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (void*) = nullptr;
    unsigned long (*defaultRoot) (void*) = nullptr;
    Image* (*getImage) (void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    int (*xFree) (void*) = nullptr;
    int (*sync) (void*, int) = nullptr;
};
} // namespace testsupport
