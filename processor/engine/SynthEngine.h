#pragma once

#include "processor/engine/Decimator.h"
#include "processor/engine/EffectLines.h"
#include "processor/engine/LanePaths.h"
#include "processor/engine/SynthParams.h"
#include "processor/engine/Voice.h"
#include "processor/engine/VoiceLanes.h"

#include <cstdint>

namespace corvane
{
inline constexpr int numVoices = 16;
inline constexpr int maxHeldNotes = 16;
inline constexpr int maxSubBlock = 32; // host samples per render call: 2 x 32 fill the 64-entry buffers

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

// True when a step would leave the smoother where it is (settled on its target, or closer than a
// rounding step can bring it): it then stays there, and every later step alike.
inline bool smootherSettled(const Smoother& s)
{
    return s.current + (s.target - s.current) * s.coefficient == s.current;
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
    // The register width the voices and the decimator run at, chosen when the engine is built.
    LanePath lanePath = LanePath::sse2;
    VoiceScratch voiceScratch; // of the voice renderer
    // Once the engine holds nothing but silence, renderBlock writes zeros and only moves what
    // moves in silence, with the same result as rendering everything (Renderer.h).
    bool skipWhenSilent = true;
    float mixLeft[controlBufferSize] {};
    float mixRight[controlBufferSize] {};
    Decimator decimatorLeft, decimatorRight;
    Chorus chorus;
    PingPongDelay delay;
    Reverb reverb;
};

} // namespace corvane
