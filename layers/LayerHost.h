#pragma once

#include "foundation/PixelRegion.h"

class SxImageRgbaBytes;

/** What the layers and the stack ask of the program's main component. The main component
    implements it and installs itself; until then (and in tests) the product's own answers hold.
*/
class LayerHost
{
public:
    virtual ~LayerHost() = default;

    /** The most effect layers a stack may hold; -1 means no limit. */
    virtual int getMaxLayers() const { return 10; }

    /** Whether the render that follows loading a stack shows the activity overlay. */
    virtual bool showsRenderActivityAfterLoad() const { return true; }

    /** Renders a region of the stack at once, on the calling thread. */
    virtual void renderRegionNow (const PixelRegion& /*region*/, bool /*callerFlag*/) {}

    // What the layers panel asks of the main component --------------------------------------
    /** The preview-size copy of the photo; none while no photo is loaded. */
    virtual SxImageRgbaBytes* getWorkingImage() { return nullptr; }

    /** Records the stack's state in the undo store. */
    virtual void pushUndoSnapshot() {}

    /** Builds the stack anew for the loaded photo (reset: its defaults). */
    virtual void setupLoadedImage (bool /*reset*/) {}

    /** Keeps the current stack as the start-up default, where the product offers it. */
    virtual bool supportsStartupSettings() const { return false; }
    virtual void defineStartupSettings() {}

    /** The next preview render composes cached outputs only: it needs no activity overlay. */
    virtual void suppressActivityOverlayOnce() {}

    /** The installed host, or the built-in answers when none is installed. */
    static LayerHost& get();

    /** Installs the host; nullptr goes back to the built-in answers. The caller keeps
        ownership and uninstalls before it is destroyed.
    */
    static void install (LayerHost* host);
};
