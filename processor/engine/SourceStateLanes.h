#pragma once

#include "processor/engine/EnvelopeLanes.h"
#include "processor/engine/LaneTarget.h"
#include "processor/engine/SimdLanes.h"
#include "processor/engine/SynthParams.h"
#include "processor/engine/Voice.h"
#include "processor/engine/VoiceSetup.h"

namespace corvane::CORVANE_LANE_TARGET
{
// What the voices of a group carry from one sample to the next while their sources render, one
// voice per lane: loaded from their records at the start of a call and stored back at its end.
// A lane without a voice holds zeros and an idle envelope; nothing of it is ever stored.
template <int Width>
struct SourceLanes
{
    using V = FloatLanesOf<Width>;
    using U = UintLanesOf<Width>;
    V pitch, targetPitch, lfoPhase, lfoHeld, subPhase, filterOffset;
    U random;
    EnvelopeLanes<V> ampEnv, filterEnv;
    // The oscillators' phases, when the voices' copies run side by side; otherwise each voice's
    // copies run on the phases in its own record.
    bool phasesInLanes;
    V phase1[maxUnison], phase2[maxUnison];

    SourceLanes(SynthVoice* const* voices, int live, const SynthParams& params, bool phasesInLanes)
        : pitch(),
          targetPitch(),
          lfoPhase(),
          lfoHeld(),
          subPhase(),
          filterOffset(),
          random(),
          ampEnv(),
          filterEnv(),
          phasesInLanes(phasesInLanes),
          phase1(),
          phase2()
    {
        for (int l = 0; l < live; ++l)
        {
            const SynthVoice& voice = *voices[l];
            pitch[l] = voice.currentPitch;
            targetPitch[l] = voice.targetPitch;
            lfoPhase[l] = voice.lfoPhase;
            lfoHeld[l] = voice.lfoHeld;
            subPhase[l] = voice.subPhase;
            filterOffset[l] = filterOffsetOf(voice, params);
            random[l] = voice.randomState;
            ampEnv.stage[l] = voice.ampEnv.stage;
            ampEnv.level[l] = voice.ampEnv.level;
            filterEnv.stage[l] = voice.filterEnv.stage;
            filterEnv.level[l] = voice.filterEnv.level;
            for (int k = 0; k < maxUnison && phasesInLanes; ++k)
            {
                phase1[k][l] = voice.osc1.phase[k];
                phase2[k][l] = voice.osc2.phase[k];
            }
        }
    }

    void storeInto(SynthVoice* const* voices, int live) const
    {
        for (int l = 0; l < live; ++l)
        {
            SynthVoice& voice = *voices[l];
            voice.currentPitch = pitch[l];
            voice.lfoPhase = lfoPhase[l];
            voice.lfoHeld = lfoHeld[l];
            voice.subPhase = subPhase[l];
            voice.randomState = random[l];
            voice.ampEnv.stage = ampEnv.stage[l];
            voice.ampEnv.level = ampEnv.level[l];
            voice.filterEnv.stage = filterEnv.stage[l];
            voice.filterEnv.level = filterEnv.level[l];
            for (int k = 0; k < maxUnison && phasesInLanes; ++k)
            {
                voice.osc1.phase[k] = phase1[k][l];
                voice.osc2.phase[k] = phase2[k][l];
            }
        }
    }
};
} // namespace corvane::CORVANE_LANE_TARGET
