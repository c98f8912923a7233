#include "processor/CorvaneTesselProcessor.h"

// The processor's state block and preset application.
namespace corvane
{
void CorvaneTesselProcessor::getStateInformation(juce::MemoryBlock&) {}

void CorvaneTesselProcessor::setStateInformation(const void*, int) {}
} // namespace corvane
