#pragma once

#include "processor/engine/SynthParams.h"
#include "processor/engine/Voice.h"
#include "processor/engine/VoiceLanes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace corvane
{
inline constexpr int numVoices = 16;
inline constexpr int maxHeldNotes = 16;
inline constexpr int maxSubBlock = 32; // host samples per render call: 2 x 32 fill the 64-entry buffers
inline constexpr int decimatorTaps = 63;
inline constexpr int numCombs = 8;
inline constexpr int numAllpasses = 4;

// A one-pole glide toward a target: current += (target - current) * coefficient.
struct Smoother
{
    float current = 0.0f;
    float target = 0.0f;
    float coefficient = 0.0f;
};

inline float stepSmoother(Smoother& s)
{
    s.current = s.current + (s.target - s.current) * s.coefficient;
    return s.current;
}

enum ControlSmootherIndex : int
{
    smoothCutoffNote,
    smoothResonance,
    smoothDriveGain,
    smoothOsc1Level,
    smoothOsc2Level,
    smoothSubLevel,
    smoothNoiseLevel,
    smoothOsc1PulseWidth,
    smoothOsc2PulseWidth,
    smoothBend,
    smoothModWheel,
    numControlSmoothers
};

enum EffectSmootherIndex : int
{
    smoothMasterGain,
    smoothChorusMix,
    smoothDelayMix,
    smoothDelayTime,
    smoothReverbMix,
    smoothReverbSize,
    numEffectSmoothers
};

// A ring buffer of fixed size; the write position is where the next sample goes.
struct DelayLine
{
    std::vector<float> samples;
    size_t writePosition = 0;
};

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

// The history holds every sample twice (at p and p + 63) so the FIR window never wraps.
struct Decimator
{
    float taps[decimatorTaps] {};
    float history[2 * decimatorTaps] {};
    int32_t position = 0;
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
};

// The audio side of the processor for one sample rate. Everything the audio thread touches is
// a fixed array here, or a line allocated when the engine is built.
struct SynthEngine
{
    float sampleRate = 0.0f;
    float oversampledRate = 0.0f;
    SynthParams params;
    SynthVoice voices[numVoices];
    uint64_t noteOnCounter = 0;
    float lastNote = 0.0f;
    bool lastNoteValid = false;
    bool sustainPedal = false;
    uint8_t heldNotes[maxHeldNotes] {};
    int32_t heldCount = 0;
    float bendPosition = 0.0f; // -1..1
    Smoother controlSmoothers[numControlSmoothers];
    Smoother effectSmoothers[numEffectSmoothers];
    float globalLfoPhase = 0.0f;
    float globalLfoHeld = 0.0f;
    uint32_t globalLfoRandom = 0xC0FFEEu;
    ControlBuffers controls {};
    VoiceLaneGroup laneGroups[(numVoices + voiceLanes - 1) / voiceLanes] {}; // scratch of the voice renderer
    float mixLeft[controlBufferSize] {};
    float mixRight[controlBufferSize] {};
    Decimator decimatorLeft, decimatorRight;
    Chorus chorus;
    PingPongDelay delay;
    Reverb reverb;
};

// Builds a complete engine for a sample rate: lines allocated, taps designed, smoothers settled
// on the parameter defaults. The only place where the engine allocates.
std::unique_ptr<SynthEngine> createEngine(double sampleRate);

// Silences the engine in place, keeping the parameters, the counters and the reverb tuning.
void resetEngine(SynthEngine& engine);

// Points the 16 parameter-driven smoothers at the values of `params`.
void setSmootherTargets(SynthEngine& engine, const SynthParams& params);

// 1 - exp(-1 / max(1, seconds * rate)): the per-sample factor of a glide with that time constant.
float smootherCoefficient(float seconds, float rate);
} // namespace corvane
