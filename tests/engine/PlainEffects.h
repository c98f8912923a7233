/*
 * Computes the effects chain one sample at a time on the engine's own state, so tests can compare
 * the engine's output and state bit for bit. The chain is chorus, ping-pong delay, a reverb of
 * four allpasses and eight damped combs, then master gain and a soft clip. Comb lengths, comb
 * gains and damping are fixed once per call from the reverb-size smoother's current value. Each
 * sample then steps every effect smoother in a fixed order and passes left and right in place
 * through the stages. The smoothers, lines, chorus phase and filter states of the engine are all
 * advanced.
 */
#pragma once

#include "processor/engine/Effects.h"
#include "processor/engine/MathLanes.h"
#include "processor/engine/SynthEngine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane::testing
{
// The effects chain computed the plain way, one sample at a time, each read taken at the moment
// the chain needs it: the measure for the engine's effects, which must give exactly these bits.
inline void applyPlainEffects(SynthEngine& e, float* left, float* right, int n)
{
    const SynthParams& p = e.params;
    Smoother* fx = e.effectSmoothers;
    Reverb& rv = e.reverb;
    // Comb lengths in milliseconds at size 1; they are scaled below by the size and the sample
    // rate.
    constexpr float combMs[numCombs] { 31.3f, 37.9f, 41.5f, 47.3f, 53.1f, 59.7f, 67.9f, 73.1f };
    const float sr = rv.sampleRate;
    // Read once and held for the whole call, although the size smoother still steps every sample.
    const float size = std::clamp(fx[smoothReverbSize].current, 0.3f, 2.0f);
    float lengths[numCombs], gains[numCombs];
    for (int j = 0; j < numCombs; ++j)
    {
        // For example, 31.3 ms at size 1 and 48 kHz gives 1502.4 samples.
        lengths[j] = combMs[j] * size * (0.001f * sr);
        // Over sr × decay samples the comb recirculates sr × decay / length times, so the gain
        // compounds to 10^-3, which is -60 dB. The decay is floored at 0.1.
        gains[j] = enginePow10(-3.0f * lengths[j] / (sr * std::max(0.1f, p.reverbDecay)));
    }
    const float damping = std::clamp(p.reverbDamping, 0.0f, 1.0f);
    // Damping 0 gives 18 kHz and damping 1 gives 1.5 kHz; damping 0.5 gives 9750 Hz.
    const float fc = 1500.0f * damping + 18000.0f * (1.0f - damping);
    const float dampingCoefficient = 1.0f - engineExp(-2.0f * std::numbers::pi_v<float> * fc / sr);
    const float fb = std::clamp(p.delayFeedback, 0.0f, 0.95f);
    // Values under 1e-15 become zero, so the recursive states settle to exact zeros.
    const auto flush = [](float x) { return std::fabs(x) < 1e-15f ? 0.0f : x; };
    const auto read = [](const DelayLine& line, float t) { return cubicRead(line, limitToLine(line, t)); };
    // Reads `delay` samples back by whole index, writes x + 0.6 r and returns r - 0.6 v. Adding
    // `size` before the modulo keeps the index non-negative.
    const auto allpass = [&](AllpassLine& a, float x) {
        const size_t size = a.line.samples.size();
        const float r = a.line.samples[(a.line.writePosition + size - static_cast<size_t>(a.delay)) % size];
        const float v = flush(0.6f * r + x);
        writeLine(a.line, v);
        return r - 0.6f * v;
    };

    for (int i = 0; i < n; ++i)
    {
        float l = left[i], r = right[i];
        // The step order is fixed. The reverb-size smoother steps even though its value is not
        // used until the next call.
        const float cm = stepSmoother(fx[smoothChorusMix]);
        const float dm = stepSmoother(fx[smoothDelayMix]);
        const float t = stepSmoother(fx[smoothDelayTime]);
        const float rm = stepSmoother(fx[smoothReverbMix]);
        stepSmoother(fx[smoothReverbSize]);
        const float g = stepSmoother(fx[smoothMasterGain]);

        Chorus& ch = e.chorus;
        // Below this mix the chorus lines are neither written nor read, and its phase stands
        // still.
        if (cm > 0.0001f)
        {
            writeLine(ch.left, l);
            writeLine(ch.right, r);
            const float s = engineSinTurns(ch.phase);
            // The delay runs from 7 ms to 7 + 10 × depth ms. The right side uses 1 - s, so the two
            // sides sweep in opposite directions.
            const float cl = read(ch.left, ((s + 1.0f) * (5.0f * p.chorusDepth) + 7.0f) * (ch.sampleRate * 0.001f));
            const float cr = read(ch.right, ((1.0f - s) * (5.0f * p.chorusDepth) + 7.0f) * (ch.sampleRate * 0.001f));
            ch.phase += p.chorusRate / ch.sampleRate;
            if (ch.phase > 1.0f)
                ch.phase -= 1.0f;
            // At mix 1 the result is (l + cl) / 1.5.
            l = (l + cm * cl) / (1.0f + 0.5f * cm);
            r = (r + cm * cr) / (1.0f + 0.5f * cm);
        }

        PingPongDelay& d = e.delay;
        const float xl = read(d.left, t), xr = read(d.right, t);
        d.lowpassLeft = flush(d.lowpassLeft + (xl - d.lowpassLeft) * d.lowpassCoefficient);
        d.lowpassRight = flush(d.lowpassRight + (xr - d.lowpassRight) * d.lowpassCoefficient);
        // The left line takes the mono input plus the right line's filtered repeat, and the right
        // line takes only the left's repeat. Echoes therefore start on the left and alternate
        // sides.
        writeLine(d.left, d.lowpassRight * fb + 0.5f * (l + r));
        writeLine(d.right, d.lowpassLeft * fb);
        l = l + dm * xl;
        r = r + dm * xr;

        // Two allpasses in series per side, with the result halved before feeding the combs.
        const float al = 0.5f * allpass(rv.allpasses[1], allpass(rv.allpasses[0], l));
        const float ar = 0.5f * allpass(rv.allpasses[3], allpass(rv.allpasses[2], r));
        float y[numCombs], sum = 0.0f;
        for (int j = 0; j < numCombs; ++j)
        {
            const float x = read(rv.combs[static_cast<size_t>(j)], lengths[j]);
            rv.dampingStates[j] = flush(rv.dampingStates[j] + (x - rv.dampingStates[j]) * dampingCoefficient);
            y[j] = rv.dampingStates[j];
            sum += gains[j] * y[j];
        }
        for (int j = 0; j < numCombs; ++j)
            writeLine(rv.combs[static_cast<size_t>(j)], gains[j] * y[j] - 0.25f * sum + ((j & 1) == 0 ? al : ar));
        // The even combs make the left output and the odd combs the right, with alternating signs.
        l = l + 0.5f * (y[0] - y[2] + y[4] - y[6]) * rm;
        r = r + 0.5f * (y[1] - y[3] + y[5] - y[7]) * rm;

        // Master gain is applied before the soft clip.
        left[i] = softClip(l * g);
        right[i] = softClip(r * g);
    }
}
} // namespace corvane::testing
