#pragma once

#include <memory>

class SxEllipseToolCallback;
class SxImageRgbaBytes;
class SxTool;

/** How a layer reports to the owner of the picture: undo, images, repaint and tool selection. */
class LayerCallback
{
public:
    virtual ~LayerCallback() = default;

    virtual SxImageRgbaBytes* getWorkingImage() = 0;
    virtual SxImageRgbaBytes* getSourceImage() = 0;
    virtual void repaintDocument() = 0;

    /** A layer's parameters changed through the user: record an undo snapshot. */
    virtual void layerChanged() = 0;

    virtual void selectTool (SxTool* tool) = 0;

    /** The spotlight tool for an effect's tool row, named "ellipseTool" and editing the effect's
        spotlights; the tools live with the document view, so the owner of the view makes it.
        None where no view edits spotlights. */
    virtual std::unique_ptr<SxTool> createEllipseTool (SxEllipseToolCallback& effect)
    {
        (void) effect;
        return nullptr;
    }
};
