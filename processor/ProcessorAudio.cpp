#include "processor/CorvaneTesselProcessor.h"

#include "processor/ParameterSnapshot.h"
#include "processor/engine/BlockProcessing.h"
#include "processor/engine/EngineLifecycle.h"
#include "processor/engine/SynthEngine.h"

#include <cmath>

// The processor's audio side: building the engine for a sample rate and rendering blocks.
namespace corvane
{
void CorvaneTesselProcessor::prepareToPlay(double sampleRate, int)
{
    // A rate that is no rate leaves no engine behind: processBlock then stays silent instead
    // of filling the lines with NaN.
    if (!(std::isfinite(sampleRate) && sampleRate > 0.0))
    {
        engine.reset();
        return;
    }
    // The new engine starts settled on the parameter defaults; the smoothers then glide from
    // there to the current settings over their first milliseconds.
    engine = createEngine(sampleRate);
    readParameterSnapshot(parameterSources, engine->params);
    setSmootherTargets(*engine, engine->params);
}

void CorvaneTesselProcessor::releaseResources() {}

void CorvaneTesselProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Flush-to-zero and denormals-are-zero for this call only; the host's mode comes back after.
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    if (engine == nullptr || buffer.getNumChannels() < 2)
        return;
    readParameterSnapshot(parameterSources, engine->params);
    setSmootherTargets(*engine, engine->params);
    processEngineBlock(*engine, buffer.getWritePointer(0), buffer.getWritePointer(1), buffer.getNumSamples(), midi);
}

void CorvaneTesselProcessor::reset()
{
    if (engine != nullptr)
        resetEngine(*engine);
}
} // namespace corvane
