#pragma once

#include <cstdint>

namespace corvane
{
inline constexpr int decimatorTaps = 63;

// The history holds every sample twice (at p and p + 63) so the FIR window never wraps.
struct Decimator
{
    float taps[decimatorTaps] {};
    float history[2 * decimatorTaps] {};
    int32_t position = 0;
};

// A 63-tap Kaiser-windowed (beta 8) half-band low-pass for the 2:1 decimation, normalised to a
// DC gain of 1.
void designHalfbandFir(float (&taps)[decimatorTaps]);

// Zeroes the history; the taps stay.
void clearDecimator(Decimator& decimator);

// Takes two oversampled samples per output sample: n (1..32) outputs from 2n inputs, on both
// channels. Each output is the sum over the taps in tap order, from the oldest sample of its
// window. The engine runs it through its lane path (LanePaths.h), with the same result.
void decimate(Decimator& left, Decimator& right, const float* inLeft, const float* inRight, float* outLeft,
              float* outRight, int n);

// True when the history holds only zeros: with zero input the output is then exactly zero.
bool isSilent(const Decimator& decimator);

// Advances past n output samples of zero input on a silent decimator, as decimate would.
void skipSilence(Decimator& decimator, int n);
} // namespace corvane
