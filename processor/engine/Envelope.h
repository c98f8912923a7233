#pragma once

#include "processor/engine/SynthParams.h"

#include <cstdint>

namespace corvane
{
enum EnvelopeStage : int32_t
{
    stageIdle,
    stageAttack,
    stageDecay,
    stageSustain,
    stageRelease
};

// Only stage and level carry state; the rest is rebuilt from the parameters every sub-block.
struct Envelope
{
    int32_t stage = stageIdle;
    float level = 0.0f;
    float attackCoefficient = 0.0f, attackOffset = 0.0f;
    float decayCoefficient = 0.0f, decayOffset = 0.0f;
    float releaseCoefficient = 0.0f, releaseOffset = 0.0f;
    float sustain = 1.0f;
};

// Coefficients and sustain of one envelope from its parameters at the oversampled rate.
void prepareEnvelope(Envelope& env, const EnvParams& params, float rate);

// One oversampled step. Each segment runs exponentially toward a target beyond its end point
// and stops there. A float recursion can stall short of its end point (the step rounds away once
// it is below half an ulp, or the coefficient rounds to 1); a stalled segment would never end,
// so a step that leaves the level unchanged completes the segment at once. The settled sustain
// level is therefore the sustain itself, whatever rounding the compiler chose.
inline void stepEnvelope(Envelope& env)
{
    const float level = env.level;
    switch (env.stage)
    {
        case stageAttack:
        {
            const float next = level * env.attackCoefficient + env.attackOffset;
            if (next >= 1.0f || next == level)
            {
                env.level = 1.0f;
                env.stage = stageDecay;
            }
            else
                env.level = next;
            break;
        }
        case stageDecay:
        {
            const float next = level * env.decayCoefficient + env.decayOffset;
            if (next <= env.sustain || next == level)
            {
                env.level = env.sustain;
                env.stage = stageSustain;
            }
            else
                env.level = next;
            break;
        }
        case stageSustain:
        {
            // Glides when the sustain parameter moves.
            const float next = level + (env.sustain - level) * 0.001f;
            env.level = next == level ? env.sustain : next;
            break;
        }
        case stageRelease:
        {
            const float next = level * env.releaseCoefficient + env.releaseOffset;
            if (next <= 0.0f || next == level)
            {
                env.level = 0.0f;
                env.stage = stageIdle;
            }
            else
                env.level = next;
            break;
        }
        default: break;
    }
}
} // namespace corvane
