#pragma once

#include <functional>

/** Splits [0, count) into contiguous bands and runs work (begin, end) for each band on the
    process-wide task arena, the calling thread helping; returns when every band is done.

    The bands depend only on count and minPerBand, never on the number of threads, and each
    index is handled by exactly one call, so work whose result for an index does not depend on
    other indices' results is bit-identical however the machine runs it. Calls made from
    inside a band run serially on that thread (no nested fan-out), and several threads may
    call at once (the preview render and the preset thumbnail worker). minPerBand keeps bands
    from getting so small that starting one costs more than its work.

    When a band throws, the bands not yet started are skipped, the call waits until every
    running band has stopped, and the first exception then reaches the caller; the thread is
    left as it was before the call.
*/
void forEachBand (int count, const std::function<void (int begin, int end)>& work, int minPerBand = 8);

/** The number of threads that work on bands, the calling thread included: the processors
    this process may run on.
*/
int bandWorkerCount() noexcept;
