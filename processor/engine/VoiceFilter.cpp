#include "processor/engine/VoiceFilter.h"

namespace corvane
{
float filterSample(FilterState& state, int32_t type, float x, float g, float resonance, float drive)
{
    // Drive raises small signals by sqrt(drive) while the curve limits large ones.
    const float rootDrive = std::sqrt(drive);
    if (type == filterLadder)
        return ladderSample(state, x, resonance, drive, ladderCoefficients(g)) / rootDrive;
    return stateVariableSample(state, type, x, g, resonance, drive, rootDrive);
}
} // namespace corvane
