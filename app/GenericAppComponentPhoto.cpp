#include "app/GenericAppComponent.h"

void GenericAppComponent::getPhoto() {}

bool GenericAppComponent::isInterestedInFileDrag (const juce::StringArray&)
{
    return false;
}

void GenericAppComponent::filesDropped (const juce::StringArray&, int, int) {}

bool GenericAppComponent::loadImageFile (const juce::File&, bool)
{
    return false;
}

void GenericAppComponent::setupLoadedImage (bool) {}

void GenericAppComponent::resetLayersToDefaults() {}

void GenericAppComponent::savePhoto() {}

void GenericAppComponent::print() {}

void GenericAppComponent::waitForPendingSaves() {}

OwnedImage GenericAppComponent::renderFullSizeForOutput()
{
    return {};
}

void GenericAppComponent::reportPhotoError (const juce::String& title, const juce::String& message)
{
    lastPhotoError = title + ": " + message;
}

void GenericAppComponent::writeLoadSettings (const juce::File&) {}
