#pragma once

#include "processor/engine/Voice.h"

#include <cstdint>

namespace corvane
{
// Voices whose filters run side by side, one per lane of a 128-bit register.
inline constexpr int voiceLanes = 4;

// The scratch of up to four voices whose filters run side by side for one sub-block, laid out
// lane by lane (index [sample or step][lane]) so that a lane-wide load takes one value per voice.
// The filter's feedback makes each voice's filter a long chain of dependent operations per sample;
// running four voices' chains together fills the time one chain alone would leave idle.
struct VoiceLaneGroup
{
    // The filter inputs (sources plus the mono sub and noise), replaced in place by the filter
    // with each voice's finished contribution to the mix.
    alignas(16) float left[controlBufferSize][voiceLanes];
    alignas(16) float right[controlBufferSize][voiceLanes];
    alignas(16) float amp[controlBufferSize][voiceLanes];
    // Per control step: g = tan(pi * fc / rate) and the ladder's coefficients from it.
    struct Step
    {
        alignas(16) float g[voiceLanes];
        alignas(16) float G[voiceLanes];
        alignas(16) float G2[voiceLanes];
        alignas(16) float G3[voiceLanes];
        alignas(16) float G4[voiceLanes];
        alignas(16) float onePlusG[voiceLanes];
    } steps[maxControlSteps];
    alignas(16) float voiceGain[voiceLanes];
    FilterState filterLeft[voiceLanes], filterRight[voiceLanes];
};

// Zeros into lane `lane` of a group for `count` samples, as for a lane no voice uses.
void clearVoiceLane(VoiceLaneGroup& group, int lane, int count);
} // namespace corvane
