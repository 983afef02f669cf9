#pragma once

#include <functional>

/** Splits [0, count) into contiguous bands and runs work (begin, end) for each band on the
    process-wide worker pool, the calling thread helping; returns when every band is done.

    Each index is handled by exactly one call, so work whose result for an index does not
    depend on other indices' results is bit-identical however the range is split. Calls made
    from inside a band run serially on that thread (no nested fan-out, no deadlock), and
    several threads may call at once (the preview render and the preset thumbnail worker).
    minPerBand keeps bands from getting so small that handing them out costs more than the
    work.
*/
void forEachBand (int count, const std::function<void (int begin, int end)>& work, int minPerBand = 8);

/** The number of threads that work on bands, the calling thread included. */
int bandWorkerCount() noexcept;
