// Effect categories, the effect prototypes and randomising.

#include "app/GenericAppComponent.h"

#include "foundation/EmbeddedResources.h"
#include "foundation/ImageFormats.h"
#include "layers/Layer.h"
#include "layers/LayerRegistry.h"

namespace
{
/** The product icon, rescaled to 128 x 128; an empty image when it is not embedded. */
juce::Image categoryIcon()
{
    int size = 0;
    const char* data = getEmbeddedResource ("icon_png", size);
    if (data == nullptr || size <= 0)
        return {};
    // loadFrom gets the raw bytes and their count, so the null and size test above has to come
    // first. Bytes that do not decode to a valid image end the same way as a missing icon, with an
    // empty image.
    const auto icon = imageFormats::loadFrom (data, (size_t) size);
    if (! icon.isValid())
        return {};
    return icon.rescaled (128, 128, juce::Graphics::mediumResamplingQuality);
}
} // namespace

// Ownership goes to ownedPrototypes, and the raw pointer handed back is a view of that entry. It
// is read out before the move, because the unique_ptr is empty afterwards. A null prototype is
// neither stored nor registered and gives null back.
Layer* GenericAppComponent::keepEffectPrototype (std::unique_ptr<Layer> prototype)
{
    auto* layer = prototype.get();
    if (layer == nullptr)
        return nullptr;
    ownedPrototypes.push_back (std::move (prototype));
    registerLayerPrototype (layer);
    return layer;
}

// Files the prototype under the current category, which is the one added or selected last. With no
// category yet, one is made from the product's name and icon first, so that the index below has an
// entry to point at.
void GenericAppComponent::addEffectToCategory (Layer* prototype)
{
    if (categories.empty())
        addCategory (getProductName(), categoryIcon());
    categories[(size_t) currentCategoryIndex].effects.push_back (prototype);
    if (prototype != nullptr)
        effectLayers.addPrototype (*prototype);
}

// The new category also becomes the current one, so a run of addCategory and addEffectToCategory
// calls fills the categories in turn. The third category added, for example, sets the index to 2.
// Nothing is selected or saved here, unlike in categoryChanged.
void GenericAppComponent::addCategory (const juce::String& name, const juce::Image& icon)
{
    categories.push_back ({ {}, name, icon });
    currentCategoryIndex = (int) categories.size() - 1;
}

juce::String GenericAppComponent::getCurrentCategoryName() const
{
    return categories.empty() ? juce::String() : categories[(size_t) currentCategoryIndex].name;
}

juce::Image GenericAppComponent::getCurrentCategoryIcon() const
{
    return categories.empty() ? juce::Image() : categories[(size_t) currentCategoryIndex].icon;
}

// Hands out a copy, effect list included, so a caller can loop over it while the current category
// changes. Without categories the copy is an empty one.
EffectCategory GenericAppComponent::getCurrentCategory() const
{
    return categories.empty() ? EffectCategory() : categories[(size_t) currentCategoryIndex];
}

juce::StringArray GenericAppComponent::getCategoryNames() const
{
    juce::StringArray names;
    for (const auto& category : categories)
        names.add (category.name);
    return names;
}

juce::Array<juce::Image> GenericAppComponent::getCategoryIcons() const
{
    juce::Array<juce::Image> icons;
    for (const auto& category : categories)
        icons.add (category.icon);
    return icons;
}

// Case is ignored and the first match wins. A name that matches nothing falls back to category 0.
// When the result is already current, effectIndex is ignored and the selected effect stays.
void GenericAppComponent::selectCategoryByName (const juce::String& name, int effectIndex, bool renderNow)
{
    int found = 0;
    for (size_t i = 0; i < categories.size(); ++i)
        if (categories[i].name.equalsIgnoreCase (name))
        {
            found = (int) i;
            break;
        }

    if (found == currentCategoryIndex)
        return;

    currentCategoryIndex = found;
    categoryChanged (effectIndex, renderNow);
}

void GenericAppComponent::setCategory (int categoryIndex, int effectIndex, bool renderNow)
{
    if (categoryIndex == currentCategoryIndex || categories.empty())
        return;

    // The empty case has to be gone by now, since the upper limit would be -1. With three
    // categories, 7 becomes 2 and -5 becomes 0.
    currentCategoryIndex = juce::jlimit (0, (int) categories.size() - 1, categoryIndex);
    categoryChanged (effectIndex, renderNow);
}

// Expects currentCategoryIndex to be set already: the saved setting and the name given to the
// preset strip are both read from it.
void GenericAppComponent::categoryChanged (int effectIndex, bool renderNow)
{
    writeSetting ("LastCategory", currentCategoryIndex);
    presetStripCategoryChanged (getCurrentCategoryName());
    selectEffect (effectIndex, renderNow);
}

// Starting a timer that is already running begins its wait again, so a burst of calls leads to one
// start, half a second after the last call.
void GenericAppComponent::restartPresetPreviews()
{
    stopPresetPreviews();
    startTimer (presetPreviewTimerId, 500);
}

// The snapshot follows the selection so that the undo step holds the new effect. The previews stay
// stopped for two seconds before timerCallback looks at them again.
void GenericAppComponent::effectSelected (int effectIndex)
{
    stopPresetPreviews();
    selectEffect (effectIndex, true);
    pushUndoSnapshot();
    startTimer (presetPreviewTimerId, 2000);
}

int GenericAppComponent::getRandomEffectIndex()
{
    const auto count = categories.empty() ? 0 : (int) categories[(size_t) currentCategoryIndex].effects.size();
    // nextInt needs a limit above zero, hence the test on count; for a count of 5 it gives 0 to 4.
    // An empty category gives 0.
    juce::Random random;
    random.setSeedRandomly();
    return count > 0 ? random.nextInt (count) : 0;
}

void GenericAppComponent::randomizeCurrentEffect()
{
    Layer* layer = nullptr;
    if (! isLayersMode())
        layer = layerManager->getFirstEffectLayer();
    else if (layerManager->getSelectedLayers().size() == 1)
        layer = layerManager->getSelectedLayer();

    if (layer != nullptr)
    {
        layer->randomize();
        layerManager->layerChanged (layer, true);
    }
    pushUndoSnapshot();
}

void GenericAppComponent::randomizeAll()
{
    if (isLayersMode())
    {
        applyRandomBundledPreset();
        return;
    }

    randomizeWithRandomEffect();
}

void GenericAppComponent::randomizeWithRandomEffect()
{
    // Selecting without a render keeps the effect's starting values from being drawn; the one
    // render comes after the new values are in place. The snapshot then records effect and values
    // as one undo step.
    selectEffect (getRandomEffectIndex(), false);
    layerManager->randomizeAll();
    layerManager->markAllDirty();
    renderPreview();
    pushUndoSnapshot();
    startTimer (presetPreviewTimerId, 2000);
}

void GenericAppComponent::selectFirstEffectWhenIdle()
{
    // A preset file still waiting for its timer is dropped from that timer even if the busy test
    // below ends the call.
    stopTimer (pendingPresetFileTimerId);
    if (isPreviewRendering() || isRenderBusy())
        return;

    selectEffect (0, true);
    pushUndoSnapshot();
    startTimer (presetPreviewTimerId, 2000);
}
