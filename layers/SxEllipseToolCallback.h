#pragma once

#include "layers/SpotlightEllipse.h"

/** The effect's side of the spotlight tool: the list the tool edits and the report that the
    tool changed it.
*/
class SxEllipseToolCallback
{
public:
    virtual ~SxEllipseToolCallback() = default;

    virtual void ellipsesChanged() = 0;
    virtual SpotlightList& getEllipses() = 0;
};
