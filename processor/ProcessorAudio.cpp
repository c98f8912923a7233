#include "processor/CorvaneTesselProcessor.h"

#include "processor/engine/SynthEngine.h"

// The processor's audio side: building the engine for a sample rate and rendering blocks.
namespace corvane
{
void CorvaneTesselProcessor::prepareToPlay(double, int) {}

void CorvaneTesselProcessor::releaseResources() {}

void CorvaneTesselProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.clear();
}

void CorvaneTesselProcessor::reset() {}
} // namespace corvane
