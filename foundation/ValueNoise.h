#pragma once

#include <cstdint>

/** A hash of two lattice coordinates, 0 ... 65535. It depends only on the low 16 bits of
    a XOR b, so it is symmetric in its arguments.
*/
int latticeHash (int32_t a, int32_t b) noexcept;

/** The settings of one multi-octave value-noise filler: each octave a lattice whose cells
    are lattice-size pixels wide, smoothly interpolated, weighted by the persistence raised
    to the octave's index. Every setter rebuilds the octave tables.
*/
class ValueNoise
{
public:
    static constexpr int maxOctaves = 8;

    ValueNoise() noexcept { reset (0); }

    /** Seed set; persistence 0.5, size 10, scale 1 and 4 octaves. */
    void reset (int newSeed) noexcept;

    void setScale (float newScale) noexcept;
    void setSize (float newSize) noexcept;
    void setPersistence (float newPersistence) noexcept;

    /** Limited to 1 ... maxOctaves. */
    void setOctaveCount (int count) noexcept;

    float getSeed() const noexcept { return seed; }
    int getOctaveCount() const noexcept { return octaveCount; }
    int getLatticeSize (int octave) const noexcept { return lattice[octave]; }
    float getAmplitude (int octave) const noexcept { return amplitude[octave]; }
    float getStep (int octave) const noexcept { return step[octave]; }

private:
    void rebuild() noexcept;

    float seed = 0.0f;
    float persistence = 0.5f;
    float size = 10.0f;
    float scale = 1.0f;
    int octaveCount = 4;
    int lattice[maxOctaves] = {};
    float amplitude[maxOctaves] = {};
    float step[maxOctaves] = {};
};
