#pragma once

#include "processor/engine/SimdLanes.h"
#include "processor/engine/Voice.h"

#include <cstddef>

namespace corvane
{
inline constexpr int maxVoiceLanes = 16;

// The scratch of up to `Width` voices that run side by side for one sub-block, one voice per
// lane, so that a lane-wide load takes one value per voice. The filter's feedback makes each
// voice's filter a long chain of dependent operations per sample; running voices' chains together
// fills the time one chain alone would leave idle, and the sources before it are the same work
// for every voice.
template <int Width>
struct VoiceLaneGroup
{
    using Lanes = FloatLanesOf<Width>;
    // The filter inputs (sources plus the mono sub and noise), replaced in place by the filter
    // with each voice's finished contribution to the mix.
    Lanes left[controlBufferSize];
    Lanes right[controlBufferSize];
    Lanes amp[controlBufferSize];
    // Per control step: g = tan(pi * fc / rate) and the ladder's coefficients from it.
    struct Step
    {
        Lanes g, G, G2, G3, G4, onePlusG;
    } steps[maxControlSteps];
    Lanes voiceGain;
};

// Room for the groups of all voices at any width: every width needs the same per voice.
struct VoiceScratch
{
    alignas(64) unsigned char bytes[sizeof(VoiceLaneGroup<maxVoiceLanes>)];

    template <int Width>
    CORVANE_LANE_INLINE VoiceLaneGroup<Width>* groups()
    {
        static_assert(sizeof(VoiceLaneGroup<Width>) * (maxVoiceLanes / Width) <= sizeof bytes);
        return reinterpret_cast<VoiceLaneGroup<Width>*>(bytes);
    }
};
} // namespace corvane
