#pragma once

#include "tests/support/voicing/SoundProfile.h"

#include <vector>

namespace corvane::voicing
{
// How far apart two presets sound, in dB: the root of the mean squared difference of their
// envelope shapes plus that of their third-octave spectra, with noise share, width and movement
// brought to comparable steps (a tenth of noise share or of width, 1 dB of tremolo and a
// semitone of timbre movement each count like 2 dB, 2 dB, 1 dB and 1 dB).
double soundDistance(const SoundProfile& a, const SoundProfile& b);

// Below this distance two presets are near-duplicates: a player hearing them one after the
// other would take them for one sound.
inline constexpr double nearDuplicateDb = 3.0;

struct Neighbour
{
    size_t index = 0;
    double distance = 0.0;
};

// The nearest other profile of each profile.
std::vector<Neighbour> nearestNeighbours(const std::vector<SoundProfile>& profiles);
} // namespace corvane::voicing
