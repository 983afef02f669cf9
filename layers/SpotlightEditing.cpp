/*
 * Adds and removes spotlights while keeping the selection to a single entry.
 */
#include "layers/SpotlightEditing.h"

#include <algorithm>

namespace SpotlightEditing
{
bool add (SpotlightList& list, SpotlightEllipse spotlight, int maximum)
{
    // The limit is tested before the selection is cleared, so a refused add leaves the list as it
    // was.
    if ((int) list.size() >= maximum)
        return false;

    for (auto& existing : list)
        existing.selected = false;
    spotlight.selected = true;
    list.push_back (spotlight);
    return true;
}

bool removeSelected (SpotlightList& list, bool force)
{
    if (list.empty() || (list.size() < 2 && ! force))
        return false;

    list.erase (std::remove_if (list.begin(), list.end(), [] (const SpotlightEllipse& e) { return e.selected; }),
                list.end());
    // Every selected entry has just been erased, so marking the front one leaves exactly one
    // selected.
    if (! list.empty())
        list.front().selected = true;
    return true;
}
} // namespace SpotlightEditing
