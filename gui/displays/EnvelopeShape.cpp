#include "gui/displays/EnvelopeShape.h"

#include <algorithm>
#include <cmath>

namespace corvane::gui
{
namespace
{
// log10 of one more than the longest time: 10000 ms for the attack, 20000 ms for decay and release,
// so that each segment reaches its full share at its range's maximum.
constexpr float attackDecades = 4.0000434f;
constexpr float decayDecades = 4.3010516f;

float decades(float ms)
{
    return std::log10(std::max(0.0f, ms) + 1.0f);
}

float timeAt(float m, float decadesAtEnd, float minimum, float maximum)
{
    return std::clamp(std::pow(10.0f, std::clamp(m, 0.0f, 1.0f) * decadesAtEnd) - 1.0f, minimum, maximum);
}
} // namespace

EnvShape envShape(float attackMs, float decayMs, float sustain, float releaseMs)
{
    EnvShape s {};
    s.attackX = 0.25f * decades(attackMs) / attackDecades;
    s.decayX = s.attackX + 0.25f * decades(decayMs) / decayDecades;
    s.sustain = std::clamp(sustain, 0.0f, 1.0f);
    s.sustainX = s.decayX + 0.2f;
    s.releaseX = s.sustainX + 0.3f * decades(releaseMs) / decayDecades;
    return s;
}

float attackAt(float m)
{
    return timeAt(m, attackDecades, 0.5f, 10000.0f);
}

float decayAt(float m)
{
    return timeAt(m, decayDecades, 1.0f, 20000.0f);
}

float releaseAt(float m)
{
    return timeAt(m, decayDecades, 2.0f, 20000.0f);
}
} // namespace corvane::gui
