#include "processor/engine/Envelope.h"

#include "processor/engine/MathLanes.h"

#include <algorithm>

namespace corvane
{
namespace
{
// ln(1.3 / 0.3): running from 0 toward 1.3, the level reaches 1 after exactly N samples.
constexpr float attackSpan = 1.466337f;
// ln(1001): running from 1 toward -0.001, the level reaches 0 after exactly N samples.
constexpr float fallSpan = 6.908755f;
constexpr float attackTarget = 1.3f;
constexpr float fallUndershoot = 0.001f;

// exp(-span / N), or 0 for a segment of at most one sample, which then ends at its first step.
float segmentCoefficient(float span, float samples)
{
    return samples <= 1.0f ? 0.0f : engineExp(-span / samples);
}
} // namespace

void prepareEnvelope(Envelope& env, const EnvParams& params, float rate)
{
    env.sustain = std::clamp(params.sustain, 0.0f, 1.0f);

    env.attackCoefficient = segmentCoefficient(attackSpan, std::max(0.0005f, params.attack) * rate);
    env.attackOffset = (1.0f - env.attackCoefficient) * attackTarget;

    env.decayCoefficient = segmentCoefficient(fallSpan, params.decay * rate);
    env.decayOffset = (1.0f - env.decayCoefficient) * (env.sustain - fallUndershoot);

    env.releaseCoefficient = segmentCoefficient(fallSpan, std::max(0.002f, params.release) * rate);
    env.releaseOffset = (1.0f - env.releaseCoefficient) * -fallUndershoot;
}
} // namespace corvane
