#pragma once

#include "processor/engine/Voice.h"
#include "processor/engine/VoiceLanes.h"

#include <cstdint>

namespace corvane
{
// The second phase of rendering voices: the filters of the groups' voices, each group's four
// lanes side by side, with the results scaled into each voice's contribution to the mix.
void filterVoiceGroups(VoiceLaneGroup* groups, int numGroups, int32_t filterType, const ControlBuffers& controls,
                       int count);
} // namespace corvane
