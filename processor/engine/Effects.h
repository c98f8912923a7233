#pragma once

#include "processor/engine/EffectLines.h"
#include "processor/engine/SynthEngine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace corvane
{
// Keeps t inside what cubicRead can reach on this line: 2 .. N - 3.
inline float limitToLine(const DelayLine& line, float t)
{
    const float last = static_cast<float>(line.samples.size() - 3);
    return t > last ? last : std::max(2.0f, t);
}

// Four-point Catmull-Rom interpolation at fraction f from x0 toward x1, between the newer xm1 and
// the older x2: for one read, or for a register of reads side by side with the same bits.
template <typename T>
inline T catmullRom(T xm1, T x0, T x1, T x2, float f)
{
    return x0
         + f
               * (0.5f * (x1 - xm1)
                  + f * (xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2 + f * (1.5f * (x0 - x1) + 0.5f * (x2 - xm1))));
}

// A Catmull-Rom read `whole + f` samples behind the write position; whole must be in 2 .. N - 3.
inline float cubicReadAt(const DelayLine& line, size_t whole, float f)
{
    const size_t size = line.samples.size();
    const auto wrap = [size](size_t index) { return index >= size ? index - size : index; };
    // base lies in 3 .. 2N - 3, so every neighbour wraps at most once.
    const size_t base = line.writePosition + size - whole;
    const float* s = line.samples.data();
    return catmullRom(s[wrap(base + 1)], s[wrap(base)], s[wrap(base - 1)], s[wrap(base - 2)], f);
}

// A fractional read t samples back; t must already be limited to the line.
inline float cubicRead(const DelayLine& line, float t)
{
    const float whole = std::floor(t);
    return cubicReadAt(line, static_cast<size_t>(whole), t - whole);
}

// The delay's feedback gain: below 1, so that every echo dies away.
inline float delayFeedbackGain(const SynthParams& params)
{
    return std::clamp(params.delayFeedback, 0.0f, 0.95f);
}

// The longest tail effectsTailSeconds reports. The settings reach at most 291.3 s (a 2 s delay
// whose echoes take 135.7 delay times to fall by 60 dB at feedback 0.95, then 20 s of reverb), so
// it never shortens a tail; it keeps the figure finite and, at 768 kHz, within a 32-bit count of
// samples.
constexpr double longestTailSeconds = 300.0;

// How long the effects go on sounding once their input stops, in seconds: until the delay's
// echoes have fallen by 60 dB and the reverb has rung out after the last of them, and never less
// than eight delay times and the reverb decay.
double effectsTailSeconds(const SynthParams& params);

// Identity up to 0.85, then bends into the saturation curve; never beyond +-1.
float softClip(float x);

// Chorus, ping-pong delay, reverb, master gain and clipper over n host-rate samples, in place.
void applyEffects(SynthEngine& engine, float* left, float* right, int n);

// True when every line of the effects holds only exact zeros and their filter states are zero:
// an effects pass over silence then gives exact silence. The feedback paths flush tiny values to
// zero, so every tail gets there.
bool effectsHoldOnlyZeros(const SynthEngine& engine);

// applyEffects over n samples of exact silence on effects that hold only zeros, without the
// arithmetic: it writes zeros to left and right and moves what moves in silence (the smoothers,
// the chorus phase, the lines' write positions) exactly as applyEffects would.
void applyEffectsToSilence(SynthEngine& engine, float* left, float* right, int n);

} // namespace corvane
