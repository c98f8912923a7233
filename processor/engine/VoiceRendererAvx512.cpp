// The voice renderer and the decimator compiled for one lane path, 16 voices per register.
#define CORVANE_LANE_TARGET avx512

#include "processor/engine/DecimatorLanes.h"
#include "processor/engine/LanePaths.h"
#include "processor/engine/VoiceRendererLanes.h"

namespace corvane
{
extern const LaneKernels avx512LaneKernels;
const LaneKernels avx512LaneKernels { &avx512::renderVoices<16>, &avx512::decimateLanes<16> };
} // namespace corvane
