// The voice renderer and the decimator compiled for one lane path, 8 voices per register.
#define CORVANE_LANE_TARGET avx2

#include "processor/engine/DecimatorLanes.h"
#include "processor/engine/LanePaths.h"
#include "processor/engine/VoiceRendererLanes.h"

namespace corvane
{
extern const LaneKernels avx2LaneKernels;
const LaneKernels avx2LaneKernels { &avx2::renderVoices<8>, &avx2::decimateLanes<8> };
} // namespace corvane
