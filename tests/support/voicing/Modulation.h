#pragma once

#include "tests/support/voicing/LevelEnvelope.h"
#include "tests/support/voicing/Performance.h"

namespace corvane::voicing
{
// How much the held note moves once it has spoken, while it is within 30 dB of its peak: the
// spread between the 5th and 95th percentiles of the level (dB) and of the centroid (octaves)
// around their running means, and how far the centroid's running mean travels.
struct ModulationMeasures
{
    double levelDepthDb = 0.0;
    double timbreDepthOctaves = 0.0;
    double timbreDriftOctaves = 0.0;
};

ModulationMeasures modulationMeasures(const Performance& take, const LevelEnvelope& envelope,
                                      const EnvelopeMeasures& measures);
} // namespace corvane::voicing
