#pragma once

#include "layers/LayerSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class Layer;

/** One working layer per effect prototype for a stack that shows one effect at a time. Each is
    made from its prototype when the prototype is added, lent to the stack while its effect is shown
    and parked here while another one is, so every effect keeps its own settings; the
    prototypes themselves never enter a stack. As the stack's layer source, a stored stack
    loads into the parked layer of its class and hands the replaced layer back here.
*/
class EffectLayerPool : public LayerSource
{
public:
    EffectLayerPool() = default;
    ~EffectLayerPool() override;

    /** Adds a prototype (kept by its owner, not by the pool) and makes its working layer; a
        prototype already here is kept once. */
    void addPrototype (const Layer& prototype);

    /** The prototype's working layer, in the stack or parked; made when there is none. Null
        for a prototype the pool does not have.
    */
    Layer* getLayerFor (const Layer& prototype);

    /** Hands over the prototype's parked working layer, made when there is none; null when it
        is lent out already or the prototype is not here.
    */
    std::unique_ptr<Layer> take (const Layer& prototype);

    /** Calls the function on every working layer, in prototype order (one a stack deleted is
        made again first). */
    void forEachLayer (const std::function<void (Layer&)>& function);

    std::unique_ptr<Layer> takeLayer (const juce::String& className) override;

    /** Parks a working layer of this pool; any other layer has its controls closed and goes. */
    void giveBack (std::unique_ptr<Layer> layer) override;

private:
    struct Slot
    {
        const Layer* prototype = nullptr;
        juce::WeakReference<Layer> working;   // parked here or lent to the stack
        std::unique_ptr<Layer> parked;
    };

    Slot* findSlot (const Layer& prototype);
    static Layer* ensureWorking (Slot& slot);

    std::vector<Slot> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectLayerPool)
};
