#pragma once

#include "tests/support/voicing/LevelEnvelope.h"
#include "tests/support/voicing/Modulation.h"
#include "tests/support/voicing/Spectrum.h"

namespace corvane::voicing
{
// Everything the voicing tool and the bank test know about how one preset sounds.
struct SoundProfile
{
    EnvelopeMeasures envelope;
    SpectrumMeasures spectrum;
    ModulationMeasures modulation;
    double width = 0.0;        // side energy over side plus mid: 0 mono, 0.5 two unrelated channels
    std::vector<double> shape; // envelopeShape
};

SoundProfile profileOf(const Performance& take);

// Plays the preset (perform) and measures it.
SoundProfile measureSound(const Preset& preset);
} // namespace corvane::voicing
