/*
 * Resets one lane of a voice group's scratch for the first `count` samples, so that a lane without
 * a voice contributes silence and keeps zero filter state.
 */
#include "processor/engine/VoiceLanes.h"

namespace corvane
{
void clearVoiceLane(VoiceLaneGroup& group, int lane, int count)
{
    for (int i = 0; i < count; ++i)
        group.left[i][lane] = group.right[i][lane] = group.amp[i][lane] = 0.0f;
    // Covers every control step that holds any of the samples: with an interval of 4, count 9
    // clears steps 0, 1 and 2.
    for (int s = 0; s * controlInterval < count; ++s)
    {
        VoiceLaneGroup::Step& step = group.steps[s];
        step.g[lane] = step.G[lane] = step.G2[lane] = step.G3[lane] = step.G4[lane] = 0.0f;
        step.onePlusG[lane] = 1.0f;
    }
    group.voiceGain[lane] = 0.0f;
    group.filterLeft[lane] = group.filterRight[lane] = FilterState {};
}
} // namespace corvane
