#pragma once

#include "processor/engine/SynthEngine.h"

namespace corvane
{
// Comb lengths, gains (60 dB of loss in `decay` seconds) and the damping low-pass coefficient.
void tuneReverb(Reverb& reverb, float size, float decay, float damping);

// Four-point Catmull-Rom read t samples behind the write position; t must be in 2 .. N - 3.
float cubicRead(const DelayLine& line, float t);

// Keeps |t| inside what cubicRead can reach on this line.
float limitToLine(const DelayLine& line, float t);

// Identity up to 0.85, then bends into the saturation curve; never beyond +-1.
float softClip(float x);

// Chorus, ping-pong delay, reverb, master gain and clipper over n host-rate samples, in place.
void applyEffects(SynthEngine& engine, float* left, float* right, int n);

// Allocates the effect lines for the engine's sample rate and tunes the reverb.
void buildEffects(SynthEngine& engine);

// Zeroes line contents and filter states; write positions and the chorus phase stay.
void clearEffects(SynthEngine& engine);
} // namespace corvane
