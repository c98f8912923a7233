#pragma once

#include "tests/support/voicing/Performance.h"

#include <vector>

namespace corvane::voicing
{
// The long-term spectrum of the held note (from the note-on to the note-off), frames weighted by
// their energy so that the loud part of a decaying sound counts most.
struct SpectrumMeasures
{
    double centroidHz = 0.0;   // magnitude-weighted, the usual measure of brightness
    double noiseShare = 0.0;   // 0 for partials alone, 1 for white noise
    std::vector<double> bands; // third-octave band levels from 40 Hz to 16 kHz, dB relative to the sum, floored at -60
};

SpectrumMeasures spectrumMeasures(const Performance& take);

// Magnitude-weighted centroid of one power spectrum of bin width binHz, above 20 Hz.
double spectralCentroid(const std::vector<double>& power, double binHz);
} // namespace corvane::voicing
