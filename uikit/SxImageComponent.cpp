/*
 * Names an image component and deletes its remaining children on destruction.
 */
#include "uikit/SxImageComponent.h"

SxImageComponent::SxImageComponent (const juce::String& name) : juce::ImageComponent (juce::String())
{
    setName (name);
}

SxImageComponent::~SxImageComponent()
{
    deleteAllChildren();
}
