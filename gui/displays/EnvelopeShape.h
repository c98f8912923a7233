#pragma once

namespace corvane::gui
{
// Where an envelope's corners fall across a panel, as fractions of its width, on a logarithmic time
// axis: the attack takes up to a quarter, the decay up to a quarter, the sustain a fixed fifth and
// the release up to 0.3. The envelope display and the preset card's preview draw it.
struct EnvShape
{
    float attackX;
    float decayX;
    float sustain; // 0..1
    float sustainX;
    float releaseX;
};

// Times in ms (negative taken as 0), sustain as a level (clamped to 0..1).
EnvShape envShape(float attackMs, float decayMs, float sustain, float releaseMs);

// The inverse of the time axis: a time from its position m (0..1) along its segment, within the
// parameter's range.
float attackAt(float m);
float decayAt(float m);
float releaseAt(float m);
} // namespace corvane::gui
