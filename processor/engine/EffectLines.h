#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvane
{
inline constexpr int numCombs = 8;
inline constexpr int numAllpasses = 4;

// A ring buffer of fixed size; the write position is where the next sample goes.
struct DelayLine
{
    std::vector<float> samples;
    size_t writePosition = 0;
    size_t zeroRun = 0; // how many of the latest writes were exact zeros, as far as counted
};

// A line whose every sample has been overwritten with zero since it last held anything else.
inline bool holdsOnlyZeros(const DelayLine& line)
{
    return line.zeroRun >= line.samples.size();
}

// Counts the line's latest `written` writes into its run of zeros, or restarts the run at the
// zeros after the last sample that was not.
void countZeroWrites(DelayLine& line, size_t written);

inline void writeLine(DelayLine& line, float x)
{
    line.samples[line.writePosition] = x;
    if (++line.writePosition == line.samples.size())
        line.writePosition = 0;
}

struct AllpassLine
{
    DelayLine line;
    int64_t delay = 0;
};

struct Chorus
{
    DelayLine left, right;
    float phase = 0.0f;
    float sampleRate = 0.0f;
};

struct PingPongDelay
{
    DelayLine left, right;
    float lowpassLeft = 0.0f, lowpassRight = 0.0f;
    float lowpassCoefficient = 0.0f;
};

struct Reverb
{
    std::vector<DelayLine> combs;
    float dampingStates[numCombs] {};
    float gains[numCombs] {};
    float lengths[numCombs] {}; // fractional samples
    float dampingCoefficient = 0.0f;
    AllpassLine allpasses[numAllpasses];
    float sampleRate = 0.0f;
    float tuning[4] {}; // size, decay, damping and sample rate of the last tuning
    bool tuned = false;
};

// Comb lengths, gains (60 dB of loss in `decay` seconds) and the damping low-pass coefficient.
// A tuning with the same settings as the last one is already in place.
void tuneReverb(Reverb& reverb, float size, float decay, float damping);

// Allocates the effect lines for the sample rate and tunes the reverb.
void buildEffects(Chorus& chorus, PingPongDelay& delay, Reverb& reverb, float sampleRate);

// Zeroes line contents and filter states; write positions and the chorus phase stay.
void clearEffects(Chorus& chorus, PingPongDelay& delay, Reverb& reverb);
} // namespace corvane
