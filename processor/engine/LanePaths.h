#pragma once

#include "processor/engine/Voice.h"
#include "processor/engine/VoiceLanes.h"

#include <cstdint>

namespace corvane
{
struct Decimator;

// The register widths the voice work can run at. SSE2 is the x86-64 baseline every host offers;
// the wider ones run where the processor reports them. Every path gives the same bits.
enum class LanePath : int32_t
{
    sse2,   // 4 voices per register
    avx2,   // 8
    avx512, // 16
};

inline constexpr LanePath allLanePaths[] { LanePath::sse2, LanePath::avx2, LanePath::avx512 };

// The stages that run lane-wide, compiled once for each path.
struct LaneKernels
{
    // renderVoices for each of `numVoices` voices in turn (VoiceRenderer.h).
    void (*renderVoices)(SynthVoice* const* voices, int numVoices, const SynthParams& params,
                         const ControlBuffers& controls, float rate, float* outLeft, float* outRight, int count,
                         VoiceScratch& scratch);
    // decimate (Decimator.h).
    void (*decimate)(Decimator& left, Decimator& right, const float* inLeft, const float* inRight, float* outLeft,
                     float* outRight, int n);
};

const char* lanePathName(LanePath path);

// Whether the processor and the operating system support the path: the CPU's own report of its
// instruction sets, and the register state the system saves on a thread switch.
bool cpuSupports(LanePath path);

// The widest path this processor supports.
LanePath widestLanePath();

const LaneKernels& laneKernels(LanePath path);
} // namespace corvane
