#pragma once

#include "processor/engine/Envelope.h"
#include "processor/engine/LaneTarget.h"
#include "processor/engine/SimdLanes.h"

// Envelopes of voices side by side, one voice per lane. All voices share the coefficients (they
// come from the parameters); each lane has its own stage and level.
namespace corvane::CORVANE_LANE_TARGET
{
template <typename V>
struct EnvelopeLanes
{
    using Stage = decltype(V {} < V {});
    Stage stage;
    V level;
};

// stepEnvelope in every lane: each lane takes the branch of its own stage. Only the stages some
// lane is in are computed.
template <typename V>
CORVANE_LANE_INLINE void stepEnvelopeLanes(EnvelopeLanes<V>& env, const Envelope& c)
{
    using Stage = typename EnvelopeLanes<V>::Stage;
    const V level = env.level;
    const Stage stage = env.stage;
    const V sustain = splat<V>(c.sustain);
    const auto at = [](int32_t s) { return Stage {} + s; };
    V next = level;
    Stage nextStage = stage;
    // A segment that reaches its end point, or whose step no longer moves it, ends there.
    const auto segment = [&](Stage in, V moved, auto reached, V end, int32_t following) {
        const Stage ends = in & (reached | (moved == level));
        next = in ? (ends ? end : moved) : next;
        nextStage = ends ? at(following) : nextStage;
    };
    const Stage inAttack = stage == at(stageAttack);
    if (anyLane(inAttack))
    {
        const V moved = level * c.attackCoefficient + c.attackOffset;
        segment(inAttack, moved, moved >= splat<V>(1.0f), splat<V>(1.0f), stageDecay);
    }
    const Stage inDecay = stage == at(stageDecay);
    if (anyLane(inDecay))
    {
        const V moved = level * c.decayCoefficient + c.decayOffset;
        segment(inDecay, moved, moved <= sustain, sustain, stageSustain);
    }
    const Stage inSustain = stage == at(stageSustain);
    if (anyLane(inSustain))
    {
        // Glides when the sustain parameter moves.
        const V moved = level + (sustain - level) * 0.001f;
        next = inSustain ? (moved == level ? sustain : moved) : next;
    }
    const Stage inRelease = stage == at(stageRelease);
    if (anyLane(inRelease))
    {
        const V moved = level * c.releaseCoefficient + c.releaseOffset;
        segment(inRelease, moved, moved <= splat<V>(0.0f), splat<V>(0.0f), stageIdle);
    }
    env.level = next;
    env.stage = nextStage;
}

// True when no lane's level moves at the next step: idle, or settled on its sustain.
template <typename V>
CORVANE_LANE_INLINE bool envelopeLanesStill(const EnvelopeLanes<V>& env, const Envelope& c)
{
    using Stage = typename EnvelopeLanes<V>::Stage;
    return allLanes((env.stage == Stage {} + int32_t { stageIdle })
                    | ((env.stage == Stage {} + int32_t { stageSustain }) & (env.level == splat<V>(c.sustain))));
}
} // namespace corvane::CORVANE_LANE_TARGET
