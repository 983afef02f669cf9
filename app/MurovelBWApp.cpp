/*
 * Gives the shared application object this product's name and its main component.
 */
#include "app/MurovelBWApp.h"

#include "app/MurovelBWAppComponent.h"

const juce::String MurovelBWApp::getApplicationName()
{
    return product::name;
}

GenericAppComponent* MurovelBWApp::createAppComponent()
{
    return new MurovelBWAppComponent();
}
