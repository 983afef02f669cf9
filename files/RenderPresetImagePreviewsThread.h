#pragma once

#include "layers/OwnedImage.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

class Layer;

/** Renders every preset of a list onto a 300 x 300 square of the photo, one after the other,
    each with a fresh effect of the current class in a private stack with its own spotlight
    list, and hands each picture to the message thread in a message of its own.

    Everything the worker reads is given to it on the message thread when it is made: a copy of
    the photo, the effect prototype whose class it instantiates (prototypes live as long as the
    program), the preset files and the files whose previews need no new render. Messages still
    queued when the worker is deleted deliver nothing.
*/
class RenderPresetImagePreviewsThread : public juce::Thread
{
public:
    using Receiver = std::function<void (const juce::File& presetFile, SxImageRgbaBytes& picture)>;

    /** Copies and squares the photo at once; the receiver is called on the message thread. */
    RenderPresetImagePreviewsThread (const SxImageRgbaBytes& workingImage, const Layer& effectPrototype,
                                     juce::Array<juce::File> presetFiles, juce::Array<juce::File> cachedFiles,
                                     Receiver receiver);

    /** Stops the worker, waiting for the preset in hand; queued messages then deliver nothing. */
    ~RenderPresetImagePreviewsThread() override;

    void run() override;

    /** The centre of the photo scaled so that its shorter side fills a 300 x 300 square. */
    static OwnedImage makePreviewSquare (const SxImageRgbaBytes& workingImage);

    /** Whether a file is a layer preset, which is never rendered here. */
    static bool isLayerPresetFile (const juce::File& file);

    /** Renders one preset on the square with a fresh instance of the prototype's class. */
    static OwnedImage renderPreset (const SxImageRgbaBytes& square, const Layer& effectPrototype,
                                    const juce::File& presetFile);

    /** Decodes, side by side on the band workers, the grain textures the presets name, at the
        reduced size that renders of the square use: the first strip of a process would otherwise
        wait for each texture in turn. */
    static void decodeGrainTextures (const SxImageRgbaBytes& square, const Layer& effectPrototype,
                                     const juce::Array<juce::File>& presetFiles);

    const SxImageRgbaBytes& getPreviewSquare() const noexcept { return *previewSquare; }
    int getPostedCount() const noexcept { return posted.load(); }

    /** True once the worker has stopped and every picture it posted has reached the message
        thread; read on the message thread. */
    bool isFinished() const;

    static constexpr int previewSide = 300;

private:
    struct Delivery;
    class PreviewMessage;

    OwnedImage previewSquare;
    const Layer& prototype;
    const juce::Array<juce::File> files;
    const juce::Array<juce::File> cached;
    std::shared_ptr<Delivery> delivery;
    std::atomic<int> posted { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenderPresetImagePreviewsThread)
};
