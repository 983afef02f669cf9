#pragma once

#include "app/GenericAppComponent.h"

/** The main component of products that can build layered stacks and share their pictures. */
class GenericAppComponentLayers : public GenericAppComponent
{
public:
    GenericAppComponentLayers() = default;

    /** Whether loading another photo first offers to save the current picture. */
    virtual bool asksToSaveBeforeOpen() const { return false; }
};
