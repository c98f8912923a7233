#pragma once

#include "processor/engine/SynthEngine.h"

namespace corvane
{
// A 63-tap Kaiser-windowed (beta 8) half-band low-pass for the 2:1 decimation, normalised to a
// DC gain of 1.
void designHalfbandFir(float (&taps)[decimatorTaps]);

// Zeroes the history; the taps stay.
void clearDecimator(Decimator& decimator);

// Takes two oversampled samples per output sample: n outputs from 2n inputs.
void decimate(Decimator& decimator, const float* input, float* output, int n);
} // namespace corvane
