#pragma once

#include "presets/Preset.h"
#include "tests/support/voicing/SoundProfile.h"

#include <string>
#include <vector>

namespace corvane::voicing
{
// Where the measures contradict what the preset's category or one of its tags promises a player,
// one line each ("tag bright: centroid 410 Hz, below 1000 Hz"). Only tags with a clear acoustic
// meaning are judged; the rest describe character the measures cannot see.
std::vector<std::string> contradictions(const Preset& preset, const SoundProfile& profile);
} // namespace corvane::voicing
