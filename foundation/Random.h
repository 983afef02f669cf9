#pragma once

/** The next float of the process-wide random generator, 0 <= value < 1.

    The effects draw their random parameters, grain textures and presets from it on the
    message thread while renders may draw from other threads, so the shared generator is
    reached under a lock. Per-pixel draws belong in threadRandomFloat instead.
*/
float randomFloat();

/** Makes randomFloat repeatable from here on: it draws from a generator started at the seed
    (tools that must give the same output on every run; the program never seeds).
*/
void seedRandomGenerator (long long seed);

/** A float from the calling thread's own generator, 0 <= value < 1, without a lock.

    For renders that draw once per pixel: each thread's generator is seeded once from the
    process-wide one, so threads never contend and never share state.
*/
float threadRandomFloat() noexcept;

/** Fills values with the next count floats of the calling thread's own generator, the same
    values count calls of threadRandomFloat would give.
*/
void fillWithThreadRandomFloats (float* values, int count) noexcept;
