// The voice renderer and the decimator compiled for one lane path, 4 voices per register.
#define CORVANE_LANE_TARGET sse2

#include "processor/engine/DecimatorLanes.h"
#include "processor/engine/LanePaths.h"
#include "processor/engine/VoiceRendererLanes.h"

namespace corvane
{
extern const LaneKernels sse2LaneKernels;
const LaneKernels sse2LaneKernels { &sse2::renderVoices<4>, &sse2::decimateLanes<4> };
} // namespace corvane
