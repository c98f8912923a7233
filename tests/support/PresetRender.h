#pragma once

#include "presets/Preset.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvane
{
class CorvaneTesselProcessor;
}

namespace corvane::levels
{
// A fresh processor that reads no user data, prepared for stereo output at this rate and block
// size, with the preset applied: where every measured rendering of a preset starts.
std::unique_ptr<CorvaneTesselProcessor> processorWithPreset(const Preset& preset, double sampleRate, int blockSize);

// How a preset of this category is auditioned: a C major chord for pads, strings and the keyboard
// categories, one note otherwise (C2 for basses, C4 for the rest).
std::vector<int> auditionNotes(presets::Category category);

struct PresetLevel
{
    double rmsDb = -200.0; // over the first second of sound, both channels
    double peakDb = -200.0;
    uint64_t fingerprint = 0; // hash of the rendered samples: equal renders give equal prints
};

// Renders the preset through a fresh processor the way its category is played and measures it.
PresetLevel measurePreset(const Preset& preset, double sampleRate = 48000.0);

// Levels every preset of a bank must reach, in dBFS RMS over its first second of sound.
inline constexpr double quietestRmsDb = -30.0;
inline constexpr double loudestRmsDb = -8.0;
} // namespace corvane::levels
