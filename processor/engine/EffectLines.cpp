/*
 * Builds the chorus, ping-pong delay and reverb lines for a sample rate, empties them, tracks how
 * long a run of zeros each line ends with, and retunes the reverb's combs and damping.
 * buildEffects must run first: it allocates every line and stores the sample rate that tuneReverb
 * reads. clearEffects zeroes the lines and filter states without reallocating.
 */
#include "processor/engine/EffectLines.h"

#include "processor/engine/MathLanes.h"

#include <algorithm>
#include <cstring>
#include <numbers>

// Building, clearing and tuning the effect lines.
namespace corvane
{
namespace
{
// Comb delays at size 1; each comb line is allocated for twice its delay, since tuneReverb lets
// size reach 2.
constexpr float combMs[numCombs] { 31.3f, 37.9f, 41.5f, 47.3f, 53.1f, 59.7f, 67.9f, 73.1f };
constexpr float allpassMs[numAllpasses] { 4.77f, 3.59f, 5.31f, 2.93f };

// Sizes are truncated from single-precision products; four guard samples keep the cubic read's
// outer points inside the line.
size_t lineSize(int64_t n)
{
    // Even a zero delay gets an 8-sample line.
    return static_cast<size_t>(std::max<int64_t>(4, n) + 4);
}

int64_t truncated(float x)
{
    return static_cast<int64_t>(x);
}

DelayLine makeLine(size_t size)
{
    DelayLine line;
    line.samples.assign(size, 0.0f);
    // A fresh line is all zeros, so its zero run is its whole length.
    line.zeroRun = size;
    return line;
}

void clearLine(DelayLine& line)
{
    std::fill(line.samples.begin(), line.samples.end(), 0.0f);
    line.zeroRun = line.samples.size();
}
} // namespace

void buildEffects(Chorus& chorus, PingPongDelay& delay, Reverb& reverb, float sampleRate)
{
    chorus.sampleRate = sampleRate;
    chorus.left = makeLine(lineSize(truncated(0.05f * sampleRate)));
    chorus.right = makeLine(lineSize(truncated(0.05f * sampleRate)));
    delay.left = makeLine(lineSize(truncated(2.1f * sampleRate)));
    delay.right = makeLine(lineSize(truncated(2.1f * sampleRate)));

    reverb.sampleRate = sampleRate;
    for (int k = 0; k < numAllpasses; ++k)
    {
        const int64_t d = truncated(allpassMs[k] * sampleRate * 0.001f);
        reverb.allpasses[k].line = makeLine(lineSize(d + 2));
        reverb.allpasses[k].delay = d;
    }
    reverb.combs.reserve(numCombs);
    // At 48 kHz the 31.3 ms comb gets 3004 + 8 + 4 = 3016 samples, above its 3004.8-sample length
    // at size 2.
    for (int j = 0; j < numCombs; ++j)
        reverb.combs.push_back(makeLine(lineSize(truncated(2.0f * combMs[j] * (0.001f * sampleRate)) + 8)));

    // A one-pole low-pass at 5 kHz: 1 - exp(-2 pi 5000 / sampleRate).
    delay.lowpassCoefficient = 1.0f - engineExp(-31415.928f / sampleRate);
    // Gives the combs lengths and gains before any parameter tuning arrives.
    tuneReverb(reverb, 1.0f, 2.0f, 0.5f);
}

void clearEffects(Chorus& chorus, PingPongDelay& delay, Reverb& reverb)
{
    clearLine(chorus.left);
    clearLine(chorus.right);
    clearLine(delay.left);
    clearLine(delay.right);
    delay.lowpassLeft = 0.0f;
    delay.lowpassRight = 0.0f;
    for (DelayLine& comb : reverb.combs)
        clearLine(comb);
    for (AllpassLine& allpass : reverb.allpasses)
        clearLine(allpass.line);
    std::fill(std::begin(reverb.dampingStates), std::end(reverb.dampingStates), 0.0f);
}

// writePosition must already stand just past the newest of the written samples.
void countZeroWrites(DelayLine& line, size_t written)
{
    const size_t size = line.samples.size();
    const size_t span = std::min(written, size);
    size_t zeros = 0;
    for (size_t index = line.writePosition; zeros < span; ++zeros)
    {
        index = index == 0 ? size - 1 : index - 1;
        if (line.samples[index] != 0.0f)
            break;
    }
    // With size 100, zeroRun 10 and 5 zero writes, the run becomes 15; if the third-newest write
    // is non-zero, it becomes 2.
    line.zeroRun = zeros == span ? std::min(size, line.zeroRun + written) : zeros;
}

void tuneReverb(Reverb& reverb, float size, float decay, float damping)
{
    const float settings[4] { size, decay, damping, reverb.sampleRate };
    // sampleRate is part of the key, so a rebuild at a new rate always retunes.
    if (reverb.tuned && std::memcmp(settings, reverb.tuning, sizeof settings) == 0)
        return;
    std::memcpy(reverb.tuning, settings, sizeof settings);
    reverb.tuned = true;
    const float sr = reverb.sampleRate;
    const float s = std::clamp(size, 0.3f, 2.0f);
    const float d = std::max(0.1f, decay);
    for (int j = 0; j < numCombs; ++j)
    {
        const float length = combMs[j] * s * (0.001f * sr);
        reverb.lengths[j] = length;
        // -60 dB (a factor 10^-3) after d seconds of round trips of this length.
        reverb.gains[j] = enginePow10(-3.0f * length / (sr * d));
    }
    const float f = std::clamp(damping, 0.0f, 1.0f);
    // Damping 0 gives 18 kHz, 1 gives 1.5 kHz, 0.5 gives 9.75 kHz.
    const float fc = 1500.0f * f + 18000.0f * (1.0f - f);
    reverb.dampingCoefficient = 1.0f - engineExp(-2.0f * std::numbers::pi_v<float> * fc / sr);
}

} // namespace corvane
