/*
 * Measures how far apart two sound profiles are and finds each profile's closest other profile by
 * comparing every pair once.
 */
#include "tests/support/voicing/Neighbours.h"

#include <cmath>
#include <limits>

namespace corvane::voicing
{
namespace
{
double meanSquaredDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0.0;
    // Compares only over the shorter length but divides by the size of a; an empty a gives 0.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return a.empty() ? 0.0 : sum / static_cast<double>(a.size());
}

double square(double x)
{
    return x * x;
}
} // namespace

double soundDistance(const SoundProfile& a, const SoundProfile& b)
{
    // A noise-share difference of 0.1 becomes 2, and a timbre-depth difference of one semitone
    // (1/12 octave) becomes 1.
    return std::sqrt(meanSquaredDifference(a.shape, b.shape) + meanSquaredDifference(a.spectrum.bands, b.spectrum.bands)
                     + square(20.0 * (a.spectrum.noiseShare - b.spectrum.noiseShare))
                     + square(20.0 * (a.width - b.width))
                     + square(a.modulation.levelDepthDb - b.modulation.levelDepthDb)
                     + square(12.0 * (a.modulation.timbreDepthOctaves - b.modulation.timbreDepthOctaves)));
}

std::vector<Neighbour> nearestNeighbours(const std::vector<SoundProfile>& profiles)
{
    // With a single profile, its entry stays at index 0 and infinite distance.
    std::vector<Neighbour> nearest(profiles.size(), { 0, std::numeric_limits<double>::infinity() });
    for (size_t i = 0; i < profiles.size(); ++i)
    {
        for (size_t j = i + 1; j < profiles.size(); ++j)
        {
            const double d = soundDistance(profiles[i], profiles[j]);
            // The distance is symmetric, so one computation updates both ends of the pair; the
            // strict comparison keeps the earlier profile on ties.
            if (d < nearest[i].distance)
                nearest[i] = { j, d };
            if (d < nearest[j].distance)
                nearest[j] = { i, d };
        }
    }
    return nearest;
}
} // namespace corvane::voicing
