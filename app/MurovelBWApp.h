#pragma once

#include "app/GenericApplication.h"

/** The product's application object. */
class MurovelBWApp : public GenericApplication
{
public:
    MurovelBWApp() = default;

    const juce::String getApplicationName() override;

    /** Always a new MurovelBWAppComponent. */
    GenericAppComponent* createAppComponent() override;
};
