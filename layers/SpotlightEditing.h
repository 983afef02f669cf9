#pragma once

#include "layers/SpotlightEllipse.h"

/** The spotlight tool's edits of a list, shared by the tool and the effect's add and delete
    buttons. Each answers whether it changed the list (the caller then reports the change). */
namespace SpotlightEditing
{
/** Appends the spotlight as the only selected one; nothing when the list holds maximum or more. */
bool add (SpotlightList& list, SpotlightEllipse spotlight, int maximum);

/** Removes the selected spotlights, keeping the others in order, and selects the first that
    remains. A list of one spotlight is only emptied when forced; an empty list stays as it is. */
bool removeSelected (SpotlightList& list, bool force);
} // namespace SpotlightEditing
