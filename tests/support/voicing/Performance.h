#pragma once

#include "presets/Preset.h"

#include <cmath>
#include <vector>

namespace corvane::voicing
{
// One preset played the way a musician first hears it: the preset is chosen, the plug-in settles,
// then one note is held for a while and released, and its tail is recorded.
struct Performance
{
    double sampleRate = 48000.0;
    std::vector<float> left, right; // from the note-on to the end of the tail
    size_t noteOff = 0;             // sample index of the note-off
};

inline constexpr int auditionNote = 48; // C3
inline constexpr float auditionVelocity = 100.0f / 127.0f;
inline constexpr double holdSeconds = 2.0;
inline constexpr double tailSeconds = 4.0;

inline double auditionHz()
{
    return 440.0 * std::pow(2.0, (auditionNote - 69) / 12.0);
}

Performance perform(const Preset& preset, double sampleRate = 48000.0);
} // namespace corvane::voicing
