#pragma once

/** True when the vector paths may use AVX2: the processor has it and no test has asked for the
    plain paths. Pixel code keeps two compiled variants of a hot loop and picks one per call
    with this, instead of loader-resolved clones, which the thread sanitizer cannot run.
*/
bool useAvx2Paths() noexcept;

/** Makes useAvx2Paths() false while it lives, so tests can compare both variants' bytes. */
class ScopedPlainVectorPaths
{
public:
    ScopedPlainVectorPaths() noexcept;
    ~ScopedPlainVectorPaths();
    ScopedPlainVectorPaths (const ScopedPlainVectorPaths&) = delete;
    ScopedPlainVectorPaths& operator= (const ScopedPlainVectorPaths&) = delete;

private:
    bool previous;
};
